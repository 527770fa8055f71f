#include "games/gamecore.h"

#include "forms/sounds.h"

#include <algorithm>

namespace tpx {

GameCore::GameCore(const Clock &clock, GameFiles files) : clock_(clock), files_(std::move(files)) {}

void GameCore::loaded()
{
    messageShown_ = false;
    placeRead_ = false;
    endedSinceSetUp_ = false;
    startBackAt_.reset();
    reading_ = false;
    if (files_.dropSetUp)
        files_.dropSetUp();
}

void GameCore::setUp(GameEvents &events)
{
    const LevelPlace place = setup_.place;
    const Satzwert shown = highScore_;
    std::optional<GameSetup> read = files_.setUp();
    reading_ = !read;
    if (reading_) {
        // Lesson and high score stay as this window load read them; before
        // its first read there are none to show.
        if (!placeRead_) {
            setup_ = GameSetup{};
            highScore_ = Satzwert();
        }
        return;
    }
    setup_ = std::move(*read);
    account_ = files_.account ? files_.account() : KeptAccount{};
    highScore_ = setup_.highScore;
    const bool hadPlace = placeRead_;
    if (setup_.outage) {
        // What this load read last, or nothing: a high score of 0 would be
        // a default, not the child's.
        if (placeRead_)
            setup_.place = place;
        highScore_ = placeRead_ ? shown : Satzwert();
    }
    placeRead_ = placeRead_ || !setup_.outage;
    if (endedSinceSetUp_) {
        endedSinceSetUp_ = false;
        startBackAt_ = clock_.msecs();
    }
    storeUnstored();
    if (setup_.playable() || messageShown_)
        return;
    // An outage before anything was read is said where the lesson stands
    // (lessonText()), without a box that would take the child's keys; one
    // after the game was shown is told once per outage, as a game's end
    // tells it.
    if (setup_.outage && !hadPlace)
        return;
    messageShown_ = true;
    events.push_back(setup_.outage ? GameEvent::outage(setup_.problem)
                                   : GameEvent::message(setup_.problem));
}

bool GameCore::readingDone() const
{
    return reading_ && files_.setUpReady && files_.setUpReady();
}

bool GameCore::readingOverdue() const
{
    return reading_ && files_.setUpOverdue && files_.setUpOverdue();
}

QString GameCore::lessonText() const
{
    if (!placeRead_) {
        if (readingOverdue() || (!reading_ && setup_.outage))
            return Ausfallhinweis;
        if (reading_)
            return QString();
    }
    return setup_.lessonText();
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
    endedSinceSetUp_ = true;
    // A kept score goes first, so that this game is judged against it as
    // stored, and not against the file as it was while the share was away.
    storeUnstored();
    const bool stores = scoreAbove(score, highScore_);
    const HighScoreResult high = files_.gameOver(score, highScore_);
    if (!high) {
        if (high.error() == WriteError::Unreachable) {
            if (stores) {
                if (Kept *kept = keptHere()) {
                    if (scoreAbove(score, kept->score))
                        kept->score = score;
                } else {
                    kept_.push_back({account_, score});
                }
            }
            events.push_back(GameEvent::outage(high.message()));
        } else {
            // The account is gone: the set-up that follows reads the high
            // score back from the file.
            events.push_back(GameEvent::message(high.message()));
        }
        return false;
    }
    // A score stored now that is not below the one kept stands for it.
    if (const Kept *kept = keptHere(); kept && stores && !scoreAbove(kept->score, score))
        std::erase_if(kept_, [this](const Kept &k) { return k.account.name == account_.name; });
    highScore_ = high->shown;
    if (!high->beaten) {
        events.push_back(GameEvent::sound(sounds::Falsch));
        return false;
    }
    events.push_back(GameEvent::sound(sounds::Ding));
    blinkStart_ = clock_.msecs();
    return true;
}

GameCore::Kept *GameCore::keptHere()
{
    const auto here = std::find_if(kept_.begin(), kept_.end(), [this](const Kept &kept) {
        return kept.account.name == account_.name;
    });
    return here == kept_.end() ? nullptr : &*here;
}

void GameCore::storeUnstored()
{
    std::erase_if(kept_, [this](const Kept &kept) { return storeKept(kept); });
    if (const Kept *kept = keptHere(); kept && scoreAbove(kept->score, highScore_))
        highScore_ = kept->score;
}

void GameCore::leave()
{
    if (!files_.keep)
        return;
    for (const Kept &kept : kept_)
        files_.keep(kept.account, kept.score);
    kept_.clear();
}

bool GameCore::storeKept(const Kept &kept)
{
    if (kept.account.name != account_.name) {
        // Earned by the child before the window served this one: into its
        // own file once the share answers, never into this child's.
        if (setup_.outage || !kept.account.store)
            return false;
        const HighScoreResult high = kept.account.store(kept.score);
        return high || high.error() != WriteError::Unreachable;
    }
    // Only against a high score the set-up read (the one shown may be the
    // kept score itself), and only when it could read it: one read while the
    // share was away would let the kept score replace a higher one stored
    // at another computer meanwhile.
    if (!setup_.playable())
        return false;
    const HighScoreResult high = files_.gameOver(kept.score, setup_.highScore);
    if (high) {
        highScore_ = high->shown;
        return true;
    }
    // Anything but an outage: no account left to store it in.
    return high.error() != WriteError::Unreachable;
}

bool GameCore::spacePressesStart(bool repeated) const
{
    return !repeated && (!startBackAt_ || clock_.msecs() - *startBackAt_ >= kStartGuardMs);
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
