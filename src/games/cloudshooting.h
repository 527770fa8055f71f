#pragma once

#include "games/gamecore.h"
#include "games/tickschedule.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "records/satzwert.h"

#include <QChar>
#include <QString>
#include <array>
#include <optional>

namespace tpx {

// The rules of `Tastatur3`, the cloud-shooting game, without a timer. The
// figure `Flitz` stands between two trees, each showing a letter of the level
// text; the left tree's letter moves it 20 px to the left, the right tree's
// 20 px to the right, Space fires a beam straight up. The lowest cloud in
// line is hit: its value rises out of the window and counts, the cloud comes
// back at a random place with a new value and the trees get new letters.
// Five clouds drift at random; a game lasts 60 seconds of the clock.
//
// A move or a shot latches the keys until any key is released, so a held key
// acts once. The beam, the rising value and the blink of a beaten high score
// are pauses: no tick runs and none is made up, the game's time runs on, and
// the keys and releases that come meanwhile are handled afterwards, in order.
// advance() runs what is due on the clock; tick() is the 50 ms timer's handler.
class CloudShooting final {
  public:
    // Places in the window, in pixels.
    static constexpr int kFigureStartLeft = 476;
    static constexpr int kFigureTop = 462;
    static constexpr int kFigureWidth = 80;
    static constexpr int kFigureHeight = 55;
    static constexpr int kFigureStep = 20;

    static constexpr int kClouds = 5;
    // Cloud 1 is the lowest.
    static constexpr std::array<int, kClouds> kCloudTops{266, 224, 182, 140, 98};
    static constexpr int kCloudWidth = 52;
    static constexpr int kCloudHeight = 32;
    static constexpr int kValueWidth = 50;
    static constexpr int kValueHeight = 29;
    static constexpr int kDesignCloudLeft = 294;

    // The letter labels in the trees, `lblLinks` and `lblRechts`.
    static constexpr int kTreeLabelTop = 469;
    static constexpr int kTreeLabelHeight = 57;
    static constexpr int kLeftTreeLeft = 7;
    static constexpr int kLeftTreeWidth = 99;
    static constexpr int kRightTreeLeft = 686;
    static constexpr int kRightTreeWidth = 106;
    // Nothing may cross the right edge of the left tree's label.
    static constexpr int kLeftBound = kLeftTreeLeft + kLeftTreeWidth;

    static constexpr int kWindowWidth = 800;
    static constexpr int kBeamTopWithoutHit = 10;

    static constexpr qint64 kTickMs = 50;
    static constexpr qint64 kBeamMs = 100;
    static constexpr qint64 kRiseStepMs = 10;
    static constexpr int kRiseStepPx = 10;
    static constexpr int kGameSeconds = 60;
    static constexpr int kRedFromSeconds = 10;

    enum class Phase {
        Waiting, // START shown, the clouds still
        Running, // the time counts down, the clouds drift
        Beam,    // a shot's beam stands for 0.1 s
        Rising,  // the value of the cloud hit rises out of the window
        Blink,   // a beaten high score blinks before the next set-up
    };

    struct Cloud {
        int left = kDesignCloudLeft; // `imgKiste(i)`.Left, also of its value
        int value = 1;               // the caption of `lblKiste(i)`, 1 to 5
        int valueTop = 0;            // `lblKiste(i)`.Top; the cloud's own Top while not rising
        friend bool operator==(const Cloud &, const Cloud &) = default;
    };

    // The line `schuss`, vertical at x from bottom up to top.
    struct Beam {
        int x = 0;
        int top = 0;
        int bottom = 0;
        friend bool operator==(const Beam &, const Beam &) = default;
    };

    CloudShooting(const Clock &clock, Random &random, GameFiles files);

    // Form_Load: the controls start from the design (the figure at 476), then
    // the set-up; a game that can't start says so once per load.
    GameEvents load();
    // The window goes (see GameCore::leave).
    void leave() { core_.leave(); }
    // `Startaufstellung`, also the restart: a running game stops unstored.
    GameEvents startaufstellung();
    // START (`cmdNeuesSpiel_Click`).
    GameEvents start();
    // `Form_KeyPress`: one typed character.
    GameEvents keyPress(QChar character);
    // `Form_KeyUp`: any key released.
    GameEvents keyRelease();
    // `Timer1_Timer`: the time display, the drift and the end of the game.
    GameEvents tick();
    // Runs what is due on the clock: the ticks, the steps of a pause.
    GameEvents advance();

    Phase phase() const { return phase_; }
    bool startShown() const { return phase_ == Phase::Waiting; }
    bool canStart() const { return core_.canStart(); }
    bool timerOn() const { return timer_.running(); }
    bool latched() const { return latched_; }
    const GameCore &core() const { return core_; }

    int figureLeft() const { return figureLeft_; }
    // Cloud i (1 to 5) at index i − 1.
    const std::array<Cloud, kClouds> &clouds() const { return clouds_; }
    static int cloudTop(int index) { return kCloudTops[std::size_t(index)]; }
    const std::optional<Beam> &beam() const { return beam_; }
    // The captions of `lblLinks` and `lblRechts`; empty while a value rises.
    const QString &leftLetter() const { return leftLetter_; }
    const QString &rightLetter() const { return rightLetter_; }

    // `Punkte`: an Integer 0 until the first hit makes it a Long.
    const Satzwert &score() const { return score_; }
    // `lblZeit`: the whole seconds left, red from 10 on.
    const QString &timeText() const { return timeText_; }
    bool timeRed() const { return timeRed_; }
    // `Startzeit`: the clock at START; 0 after a set-up.
    qint64 startzeit() const { return startzeit_; }

  private:
    GameEvents setUpNow();
    void neueTasten();
    int drawPlace();
    int drawValue();
    void shoot(GameEvents &events);
    void showTime(qint64 now);
    void drift();
    void gameOver(GameEvents &events);
    void endGame(GameEvents &events);
    bool paused() const;
    void finishPausesDue(GameEvents &events);
    void beginRising(qint64 at, GameEvents &events);
    void finishHit();
    void resume(GameEvents &events);
    void handleHeld(GameEvents &events);

    const Clock &clock_;
    Random &random_;
    GameCore core_;
    Phase phase_ = Phase::Waiting;
    TickSchedule timer_{kTickMs};

    int figureLeft_ = kFigureStartLeft;
    std::array<Cloud, kClouds> clouds_{};
    std::optional<Beam> beam_;
    QString leftLetter_;
    QString rightLetter_;
    bool latched_ = false; // `Tastensperre`

    Satzwert score_ = Satzwert::fromInteger(0);
    qint64 startzeit_ = 0;
    // `Zeitanzeige`: the tenths of a second shown last; a set-up keeps it.
    std::optional<qint64> zeitanzeige_;
    QString timeText_ = QStringLiteral("60");
    bool timeRed_ = false;

    qint64 pauseStart_ = 0;
    int hitIndex_ = -1; // the cloud the beam hit, −1 for none
    qint64 riseStart_ = 0;
    int riseSteps_ = 0;
};

} // namespace tpx
