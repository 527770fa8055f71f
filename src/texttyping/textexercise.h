#pragma once

#include "keyboard/correctedtyping.h"
#include "keyboard/cellcolours.h"
#include "platform/clock.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace tpx {

// The three captions of a run as the window shows them: lblZeit,
// lblAnschläge and lblFehler.
struct Auswertung {
    qint64 sekunden = 0;
    qint64 anschlaege = 0;
    int fehler = 0;
};

// `AuswertungsText`: the five lines of the evaluation sheet, joined by CR.
QString auswertungsText(const Auswertung &auswertung);

// What one key press did, for the window to act on.
struct TextKeyResult {
    TypingJudgement judgement;
    QStringList sounds; // in the order they are played
    // The run that the key finished, as the captions showed it; the model
    // has already started the same text again.
    std::optional<Auswertung> finished;
};

// The rules of the text exercise `Textübung0`: the group's text typed with
// every error taken back (Backspace on cell 1 counts as an error once the
// clock runs), a clock from the first correct key on cell 1, strokes per
// minute counted by cell number, and the same text again after its end.
//
// The captions move only with the window's 50 ms tick, so the evaluation of
// a finished text gives time and strokes as the last tick left them.
class TextExercise final {
  public:
    static constexpr qint64 kTickMs = 50;   // Timer1: scrolling and clock
    static constexpr qint64 kBlinkMs = 300; // Timer2: the current cell blinks

    TextExercise(const Clock &clock, QString text);

    // `Startaufstellung`: the text from its first character, the clock off,
    // the counters at 0, the strip at its top.
    void startaufstellung();

    // `Picture1_KeyPress`: one typed character (Backspace 8, Enter 13).
    TextKeyResult keyPress(QChar key);

    // `Timer1_Timer`, every kTickMs while clockRunning(): at most one line of
    // scrolling, then the seconds and the strokes per minute.
    void tick();

    const QString &text() const { return text_; }
    const TextLayout &layout() const { return typing_.layout(); }
    int position() const { return typing_.position(); }
    int characterCount() const { return typing_.characterCount(); }
    bool errorOpen() const { return typing_.errorOpen(); }
    int errors() const { return typing_.errors(); }
    bool clockRunning() const { return typing_.clockRunning(); }
    int scrolledLines() const { return scrolledLines_; }

    // The captions of lblZeit and lblAnschläge.
    qint64 shownSeconds() const { return shownSeconds_; }
    qint64 shownStrokes() const { return shownStrokes_; }
    Auswertung auswertung() const;

    // The background of a cell; the current cell blinks dark and light grey
    // over whatever it was.
    QRgb cellColour(int position) const;

  private:
    const Clock &clock_;
    QString text_;
    CorrectedTyping typing_;
    CursorBlink blink_{kBlinkMs};
    int scrolledLines_ = 0;
    qint64 shownSeconds_ = 0;
    qint64 shownStrokes_ = 0;
};

} // namespace tpx
