#pragma once

#include "forms/exerciseframewindow.h"
#include "forms/loadedparts.h"
#include "platform/clock.h"
#include "platform/keyinput.h"
#include "records/backgroundread.h"
#include "records/kinderkonto.h"
#include "texttyping/gruppentext.h"
#include "texttyping/textexercise.h"
#include "texttyping/textkonto.h"

#include <QString>
#include <optional>

class QLabel;

namespace tpx {

class KeyboardWidget;
class TextDisplayWidget;
class WindowRegistry;

// Textübung0, the text exercise: the group's text in a strip of three
// visible lines under the on-screen keyboard, with the clock, the strokes per
// minute, the error count and the child's texts and average from the
// account. A finished text opens the evaluation sheet, is counted in the
// account and starts again. The rules live in TextExercise; the window hands
// it keys and ticks, plays the sounds and paints. The group's text and the
// account are read behind the run's writes, off the window's thread (see
// BackgroundRead): the window is on the screen at once, and the text and
// the counters come in when they are read.
class TextExerciseWindow final : public Uebungsrahmen, private KeyReceiver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextExerciseWindow)

  public:
    static constexpr int TickMs = int(TextExercise::kTickMs);
    static constexpr int BlinkMs = int(TextExercise::kBlinkMs);

    explicit TextExerciseWindow(const Clock &clock = systemClock());
    ~TextExerciseWindow() override;

    // "Textübung0", as the exercise table names it.
    static QString windowName();

    // The rules; valid while the window is loaded.
    const TextExercise *exercise() const;

    // The window's own controls while it is loaded, else nullptr.
    QLabel *lblBib() const;
    QLabel *lblRichtig() const;
    QLabel *lblAnschlaege() const;
    QLabel *lblAnschlaegeDurchschnitt() const;
    QLabel *lblZeit() const;
    QLabel *lblFehler() const;
    TextDisplayWidget *picture1() const;
    KeyboardWidget *keyboard() const;
    bool tickRunning() const;
    bool blinkRunning() const;

    // The timers' handlers, for tests that drive the clock by hand.
    void timer1Tick();
    void timer2Tick();
    // While the opening's reads are on the way, every kLesenAbholenMs: the
    // text and the counters once they have come, the note that the data
    // folder does not answer once they have waited kLesenBisAusfall.
    void leseTakt();
    bool liestNoch() const { return lesung_.running(); }
    // The note over the text strip while there is no text to type.
    QLabel *lblHinweis() const;

    // What stands in the strip while the data folder does not answer.
    static inline const QString Ausfallhinweis =
        QStringLiteral("Die Datenablage ist gerade nicht erreichbar. Der Text erscheint, "
                       "sobald sie wieder antwortet.");

  protected:
    void buildControls(QWidget &form) override;
    void eigeneEinrichtung() override;
    void startaufstellung() override;
    void formActivate() override;
    void formUnload() override;

  private:
    void keyDown(int vk, Qt::KeyboardModifiers modifiers) override;
    void keyPress(int code) override;
    void keyUp(int vk) override;

    // What the opening reads: the group's text, the account found and its
    // counters, checked as the choice of the account checks it.
    struct Gelesen {
        Gruppentext text;
        Kinderkonto konto;
        Result<Kontostand, WriteError> stand = Result<Kontostand, WriteError>::failure(QString());
    };
    void textGelesen(Gelesen gelesen);
    // The text from its start, the captions at 0.
    void aufstellen();
    void endOfText(const Auswertung &auswertung);
    // Whether the window is still loaded after the waiting texts were
    // counted (a message box may have let it go).
    bool texteZaehlen();
    void paintCells(int from, int to);
    void fingerLeuchten();
    void showAccount();
    void showAccount(const Result<Kontostand, WriteError> &stand);

    const Clock &clock_;
    std::optional<Kinderkonto> konto_;
    // Why the child can't use the account, as the counters' last read found.
    QString unbenutzbar_;
    Textzaehlungen zaehlungen_;
    BackgroundRead<Gelesen> lesung_;
    int paintedPosition_ = 1;

    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
