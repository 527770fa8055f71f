#include "course/levelrecords.h"

#include "shell/sharedstate.h"

namespace tpx {
namespace {

NumberKind kindOf(const Satzwert &wert)
{
    switch (wert.kind()) {
    case Satzwert::Kind::Long:
        return NumberKind::Long;
    case Satzwert::Kind::Single:
        return NumberKind::Single;
    // A Text of digits counts as a Double wherever a number is made of it.
    case Satzwert::Kind::Double:
    case Satzwert::Kind::Text:
        return NumberKind::Double;
    case Satzwert::Kind::Empty:
    case Satzwert::Kind::Integer:
        break;
    }
    return NumberKind::Integer;
}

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

LevelPlace platzAusSaetzen(const Satzwert &lektion, const Satzwert &stufe)
{
    return {RecordNumber::countFromRecord(lektion.number(), kindOf(lektion)),
            RecordNumber::countFromRecord(stufe.number(), kindOf(stufe))};
}

Satzwert satzwertAusZahl(const RecordNumber &zahl)
{
    switch (zahl.kind()) {
    case NumberKind::Integer:
        return Satzwert::fromInteger(qint16(zahl.value()));
    case NumberKind::Long:
        return Satzwert::fromLong(qint32(zahl.value()));
    case NumberKind::Single:
        return Satzwert::fromSingle(float(zahl.value()));
    case NumberKind::Double:
        break;
    }
    return Satzwert::fromDouble(zahl.value());
}

Kursstand kursstandLesen(const Kinderkonto &konto, const QString &datenablage)
{
    Kursstand stand;
    stand.konto = konto.liesStand();
    stand.gespeichert = platzAusSaetzen(stand.konto.lektion, stand.konto.stufe);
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

Genauigkeit GenauigkeitAktualisieren(const Kinderkonto &konto, int lektion, int zelle, int fehler)
{
    const double bisher = accuracyFromRecord(konto.lies(Kontosatz::KontoGenau).number());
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
    const WriteResult geschrieben =
        konto.schreibe({{Kontosatz::KontoLektion, satzwertAusZahl(ergebnis.neu.lesson)},
                        {Kontosatz::KontoStufe, satzwertAusZahl(ergebnis.neu.level)}});
    if (!geschrieben)
        ergebnis.fehler = geschrieben.message();
    return ergebnis;
}

} // namespace tpx
