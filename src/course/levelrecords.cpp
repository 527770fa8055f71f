#include "course/levelrecords.h"

#include "records/sharedstate.h"

namespace tpx {

SetupResult stufenEinrichtung(const Kursstand &stand)
{
    if (stand.kursBeendet())
        return SetupResult::failure(QStringLiteral("Du hast alle %1 Lektionen geschafft. "
                                                   "Es gibt keine weitere Stufe.")
                                        .arg(KursLektionen));
    if (!stand.lektionsdaten)
        return SetupResult::failure(stand.lektionsdaten.message());
    return makeLevelSetup(stand.konto, stand.platz, stand.lektionsdaten->StufenAnzahl,
                          stand.lektionsdaten->StufeText);
}

SetupResult stufenEinrichtungImLauf()
{
    return stufenEinrichtung(kursstandImLauf());
}

namespace {

// A write that failed because the data folder is away just now tells the
// child in the course's own words; any other result stays as it is.
WriteResult nichtErreichbar(const WriteResult &geschrieben, const QString &text)
{
    if (geschrieben.error() == WriteError::Unreachable)
        return WriteResult::failure(WriteError::Unreachable, text);
    return geschrieben;
}

} // namespace

Genauigkeit GenauigkeitAktualisieren(const Kinderkonto &konto, int lektion, int zelle, int fehler)
{
    const double bisher = accuracyFromRecord(konto.lies(Kontosatz::KontoGenau));
    Genauigkeit ergebnis;
    ergebnis.wert = accuracyAfterKey(bisher, lektion, zelle, fehler);
    ergebnis.anzeige = accuracyText(ergebnis.wert);
    const WriteResult geschrieben =
        konto.schreibe(Kontosatz::KontoGenau, Satzwert::fromDouble(ergebnis.wert));
    ergebnis.gespeichert = nichtErreichbar(geschrieben, tasteNichtGespeichertText());
    return ergebnis;
}

Weiterschaltung StufeWeiterschalten(const Kinderkonto &konto, const LevelPlace &gespielt,
                                    int stufenAnzahl)
{
    Weiterschaltung ergebnis;
    ergebnis.neu = placeAfterLevel(gespielt, stufenAnzahl);
    // Both records on every advance, the lesson also when only the level
    // changed, in one opening so that no half of the pair is left behind.
    const WriteResult geschrieben = konto.schreibe({{Kontosatz::KontoLektion, ergebnis.neu.lesson},
                                                    {Kontosatz::KontoStufe, ergebnis.neu.level}});
    ergebnis.gespeichert = nichtErreichbar(geschrieben, stufeNichtGespeichertText());
    return ergebnis;
}

Genauigkeit GenauigkeitAktualisierenImLauf(int lektion, int zelle, int fehler)
{
    const PathResult pfad = Kinderkonto::pfadImLauf();
    if (!pfad) {
        Genauigkeit ergebnis;
        ergebnis.gespeichert = WriteResult::failure(WriteError::CannotWrite, pfad.message());
        return ergebnis;
    }
    return GenauigkeitAktualisieren(Kinderkonto(pfad), lektion, zelle, fehler);
}

Weiterschaltung StufeWeiterschaltenImLauf(const LevelPlace &gespielt, int stufenAnzahl)
{
    const PathResult pfad = Kinderkonto::pfadImLauf();
    if (!pfad) {
        Weiterschaltung ergebnis;
        ergebnis.neu = placeAfterLevel(gespielt, stufenAnzahl);
        ergebnis.gespeichert = WriteResult::failure(WriteError::CannotWrite, pfad.message());
        return ergebnis;
    }
    return StufeWeiterschalten(Kinderkonto(pfad), gespielt, stufenAnzahl);
}

QString tasteNichtGespeichertText()
{
    return QStringLiteral("Die Datenablage ist gerade nicht erreichbar. Das Ergebnis der letzten "
                          "Taste wurde nicht gespeichert. Bitte sag deiner Lehrkraft Bescheid, "
                          "wenn das wieder vorkommt.");
}

QString stufeNichtGespeichertText()
{
    return QStringLiteral("Die Datenablage ist gerade nicht erreichbar. Die nächste Stufe ist "
                          "noch nicht gespeichert: Das geschieht, sobald die Datenablage wieder "
                          "antwortet. Tippe einfach weiter. Bitte sag deiner Lehrkraft Bescheid, "
                          "wenn das wieder vorkommt.");
}

} // namespace tpx
