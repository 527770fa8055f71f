#pragma once

#include "course/onelinelevel.h"
#include "platform/clock.h"
#include "platform/keyinput.h"
#include "course/levelwindow.h"
#include "forms/loadedparts.h"

#include <QColor>
#include <QString>

class QLabel;

namespace tpx {

class KeyboardWidget;
class OneLineLevelRowWidget;
class WindowRegistry;

// Tastatur1, the one-line level window: the child types the level's practice
// line (at most 55 characters) and closes it with Enter, as often as the
// account asks for passes without error. The on-screen keyboard guides every
// character and flashes every key; the options of the account add the time
// bar, the booklet panel and the strict mode. The rules live in OneLineLevel;
// this window maps the keys to it, plays and shows what it reports, and
// keeps the account up to date: the accuracy on every judged key, the next
// level when the level is done.
class OneLineLevelWindow final : public LevelWindow, private KeyReceiver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OneLineLevelWindow)

  public:
    static inline const QString Name = QStringLiteral("Tastatur1");
    static inline const QString Vorlagentext =
        QStringLiteral("Schlage das Tippomatix-Übungsheft auf und tippe den Text von dort ab!");

    static constexpr int kBarTimerMs = 50;
    static constexpr int kBlinkTimerMs = int(OneLineLevel::kBlinkMs);
    static inline const QColor kBarGreen{192, 255, 192};
    static inline const QColor kBarRed{255, 192, 192};

    explicit OneLineLevelWindow(const Clock &clock = systemClock());
    ~OneLineLevelWindow() override;

    // The level's rules while the window is loaded, else nullptr.
    const OneLineLevel *level() const;

    // The window's own controls while it is loaded, else nullptr.
    KeyboardWidget *keyboard() const;
    OneLineLevelRowWidget *rows() const;
    QLabel *lblLektion() const override;
    QLabel *lblDurchgang() const;
    QLabel *lblErfolg() const;
    QLabel *lblFehler() const;
    QLabel *lblGenau() const override;
    QLabel *lblZeit() const;
    QWidget *frmVorlage() const;

    // The timers' handlers, for tests that move the clock by hand: Timer1
    // draws the time bar, Timer2 blinks the cursor, the pause timer ends the
    // strict mode's pause.
    void zeitbalkenTakt();
    void cursorTakt();
    void pausenTakt();
    bool zeitbalkenLaeuft() const;

  protected:
    void buildControls(QWidget &form) override;
    void eigeneEinrichtung() override;
    void formUnload() override;
    LevelAccountSteps *accountSteps() override;
    LevelEvents nachreichen() override;
    void zeigeNachgereicht(const LevelEvents &events) override;
    bool formEvent(QEvent *event) override;

    void onEvent(const LevelEvent &event) override;
    void halt() override;
    void showCounters() override;
    void showJudged() override;

  private:
    struct Controls;

    void keyDown(int vk, Qt::KeyboardModifiers modifiers) override;
    void keyPress(int code) override;
    void keyUp(int vk) override;

    // Acts on what the model reports, then paints; false when the window
    // was left on the way (level done, a failed read or write).
    bool apply(const LevelEvents &events);
    void passSetUp();
    void showState();
    void showTimeBar();
    void scheduleTimers(bool cursorMoved);

    const Clock &clock_;
    KeyInput keys_;
    int shownPosition_ = 0;
    LoadedParts<Controls> ui_;
};

// Makes "Tastatur1" known to the window registry.
void registerOneLineLevelWindow(WindowRegistry &registry);

} // namespace tpx
