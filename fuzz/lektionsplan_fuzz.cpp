// Reads arbitrary bytes as a lesson file: its head and several levels. Every
// input gives a level or a message; a level read agrees with the head.
#include "records/lektionsplan.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView inhalt(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("Lektion1.txt");
    const tpx::LektionsplanErgebnis kopf =
        tpx::lektionsplanAuswerten(inhalt, tpx::NurLektionskopf, name);
    if (!kopf) {
        check(!kopf.message().isEmpty());
    } else {
        check(kopf->StufeTitel.isEmpty() && kopf->StufeText.isEmpty() &&
              kopf->StufeHinweis.isEmpty());
        (void)kopf->istEinzeiler();
    }
    // The levels a course asks for, and the one the file names as its count.
    std::vector<int> stufen{1, 2, 9, -1};
    if (kopf)
        stufen.push_back(kopf->StufenAnzahl);
    for (const int stufe : stufen) {
        const tpx::LektionsplanErgebnis r = tpx::lektionsplanAuswerten(inhalt, stufe, name);
        if (!r) {
            check(!r.message().isEmpty());
            continue;
        }
        check(kopf.ok() && r->StufenAnzahl == kopf->StufenAnzahl &&
              r->LektionArt == kopf->LektionArt && r->LektionTitel == kopf->LektionTitel);
        // A line never holds its line end.
        for (const QString *zeile : {&r->StufeTitel, &r->StufeText, &r->StufeHinweis})
            check(!zeile->contains(u'\r') && !zeile->contains(u'\n'));
    }
    return 0;
}
