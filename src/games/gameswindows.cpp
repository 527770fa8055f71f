/*
 * Registers the three game windows under their exercise-table window names; each factory makes a
 * new window on the given clock and random source, captured by reference, so both must outlive the
 * registry's use of them.
 */
#include "games/gameswindows.h"

#include "games/cloudshootingwindow.h"
#include "games/conveyorbeltwindow.h"
#include "games/fallingstoneswindow.h"
#include "forms/windowregistry.h"

namespace tpx {

void registerGamesWindows(WindowRegistry &registry, const Clock &clock, Random &random)
{
    registry.registerWindow(games::Wolken.fenster(), [&clock, &random] {
        return std::make_unique<CloudShootingWindow>(clock, random);
    });
    registry.registerWindow(games::Fliessband.fenster(), [&clock, &random] {
        return std::make_unique<ConveyorBeltWindow>(clock, random);
    });
    registry.registerWindow(games::Tetris.fenster(), [&clock, &random] {
        return std::make_unique<FallingStonesWindow>(clock, random);
    });
}

} // namespace tpx
