/*
 * Turns one child account's records into what the course settings panel shows, and writes that
 * panel's values back. `laden` opens the account file once per entry, checks that it may be
 * written and reads the records and lesson titles into `anzeige_`. Each change copies the shown
 * values, alters one of them and hands the result to `speichern`. `speichern` checks the file
 * again, writes all seven records and, only after a successful write, reads them back into the
 * display.
 */
#include "settings/coursesettings.h"

#include "records/kinderkonto.h"
#include "records/kursstand.h"
#include "records/lektionsplan.h"

#include <QLocale>
#include <optional>
#include <utility>

namespace tpx {

namespace {

// Lines 1 and 3 of a lesson file, when it can be read.
std::optional<Lektionsstufe> lektionskopf(const DataFolder &ordner, int lektion)
{
    LektionsplanErgebnis kopf = lektionsstufeLesen(ordner.root(), lektion, NurLektionskopf);
    if (!kopf)
        return std::nullopt;
    return std::move(kopf.value());
}

} // namespace

Reglerbereich reglerbereich(Regler r)
{
    switch (r) {
    case Regler::Lektion:
        return {1, KursLektionen};
    case Regler::Stufe:
        return {1, 12};
    case Regler::Wdh:
        return {1, 5};
    case Regler::Speed:
        return {1, 30};
    }
    // Reached only by a value outside the four enumerators.
    return {1, 1};
}

QString sekundenText(int zehntel)
{
    QLocale deutsch(QLocale::German);
    deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    // Shortest digits after the division: 25 gives "2,5" and 100 gives "10", never "10,0" or
    // "1.000".
    return deutsch.toString(zehntel / 10.0, 'f', QLocale::FloatingPointShortest);
}

CourseSettings::CourseSettings(DataFolder ordner, QString gruppe)
    : ordner_(std::move(ordner)), gruppe_(std::move(gruppe))
{
}

QString CourseSettings::kontoPfad() const
{
    // The file as listed, never another spelling of its name: on this disk
    // a case twin is another child's account.
    const PathResult gruppe = ordner_.gruppenordner(gruppe_);
    // An empty result makes `laden` leave `datei_` empty, so the next `laden` tries to open the
    // file again.
    if (!gruppe || konto_.isEmpty() || konto_.contains(QLatin1Char('/')))
        return QString();
    return gruppe.path() + QLatin1Char('/') + konto_;
}

const Kursanzeige &CourseSettings::laden(const QString &dateiname)
{
    // The same entry with its file already open is not reopened; it is only checked and read
    // again.
    if (dateiname != konto_ || !datei_) {
        konto_ = dateiname;
        datei_.reset();
        if (const QString pfad = kontoPfad(); !pfad.isEmpty()) {
            datei_.emplace(pfad, ordner_.root());
            // Run once per opened file, which is what lets later writes skip walking the path.
            datei_->ordnerHalten();
        }
    }
    pruefen();
    return anzeigeLesen();
}

const Kursanzeige &CourseSettings::anzeigeLesen()
{
    // A missing file reads as empty records: the defaults show. The options
    // are read as the course reads them, so that a value the pair can't show
    // never leaves another account's choice on screen.
    const Kontostand stand = datei_ ? datei_->liesStand() : Kontostand{};

    Kurswerte &w = anzeige_.werte;
    // Any stored value other than 1 shows option 0, even a value the pair has no button for.
    w.optionen[std::size_t(Option::Vorlage)] = stand.vorlage == 1 ? 1 : 0;
    w.optionen[std::size_t(Option::Durchgang)] = stand.durchgang == 1 ? 1 : 0;
    w.optionen[std::size_t(Option::Balken)] =
        stand.balken == 0 || stand.balken == QString() ? 0 : 1;
    w.regler[std::size_t(Regler::Lektion)] =
        wholeNumber(mitVorgabe(Kontosatz::KontoLektion, stand.lektion));
    w.regler[std::size_t(Regler::Stufe)] =
        wholeNumber(mitVorgabe(Kontosatz::KontoStufe, stand.stufe));
    w.regler[std::size_t(Regler::Wdh)] = wholeNumber(mitVorgabe(Kontosatz::KontoWdh, stand.wdh));
    w.regler[std::size_t(Regler::Speed)] =
        wholeNumber(mitVorgabe(Kontosatz::KontoSpeed, stand.speed));

    const int lektion = w.wert(Regler::Lektion);
    const int stufe = w.wert(Regler::Stufe);
    anzeige_.lektionTitel.clear();
    anzeige_.stufeTitel.clear();
    anzeige_.stufeText.clear();
    // A lesson file that can't be read keeps the level range shown before.
    if (const std::optional<Lektionsstufe> kopf = lektionskopf(ordner_, lektion)) {
        // A count below 1 is ignored, so the slider keeps the maximum it had before.
        if (kopf->StufenAnzahl >= 1)
            anzeige_.stufenAnzahl = kopf->StufenAnzahl;
        anzeige_.lektionTitel = kopf->LektionTitel;
    }
    const LektionsplanErgebnis gelesen = lektionsstufeLesen(ordner_.root(), lektion, stufe);
    if (gelesen) {
        anzeige_.stufeTitel = gelesen->StufeTitel;
        anzeige_.stufeText = gelesen->StufeText;
    } else {
        // The level title line carries the reader's error text, and the level text stays empty.
        anzeige_.stufeTitel = gelesen.message();
    }
    return anzeige_;
}

WriteResult CourseSettings::reglerGeaendert(Regler regler, int wert)
{
    // Starting from the shown values writes every other record back unchanged, including values
    // that no slider can show.
    Kurswerte werte = anzeige_.werte;
    werte.regler[std::size_t(regler)] = wert;
    if (regler == Regler::Lektion) {
        // Example: level 9 with a new lesson of 6 levels stores level 6. If the lesson header
        // can't be read, the level is kept.
        if (const auto kopf = lektionskopf(ordner_, wert);
            kopf && kopf->StufenAnzahl >= 1 && werte.wert(Regler::Stufe) > kopf->StufenAnzahl)
            werte.regler[std::size_t(Regler::Stufe)] = kopf->StufenAnzahl;
    }
    return speichern(werte);
}

WriteResult CourseSettings::optionGewaehlt(Option option, int index)
{
    Kurswerte werte = anzeige_.werte;
    // Any index other than 0 is stored as 1.
    werte.optionen[std::size_t(option)] = index == 0 ? 0 : 1;
    return speichern(werte);
}

bool CourseSettings::pruefen()
{
    // Only a refused file sets a reason; a file that is missing or out of reach passes here and
    // fails at the write.
    keinKonto_.clear();
    // A file that is gone or away is told by the write, which creates nothing.
    if (datei_ && datei_->keinKonto() == FileFailure::Refused)
        keinKonto_ = keinKontoText(datei_->path());
    return keinKonto_.isEmpty();
}

WriteResult CourseSettings::speichern(const Kurswerte &werte)
{
    // No entry shown: reported as success without writing anything.
    if (konto_.isEmpty())
        return WriteResult::success();
    if (!datei_)
        return WriteResult::failure(
            WriteError::CannotWrite,
            QStringLiteral("Das Konto \"%1\" kann nicht gespeichert werden.")
                .arg(konto_.chopped(qMin<qsizetype>(2, konto_.size()))));
    // Checked at every write, not only at the load: the file may have been
    // swapped meanwhile.
    if (!pruefen())
        return WriteResult::failure(WriteError::CannotWrite, keinKonto_);
    // Options are written as 16-bit Integer records and slider values as Long records.
    const auto ganz = [&werte](Option o) { return Satzwert::fromInteger(qint16(werte.option(o))); };
    const auto lang = [&werte](Regler r) { return Satzwert::fromLong(werte.wert(r)); };
    const WriteResult geschrieben = datei_->schreibe({
        {Kontosatz::KontoVorlage, ganz(Option::Vorlage)},
        {Kontosatz::KontoDurchgang, ganz(Option::Durchgang)},
        {Kontosatz::KontoBalken, ganz(Option::Balken)},
        {Kontosatz::KontoLektion, lang(Regler::Lektion)},
        {Kontosatz::KontoStufe, lang(Regler::Stufe)},
        {Kontosatz::KontoWdh, lang(Regler::Wdh)},
        {Kontosatz::KontoSpeed, lang(Regler::Speed)},
    });
    if (!geschrieben) {
        if (geschrieben.error() == WriteError::Unreachable)
            return WriteResult::failure(
                WriteError::Unreachable,
                QStringLiteral(
                    "Die Datenablage ist gerade nicht erreichbar. Die Einstellung wurde "
                    "nicht gespeichert; was vorher gespeichert war, ist nicht verloren."));
        // Other write errors are passed on with their own message.
        return geschrieben;
    }
    // `anzeige_` is refreshed only here, so a failed write leaves the old display in place.
    anzeigeLesen();
    return geschrieben;
}

} // namespace tpx
