#pragma once

#include "forms/exerciseframewindow.h"
#include "forms/loadedparts.h"
#include "games/gamecore.h"
#include "games/gamesetup.h"
#include "platform/clock.h"
#include "platform/keyinput.h"
#include "platform/random.h"

#include <QRect>

class QLabel;
class QPushButton;
class QTimer;

namespace tpx {

// What the three game windows share around their models: the exercise frame
// with the game's title, the START button, the high score label with its
// blink, the lesson label, the keys taken by the whole window (key preview),
// the events of the model played and shown in order, and the screen timer
// that lets the model run what is due on its clock.
//
// The screen timer runs every kScreenTickMs while the game needs time; the
// model's own intervals stay as the game asks for them (TickSchedule).
class GameWindow : public Uebungsrahmen, protected KeyReceiver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameWindow)

  public:
    static constexpr int kScreenTickMs = 15;

    // Controls while loaded, else nullptr.
    QPushButton *cmdNeuesSpiel() const;
    QLabel *lblHigh() const;
    QLabel *lblLektion() const;

    // The screen timer's handler, for tests that move the clock by hand.
    void bildTakt();
    bool bildTaktLaeuft() const;
    // While a set-up waits for the data folder, the window sets the game up
    // again every kAusfallTaktMs, so that it is ready once the share answers
    // without the child pressing restart. The timer's handler, for tests.
    void ausfallTakt();
    bool ausfallTaktLaeuft() const;
    // While the set-up's reads are on the way, every kLesenAbholenMs: the
    // game is set up once they have come, and the lesson line says that the
    // data folder does not answer once they have waited kLesenBisAusfall.
    // The timer's handler, for tests.
    void leseTakt();
    bool leseTaktLaeuft() const;

  protected:
    GameWindow(const GameKind &kind, DritterKnopf dritterKnopf, const QString &hintergrund,
               const Clock &clock);
    ~GameWindow() override;

    // A label's text and colour, changed only when they differ.
    static void showText(QLabel &label, const QString &text);
    static void setTextColour(QLabel &label, const QColor &colour);

    // The game's own controls, built with the helpers below; the common
    // ones are kept by this class.
    virtual void buildGame(QWidget &form) = 0;

    // The START button at the game's place, Courier New 36 bold on #ECCFC8.
    QPushButton *buildStartButton(QWidget &form, const QRect &geometry);
    // The high score label, Courier New 36 bold, sized to its text from the
    // top left corner given, as the score label beside it.
    QLabel *buildScoreLabel(QWidget &form, const QString &objectName, const QPoint &topLeft);
    QLabel *buildHighScoreLabel(QWidget &form, const QPoint &topLeft);
    // `LblLektion`, grey Courier New 9.75.
    QLabel *buildLessonLabel(QWidget &form, const QPoint &topLeft);

    // Plays, shows and acts on what the model reported, in order, then shows
    // the model's state (showState()) and runs the screen timer while the
    // game needs it.
    void apply(const GameEvents &events);
    // The same for the events of the window's load, which runs before the
    // window is on the screen: a message box among them waits until it is
    // there, so that it stands over the game rather than the empty cover.
    void applyAtLoad(const GameEvents &events);

    // The model's reaction to START, to the end of a click played to its end,
    // and to the screen timer.
    virtual GameEvents startGeklickt() = 0;
    virtual GameEvents clickEnded() { return {}; }
    virtual GameEvents advance() = 0;
    // Whether the model needs the screen timer now.
    virtual bool needsTime() const = 0;
    // The game's common part and its own state, shown on the controls.
    virtual const GameCore &core() const = 0;
    virtual void showState() = 0;
    // A typed character (`Form_KeyPress`) and a released key (`Form_KeyUp`).
    virtual GameEvents keyTyped(QChar character) = 0;
    virtual GameEvents keyReleased(int vk);

    // Shows START, lesson and high score as the common part holds them.
    void showCommonState();
    // The window goes: the model hands on what it keeps for the share.
    virtual void leaveGame() = 0;
    void buildControls(QWidget &form) final;
    void formUnload() override;
    bool formEvent(QEvent *event) override;

    const Clock &clock_;

  private:
    void keyDown(int vk, Qt::KeyboardModifiers modifiers) override;
    void keyPress(int code) override;
    void keyUp(int vk) override;

    KeyInput keys_;

    struct Common;
    LoadedParts<Common> common_;
};

// A game window around its rules `Game`, which every game hands the load,
// the restart, START, the typed keys and the screen timer to in the same
// way: the set-up at the load and at the restart, the model's events played,
// the screen timer needed while START is not shown.
template <class Game> class GameWindowFor : public GameWindow {
  public:
    const Game &game() const { return game_; }

  protected:
    GameWindowFor(const GameKind &kind, DritterKnopf dritterKnopf, const QString &hintergrund,
                  const Clock &clock, Random &random)
        : GameWindow(kind, dritterKnopf, hintergrund, clock),
          game_(clock, random, GameFiles::ofRun(kind))
    {
    }

    void eigeneEinrichtung() override
    {
        form()->setFocus();
        applyAtLoad(game_.load());
    }
    void startaufstellung() override { apply(game_.startaufstellung()); }
    GameEvents startGeklickt() override { return game_.start(); }
    GameEvents advance() override { return game_.advance(); }
    bool needsTime() const override { return game_.phase() != Game::Phase::Waiting; }
    const GameCore &core() const override { return game_.core(); }
    GameEvents keyTyped(QChar character) override { return game_.keyPress(character); }
    void leaveGame() override { game_.leave(); }

    Game game_;
};

} // namespace tpx
