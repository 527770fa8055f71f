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
class ConveyorBeltWindow final : public GameWindowFor<ConveyorBelt> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConveyorBeltWindow)

  public:
    ConveyorBeltWindow(const Clock &clock, Random &random);
    ~ConveyorBeltWindow() override;

    // Controls while loaded, else nullptr.
    BeltWidget *band() const;
    QLabel *lblPunkte() const;

  protected:
    void buildGame(QWidget &form) override;
    void formUnload() override;

    GameEvents clickEnded() override { return game_.clickEnded(); }
    void showState() override;

  private:
    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
