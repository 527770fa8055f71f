// Feeds arbitrary bytes to the record reader as a whole record file: every
// record is read through the file and from memory, in both encodings, and
// each value read is shown, compared, computed with and written back.
#include "records/satzspeicher.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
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
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ein"));
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes.data(), bytes.size()) != bytes.size())
            return 0;
    }

    const tpx::Satzspeicher store(path);
    const int records = int(size / tpx::Satzlaenge) + 2;
    const std::vector<tpx::Satzwert> all = store.readVariants(1, records);
    check(all.size() == std::size_t(records));
    for (int n = 1; n <= records; ++n) {
        const tpx::Satzwert value = store.readVariant(n);
        check(value.sameAs(all[std::size_t(n - 1)]));
        const qsizetype at = qsizetype(n - 1) * tpx::Satzlaenge;
        const QByteArrayView record =
            at < bytes.size()
                ? bytes.sliced(at).first(std::min<qsizetype>(bytes.size() - at, tpx::Satzlaenge))
                : QByteArrayView();
        check(tpx::VariantSatz::decode(record).sameAs(value));
        exercise(value);

        const QString text = store.readString(n);
        check(text == tpx::StringSatz::decode(record));
        const auto encoded = tpx::StringSatz::encode(text);
        check(encoded.has_value() && tpx::StringSatz::decode(*encoded) == text);
    }
    // Reading changed nothing.
    QFile file(path);
    check(file.open(QIODevice::ReadOnly) && file.readAll() == bytes);
    return 0;
}
