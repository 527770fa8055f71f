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
    const Textstand alt{konto.lies(Kontosatz::KontoTexte), konto.lies(Kontosatz::KontoAnschlaege)};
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
