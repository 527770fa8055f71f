#pragma once

#include "course/onelinelevel.h"
#include "platform/clock.h"
#include "platform/keyinput.h"
#include "records/kinderkonto.h"
#include "forms/exerciseframewindow.h"

#include <QColor>
#include <QString>
#include <vector>

class QLabel;
class QTimer;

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
class OneLineLevelWindow final : public Uebungsrahmen, private KeyReceiver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OneLineLevelWindow)

  public:
    static inline const QString Name = QStringLiteral("Tastatur1");
    static inline const QString Kurs = QStringLiteral("Tastatur0");
    static inline const QString Vorlagentext =
        QStringLiteral("Schlage das Tippomatix-Übungsheft auf und tippe den Text von dort ab!");

    static constexpr int kBarTimerMs = 50;
    static constexpr int kBlinkTimerMs = int(OneLineLevel::kBlinkMs);
    static inline const QColor kBarGreen{192, 255, 192};
    static inline const QColor kBarRed{255, 192, 192};

    explicit OneLineLevelWindow(const Clock &clock = systemClock());
    ~OneLineLevelWindow() override;

    const OneLineLevel &level() const { return level_; }

    // The window's own controls while it is loaded, else nullptr.
    KeyboardWidget *keyboard() const { return keyboard_; }
    OneLineLevelRowWidget *rows() const { return rows_; }
    QLabel *lblLektion() const { return lblLektion_; }
    QLabel *lblDurchgang() const { return lblDurchgang_; }
    QLabel *lblErfolg() const { return lblErfolg_; }
    QLabel *lblFehler() const { return lblFehler_; }
    QLabel *lblGenau() const { return lblGenau_; }
    QLabel *lblZeit() const { return lblZeit_; }
    QWidget *frmVorlage() const { return frmVorlage_; }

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
    bool formEvent(QEvent *event) override;

  private:
    // A key event that came during the strict mode's pause: it is handled
    // after the pause, in order, as the keys of the new pass.
    struct HeldKey {
        enum class Kind { Down, Press, Up } kind;
        int code = 0;
    };

    void keyDown(int vk, Qt::KeyboardModifiers modifiers) override;
    void keyPress(int code) override;
    void keyUp(int vk) override;
    bool holdKey(HeldKey::Kind kind, int code);
    void endPauseIfDue();

    // Acts on what the model reports, in order; false when the window was
    // left on the way (level done, a failed read or write).
    bool apply(const LevelEvents &events);
    void passSetUp();
    bool genauigkeitAktualisieren(int cell, int errors);
    void stufeWeiterschalten();
    void backToCourse(const QString &message);
    void showState();
    void showTimeBar();
    void scheduleTimers(bool cursorMoved);

    const Clock &clock_;
    Kinderkonto konto_{QString()};
    OneLineLevel level_;
    KeyInput keys_;
    std::vector<HeldKey> held_;
    int shownPosition_ = 0;

    KeyboardWidget *keyboard_ = nullptr;
    OneLineLevelRowWidget *rows_ = nullptr;
    QLabel *lblLektion_ = nullptr;
    QLabel *lblDurchgang_ = nullptr;
    QLabel *lblErfolg_ = nullptr;
    QLabel *lblFehler_ = nullptr;
    QLabel *lblGenau_ = nullptr;
    QLabel *lblZeit_ = nullptr;
    QWidget *frmVorlage_ = nullptr;
    QTimer *timer1_ = nullptr;
    QTimer *timer2_ = nullptr;
    QTimer *pauseTimer_ = nullptr;
};

// Makes "Tastatur1" known to the window registry.
void registerOneLineLevelWindow(WindowRegistry &registry);

} // namespace tpx
