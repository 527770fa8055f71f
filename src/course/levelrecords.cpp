#include "course/levelrecords.h"

#include "shell/sharedstate.h"

namespace tpx {
namespace {

// The level count of a lesson, when its file can be read at all. Every
// complete lesson has a level 1, so its read gives line 1 of the file.
std::optional<int> stufenAnzahl(const QString &datenablage, int lektion)
{
    const LektionsplanErgebnis gelesen = lektionsstufeLesen(datenablage, lektion, 1);
    if (!gelesen)
        return std::nullopt;
    return gelesen.stufe->StufenAnzahl;
}

void lektionLesen(Kursstand &stand, const QString &datenablage)
{
    LektionsplanErgebnis gelesen = lektionsstufeLesen(datenablage, stand.lektion(), stand.stufe());
    stand.lektionsdaten = std::move(gelesen.stufe);
    stand.fehler = std::move(gelesen.fehler);
}

} // namespace

Kursstand kursstandLesen(const Kinderkonto &konto, const QString &datenablage)
{
    Kursstand stand;
    stand.konto = konto.liesStand();
    // The defaults are in place already: empty or 0 reads as the Integer 1.
    stand.gespeichert = {stand.konto.lektion, stand.konto.stufe};
    stand.platz = stand.gespeichert;
    if (stand.kursBeendet())
        return stand;

    lektionLesen(stand, datenablage);
    // A level the lesson does not have (any more) is not found in its file;
    // the level count tells whether it lies beyond the lesson's end.
    const std::optional<int> anzahl = stand.lektionsdaten
                                          ? std::optional(stand.lektionsdaten->StufenAnzahl)
                                          : stufenAnzahl(datenablage, stand.lektion());
    if (!anzahl)
        return stand;
    const LevelPlace spielen = placeToPlay(stand.gespeichert, *anzahl);
    if (spielen == stand.gespeichert)
        return stand;
    stand.platz = spielen;
    stand.lektionsdaten.reset();
    stand.fehler.clear();
    if (!stand.kursBeendet())
        lektionLesen(stand, datenablage);
    return stand;
}

Kursstand kursstandImLauf()
{
    const PathResult pfad = Kinderkonto::pfadImLauf();
    if (!pfad) {
        Kursstand stand;
        stand.konto = Kinderkonto(QString()).liesStand();
        stand.fehler = pfad.message();
        return stand;
    }
    return kursstandLesen(Kinderkonto(pfad.path()), lauf().Datenablage);
}

SetupResult stufenEinrichtung(const Kursstand &stand)
{
    if (stand.kursBeendet())
        return SetupResult::failure(QStringLiteral("Du hast alle %1 Lektionen geschafft. "
                                                   "Es gibt keine weitere Stufe.")
                                        .arg(KursLektionen));
    if (!stand.lektionsdaten)
        return SetupResult::failure(stand.fehler);
    return makeLevelSetup(stand.konto, stand.platz, stand.lektionsdaten->StufenAnzahl,
                          stand.lektionsdaten->StufeText);
}

SetupResult stufenEinrichtungImLauf()
{
    return stufenEinrichtung(kursstandImLauf());
}

Genauigkeit GenauigkeitAktualisieren(const Kinderkonto &konto, int lektion, int zelle, int fehler)
{
    const double bisher = accuracyFromRecord(konto.lies(Kontosatz::KontoGenau));
    Genauigkeit ergebnis;
    ergebnis.wert = accuracyAfterKey(bisher, lektion, zelle, fehler);
    ergebnis.anzeige = accuracyText(ergebnis.wert);
    const WriteResult geschrieben =
        konto.schreibe(Kontosatz::KontoGenau, Satzwert::fromDouble(ergebnis.wert));
    if (!geschrieben)
        ergebnis.fehler = geschrieben.message();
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
    if (!geschrieben)
        ergebnis.fehler = geschrieben.message();
    return ergebnis;
}

Genauigkeit GenauigkeitAktualisierenImLauf(int lektion, int zelle, int fehler)
{
    const PathResult pfad = Kinderkonto::pfadImLauf();
    if (!pfad) {
        Genauigkeit ergebnis;
        ergebnis.fehler = pfad.message();
        return ergebnis;
    }
    return GenauigkeitAktualisieren(Kinderkonto(pfad.path()), lektion, zelle, fehler);
}

Weiterschaltung StufeWeiterschaltenImLauf(const LevelPlace &gespielt, int stufenAnzahl)
{
    const PathResult pfad = Kinderkonto::pfadImLauf();
    if (!pfad) {
        Weiterschaltung ergebnis;
        ergebnis.neu = placeAfterLevel(gespielt, stufenAnzahl);
        ergebnis.fehler = pfad.message();
        return ergebnis;
    }
    return StufeWeiterschalten(Kinderkonto(pfad.path()), gespielt, stufenAnzahl);
}

} // namespace tpx
