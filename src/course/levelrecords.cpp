#include "course/levelrecords.h"

#include "records/sharedstate.h"

namespace tpx {

SetupResult stufenEinrichtung(const Kursstand &stand)
{
    if (stand.ausfall())
        return SetupResult::failure(stand.lektionsdaten.message(), WriteError::Unreachable);
    if (stand.kursBeendet())
        return SetupResult::failure(QStringLiteral("Du hast alle %1 Lektionen geschafft. "
                                                   "Es gibt keine weitere Stufe.")
                                        .arg(KursLektionen));
    if (!stand.lektionsdaten)
        return SetupResult::failure(stand.lektionsdaten.message());
    return makeLevelSetup(stand.konto, stand.platz, stand.lektionsdaten->StufenAnzahl,
                          stand.lektionsdaten->StufeText);
}

SetupResult stufenEinrichtung(const Kinderkonto &konto, Lektionsvorrat *vorrat,
                              const Kontostand *gelesen)
{
    return stufenEinrichtung(
        kursstandLesen(konto, lauf().Datenablage, NachKursende::NichtsSpielen, vorrat, gelesen));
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
    return GenauigkeitAktualisieren(konto, {Tastenwertung{lektion, zelle, fehler}});
}

Genauigkeit GenauigkeitAktualisieren(const Kinderkonto &konto,
                                     const std::vector<Tastenwertung> &tasten)
{
    Genauigkeit ergebnis;
    bool gerechnet = false;
    const auto nachTasten = [&](const Satzwert &gespeichert) {
        ergebnis.wert = accuracyFromRecord(gespeichert);
        for (const Tastenwertung &taste : tasten)
            ergebnis.wert =
                accuracyAfterKey(ergebnis.wert, taste.lektion, taste.zelle, taste.fehler);
        gerechnet = true;
        return Satzwert::fromDouble(ergebnis.wert);
    };
    const WriteResult geschrieben =
        konto.aendere(Kontosatz::KontoGenau, nachTasten, ergebnis.stand);
    // A file that could not be opened reads as empty records, as every
    // reader has it: the window still shows the value the key gives.
    if (!gerechnet)
        (void)nachTasten(Satzwert());
    ergebnis.anzeige = accuracyText(ergebnis.wert);
    ergebnis.gespeichert = nichtErreichbar(geschrieben, tasteNichtGespeichertText());
    return ergebnis;
}

Weiterschaltung StufeWeiterschalten(const Kinderkonto &konto, const LevelPlace &gespeichert,
                                    const LevelPlace &gespielt, int stufenAnzahl)
{
    Weiterschaltung ergebnis;
    ergebnis.neu = placeAfterLevel(gespielt, stufenAnzahl);
    // Places are compared by their numbers: the settings write a Long
    // where the course wrote an Integer.
    const auto gleich = [](const Kontostand &jetzt, const LevelPlace &platz) {
        return wholeNumber(jetzt.lektion) == platz.lessonNumber() &&
               wholeNumber(jetzt.stufe) == platz.levelNumber();
    };
    // Both records on every advance, the lesson also when only the level
    // changed, in one opening so that no half of the pair is left behind.
    const WriteResult geschrieben = konto.aendere(
        [&](const Kontostand &jetzt) -> Kinderkonto::Aenderungen {
            // A try of this same advance that the share took, though it
            // did not answer in time, left the next place already.
            ergebnis.verschoben = !gleich(jetzt, gespeichert) && !gleich(jetzt, ergebnis.neu);
            if (ergebnis.verschoben)
                return {};
            return {{Kontosatz::KontoLektion, ergebnis.neu.lesson},
                    {Kontosatz::KontoStufe, ergebnis.neu.level}};
        },
        ergebnis.stand);
    ergebnis.verschoben = ergebnis.verschoben && geschrieben.ok();
    ergebnis.gespeichert = nichtErreichbar(geschrieben, stufeNichtGespeichertText());
    return ergebnis;
}

QString tasteNichtGespeichertText()
{
    return QStringLiteral("Die Datenablage ist gerade nicht erreichbar. Was du tippst, wird "
                          "gespeichert, sobald sie wieder antwortet. Tippe einfach weiter. Bitte "
                          "sag deiner Lehrkraft Bescheid, wenn das wieder vorkommt.");
}

QString stufeNichtGespeichertText()
{
    return QStringLiteral("Die Datenablage ist gerade nicht erreichbar. Die nächste Stufe ist "
                          "noch nicht gespeichert: Das geschieht, sobald die Datenablage wieder "
                          "antwortet, dann geht es zurück zum Kurs. Bitte sag deiner Lehrkraft "
                          "Bescheid, wenn das wieder vorkommt.");
}

QString tastenUngespeichertText()
{
    return QStringLiteral("die Genauigkeit deiner letzten Tastenanschläge im Kurs");
}

QString stufeUngespeichertText()
{
    return QStringLiteral("der Schritt zur nächsten Stufe im Kurs");
}

} // namespace tpx
