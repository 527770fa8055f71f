#include "games/gamecore.h"

#include "forms/sounds.h"

namespace tpx {

GameCore::GameCore(const Clock &clock, GameFiles files) : clock_(clock), files_(std::move(files)) {}

void GameCore::setUp(GameEvents &events)
{
    setup_ = files_.setUp();
    highScore_ = setup_.highScore;
    if (!setup_.playable() && !messageShown_) {
        messageShown_ = true;
        events.push_back(GameEvent::message(setup_.problem));
    }
}

QColor GameCore::highScoreColour() const
{
    if (!blinkStart_)
        return Qt::black;
    const qint64 phase = (clock_.msecs() - *blinkStart_) / kBlinkPhaseMs;
    return phase % 2 == 0 && phase < kBlinkPhases ? kBlinkColour : QColor(Qt::black);
}

bool GameCore::gameOver(const Satzwert &score, GameEvents &events)
{
    const HighScoreResult high = files_.gameOver(score, highScore_);
    if (!high) {
        // The set-up that follows reads the high score back from the file.
        events.push_back(high.error() == WriteError::Unreachable ? GameEvent::outage(high.message())
                                                                 : GameEvent::message(high.message()));
        return false;
    }
    highScore_ = high->shown;
    if (!high->beaten) {
        events.push_back(GameEvent::sound(sounds::Falsch));
        return false;
    }
    events.push_back(GameEvent::sound(sounds::Ding));
    blinkStart_ = clock_.msecs();
    return true;
}

bool GameCore::blinkOver() const
{
    return blinkStart_ && clock_.msecs() - *blinkStart_ >= kBlinkPhaseMs * kBlinkPhases;
}

std::vector<GameKey> GameCore::takeHeld()
{
    std::vector<GameKey> keys;
    keys.swap(held_);
    return keys;
}

} // namespace tpx
