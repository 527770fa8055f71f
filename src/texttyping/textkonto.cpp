#include "texttyping/textkonto.h"

#include <QLocale>
#include <cmath>

namespace tpx {

Textstand textGezaehlt(const Textstand &alt, qint64 anschlaege)
{
    Textstand neu;
    neu.texte = alt.texte + Satzwert::fromInteger(1);
    const double bisher = alt.anschlaege.number().value_or(0);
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
    const Textstand neu = textGezaehlt(alt, anschlaege);
    return Textzaehlung{neu, konto.schreibe({{Kontosatz::KontoTexte, neu.texte},
                                             {Kontosatz::KontoAnschlaege, neu.anschlaege}})};
}

QString textstandAnzeige(const Satzwert &wert)
{
    if (wert.isEmpty())
        return QStringLiteral("0");
    return wert.toText(QLocale(QLocale::German));
}

} // namespace tpx
