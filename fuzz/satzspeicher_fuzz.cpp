// Feeds arbitrary bytes to the record reader as a whole record file: the
// records are decoded as the file reader decodes them, all at once and one
// by one, in both encodings, and each value read is shown, compared,
// computed with and written back.
#include "records/satzspeicher.h"

#include <QLocale>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void exercise(const tpx::Satzwert &value)
{
    static const QLocale german(QLocale::German);
    (void)value.toText(german);
    (void)value.toText(QLocale::c());
    (void)(value == 0);
    (void)(value < 1);
    (void)(value == QString());
    (void)(value + value);
    (void)(value - tpx::Satzwert::fromInteger(1));
    (void)(value * value);
    (void)(value / value);
    // Whatever was read can be written again and reads back the same.
    const auto encoded = tpx::VariantSatz::encode(value);
    check(encoded.has_value() && encoded->size() == tpx::Satzlaenge);
    check(tpx::VariantSatz::decode(*encoded).sameAs(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Two records past the end, which read as empty.
    const int records = int(size / tpx::Satzlaenge) + 2;
    const std::vector<tpx::Satzwert> all = tpx::VariantSatz::decodeRecords(bytes, records);
    check(all.size() == std::size_t(records));
    for (int n = 1; n <= records; ++n) {
        const qsizetype at = qsizetype(n - 1) * tpx::Satzlaenge;
        const QByteArrayView rest = at < bytes.size() ? bytes.sliced(at) : QByteArrayView();
        // A read of record n alone sees the same value as a read of the whole file.
        const tpx::Satzwert value = tpx::VariantSatz::decode(rest);
        check(value.sameAs(all[std::size_t(n - 1)]));
        exercise(value);

        const QString text = tpx::StringSatz::decode(rest);
        const auto encoded = tpx::StringSatz::encode(text);
        check(encoded.has_value() && tpx::StringSatz::decode(*encoded) == text);
    }
    return 0;
}
