#include "texttyping/textkonto.h"

#include <QLocale>
#include <cmath>

namespace tpx {
namespace {

// Both records through one opening of the file.
Textzaehlung speichern(const Kinderkonto &konto, const Textstand &neu)
{
    return Textzaehlung{neu, konto.schreibe({{Kontosatz::KontoTexte, neu.texte},
                                             {Kontosatz::KontoAnschlaege, neu.anschlaege}})};
}

// NaN and the infinities (a damaged record) are shown as 0, so they count
// as the 0 the child sees; left as they are, no count would ever change them.
Satzwert alsGezeigt(const Satzwert &wert)
{
    const std::optional<double> zahl = wert.number();
    return zahl && !std::isfinite(*zahl) ? Satzwert() : wert;
}

} // namespace

Textstand textGezaehlt(const Textstand &alt, qint64 anschlaege)
{
    Textstand neu;
    neu.texte = alsGezeigt(alt.texte) + Satzwert::fromInteger(1);
    const double bisher = alsGezeigt(alt.anschlaege).number().value_or(0);
    if (bisher > 0)
        neu.anschlaege = Satzwert::fromDouble(std::floor((bisher + double(anschlaege)) / 2));
    else
        neu.anschlaege = Satzwert::fromText(QString::number(anschlaege));
    return neu;
}

Textzaehlung textZaehlen(const Kinderkonto &konto, qint64 anschlaege)
{
    // Counted from what is stored, never from the empty records of a file
    // that can't be reached just now: that would start the counts afresh.
    const ReadResult gelesen = konto.liesGeprueft(Kontosatz::KontoTexte, Kontosatz::KontoAnschlaege);
    if (!gelesen)
        return Textzaehlung{Textstand{}, WriteResult::failure(gelesen.error(), gelesen.message())};
    const Textstand alt{gelesen.value()[0], gelesen.value()[1]};
    return speichern(konto, textGezaehlt(alt, anschlaege));
}

WriteResult Textzaehlungen::zaehlen(const Kinderkonto &konto)
{
    while (!offen_.empty()) {
        Text &text = offen_.front();
        const Textzaehlung z =
            text.gezaehlt ? speichern(konto, *text.gezaehlt) : textZaehlen(konto, text.anschlaege);
        if (!z.geschrieben) {
            if (z.geschrieben.error() != WriteError::Unreachable) {
                offen_.clear();
                return z.geschrieben;
            }
            // Read and counted: a part of the write may have gone through.
            if (!z.neu.texte.isEmpty())
                text.gezaehlt = z.neu;
            return z.geschrieben;
        }
        offen_.pop_front();
    }
    return WriteResult::success();
}

QString textstandAnzeige(const Satzwert &wert)
{
    return anzahlText(wert, QLocale(QLocale::German));
}

} // namespace tpx
