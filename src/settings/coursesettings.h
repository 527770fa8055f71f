#pragma once

#include "records/datafolder.h"
#include "records/kinderkonto.h"
#include "records/satzspeicher.h"

#include <QString>
#include <array>
#include <optional>

namespace tpx {

// The four sliders of the course panel and the three option pairs.
enum class Regler { Lektion, Stufe, Wdh, Speed };
enum class Option { Vorlage, Durchgang, Balken };

// What the course panel shows of one account: records 29 to 35 as the
// course reads them, with the readers' defaults in place (in memory only).
struct Kurswerte final {
    // The selected option of each pair (index by Option): records 29 and 30
    // choose option 1 only with the value 1, record 31 with any value but 0.
    std::array<int, 3> optionen{};
    // By Regler: lesson, level, passes, tenths of a second per letter.
    std::array<int, 4> regler{1, 1, 1, 10};

    int option(Option o) const { return optionen[std::size_t(o)]; }
    int wert(Regler r) const { return regler[std::size_t(r)]; }
};

struct Kursanzeige final {
    Kurswerte werte;
    // The maximum of the level slider: the lesson's level count.
    int stufenAnzahl = 12;
    QString lektionTitel;
    // The level's title; the reader's German message when the lesson file
    // or the level's block can't be read.
    QString stufeTitel;
    QString stufeText;
};

// The slider ranges of the panel.
struct Reglerbereich {
    int minimum;
    int maximum;
};
Reglerbereich reglerbereich(Regler r);

// The rules of frmEinstellungen, the course settings of the account
// selected in the accounts list. Loading only reads, the account file and
// the lesson file alike, and never creates either. Every change the teacher
// makes writes records 29 to 35 (29-31 Integer, 32-35 Long) into the
// existing account file and loads again; a file of that name that is no
// account (a pupil's file squatting the name) is never written.
//
// A stored value that a slider can't show (lesson 31, a level above the
// lesson's count, 7 passes, 4.5 s) is shown in its label and written back
// unchanged when another control changes; only a move of its own slider
// replaces it. Moving the lesson slider brings the level within the new
// lesson's count, as the course would otherwise play the next lesson.
class CourseSettings final {
  public:
    CourseSettings(DataFolder ordner, QString gruppe);

    // EinstellungenLaden for the list entry `dateiname` ("Anna._").
    const Kursanzeige &laden(const QString &dateiname);
    const Kursanzeige &anzeige() const { return anzeige_; }
    // The entry shown; "" before the first load.
    const QString &konto() const { return konto_; }
    // Why the entry shown is left alone, German: its file is there but is
    // no account as the program makes it. "" otherwise (also for a file
    // that is gone or can't be reached just now: a change then says so).
    const QString &keinKonto() const { return keinKonto_; }

    // EinstellungenSpeichern after the teacher moved a slider or chose an
    // option. Nothing is stored while no account is shown. A failed write
    // (the account deleted on another computer, the data folder away) keeps
    // what was shown before.
    WriteResult reglerGeaendert(Regler regler, int wert);
    WriteResult optionGewaehlt(Option option, int index);

  private:
    WriteResult speichern(const Kurswerte &werte);
    // Whether the entry's file may be written; keinKonto_ says why not.
    bool pruefen();
    // The entry's records and lesson as the panel shows them.
    const Kursanzeige &anzeigeLesen();
    QString kontoPfad() const;

    DataFolder ordner_;
    QString gruppe_;
    QString konto_;
    // The file of the entry shown, its folder held from the load on: a
    // slider stores every step it moves, with no walk along the path.
    std::optional<Kinderkonto> datei_;
    Kursanzeige anzeige_;
    QString keinKonto_;
};

// The time per letter in seconds, German: 1 "0,1", 10 "1", 15 "1,5".
QString sekundenText(int zehntel);

} // namespace tpx
