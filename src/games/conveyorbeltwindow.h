#pragma once

#include "games/conveyorbelt.h"
#include "games/gamewindow.h"
#include "platform/clock.h"
#include "platform/random.h"

class QLabel;

namespace tpx {

class BeltWidget;
class WindowRegistry;

// `Fließband`, "Spiel: Fließband": the conveyor-belt game. The rules live in
// ConveyorBelt; this window maps START, the keys and the screen timer to it
// and paints the belt, the score and the high score. The restart button
// reacts as soon as any mouse button goes down on it.
class ConveyorBeltWindow final : public GameWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConveyorBeltWindow)

  public:
    ConveyorBeltWindow(const Clock &clock, Random &random);
    ~ConveyorBeltWindow() override;

    const ConveyorBelt &belt() const { return belt_; }

    // Controls while loaded, else nullptr.
    BeltWidget *band() const;
    QLabel *lblPunkte() const;

  protected:
    void buildGame(QWidget &form) override;
    void eigeneEinrichtung() override;
    void startaufstellung() override;
    void formUnload() override;

    GameEvents startGeklickt() override { return belt_.start(); }
    GameEvents clickEnded() override { return belt_.clickEnded(); }
    GameEvents advance() override { return belt_.advance(); }
    bool needsTime() const override;
    const GameCore &core() const override { return belt_.core(); }
    void showState() override;
    GameEvents keyTyped(QChar character) override { return belt_.keyPress(character); }

  private:
    ConveyorBelt belt_;
    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
