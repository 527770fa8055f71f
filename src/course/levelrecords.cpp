#include "course/levelrecords.h"

#include "records/safefiles.h"
#include "records/sharedstate.h"

#include <memory>

namespace tpx {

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

SetupSource stufenQuelleImLauf()
{
    struct Letzte {
        QString konto; // whose set-up it was: never another child's
        std::optional<LevelSetup> einrichtung;
    };
    auto letzte = std::make_shared<Letzte>();
    return [letzte]() -> SetupResult {
        const QString konto = lauf().AktuelleGruppe + lauf().AktuellesKonto;
        SetupResult gelesen = stufenEinrichtungImLauf();
        if (gelesen.ok())
            *letzte = Letzte{konto, gelesen.value()};
        else if (letzte->einrichtung && letzte->konto == konto && outageOngoing())
            return SetupResult(*letzte->einrichtung);
        return gelesen;
    };
}

Genauigkeit GenauigkeitAktualisieren(const Kinderkonto &konto, int lektion, int zelle, int fehler)
{
    const double bisher = accuracyFromRecord(konto.lies(Kontosatz::KontoGenau));
    Genauigkeit ergebnis;
    ergebnis.wert = accuracyAfterKey(bisher, lektion, zelle, fehler);
    ergebnis.anzeige = accuracyText(ergebnis.wert);
    const WriteResult geschrieben =
        konto.schreibe(Kontosatz::KontoGenau, Satzwert::fromDouble(ergebnis.wert));
    ergebnis.ausfall = geschrieben.error() == WriteError::Unreachable;
    if (!geschrieben)
        ergebnis.fehler = ergebnis.ausfall ? tasteNichtGespeichertText() : geschrieben.message();
    return ergebnis;
}

namespace {

Weiterschaltung speichern(const Kinderkonto &konto, const LevelPlace &neu)
{
    Weiterschaltung ergebnis;
    ergebnis.neu = neu;
    // Both records on every advance, the lesson also when only the level
    // changed, in one opening so that no half of the pair is left behind.
    const WriteResult geschrieben = konto.schreibe({{Kontosatz::KontoLektion, ergebnis.neu.lesson},
                                                    {Kontosatz::KontoStufe, ergebnis.neu.level}});
    ergebnis.ausfall = geschrieben.error() == WriteError::Unreachable;
    if (!geschrieben)
        ergebnis.fehler = ergebnis.ausfall ? stufeNichtGespeichertText() : geschrieben.message();
    return ergebnis;
}

} // namespace

Weiterschaltung StufeWeiterschalten(const Kinderkonto &konto, const LevelPlace &gespielt,
                                    int stufenAnzahl)
{
    return speichern(konto, placeAfterLevel(gespielt, stufenAnzahl));
}

Genauigkeit GenauigkeitAktualisierenImLauf(int lektion, int zelle, int fehler)
{
    const PathResult pfad = Kinderkonto::pfadImLauf();
    if (!pfad) {
        Genauigkeit ergebnis;
        ergebnis.fehler = pfad.message();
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
        ergebnis.fehler = pfad.message();
        return ergebnis;
    }
    return StufeWeiterschalten(Kinderkonto(pfad), gespielt, stufenAnzahl);
}

Weiterschaltung weiterschaltungSpeichernImLauf(const LevelPlace &neu)
{
    const PathResult pfad = Kinderkonto::pfadImLauf();
    if (!pfad) {
        Weiterschaltung ergebnis;
        ergebnis.neu = neu;
        ergebnis.fehler = pfad.message();
        return ergebnis;
    }
    return speichern(Kinderkonto(pfad), neu);
}

Weiterschaltung OffeneWeiterschaltung::speichern(const LevelPlace &gespielt, int stufenAnzahl)
{
    if (neu_)
        return gespeichert(weiterschaltungSpeichernImLauf(*neu_));
    return gespeichert(StufeWeiterschaltenImLauf(gespielt, stufenAnzahl));
}

std::optional<Weiterschaltung> OffeneWeiterschaltung::nochmals()
{
    if (!neu_)
        return std::nullopt;
    return gespeichert(weiterschaltungSpeichernImLauf(*neu_));
}

Weiterschaltung OffeneWeiterschaltung::gespeichert(Weiterschaltung ergebnis)
{
    if (ergebnis.ausfall)
        neu_ = ergebnis.neu;
    else
        neu_.reset();
    return ergebnis;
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
