#include "games/cloudshooting.h"

#include "forms/sounds.h"
#include "games/gameletters.h"

#include <cmath>

namespace tpx {
namespace {

// "###0.0" of a time in milliseconds, as tenths: halves round up.
qint64 tenths(qint64 ms)
{
    return (ms + 50) / 100;
}

} // namespace

CloudShooting::CloudShooting(const Clock &clock, Random &random, GameFiles files)
    : clock_(clock), random_(random), core_(clock, std::move(files))
{
    for (int i = 0; i < kClouds; ++i)
        clouds_[std::size_t(i)].valueTop = cloudTop(i);
}

GameEvents CloudShooting::load()
{
    core_.loaded();
    // The controls start from the design.
    figureLeft_ = kFigureStartLeft;
    timeRed_ = false;
    return startaufstellung();
}

GameEvents CloudShooting::startaufstellung()
{
    // A restart drops a pause and the keys it held: the game they were typed
    // for is gone.
    core_.endBlink();
    core_.dropHeld();
    return setUpNow();
}

GameEvents CloudShooting::setUpNow()
{
    GameEvents events;
    core_.setUp(events);
    neueTasten();
    for (int i = 0; i < kClouds; ++i) {
        Cloud &cloud = clouds_[std::size_t(i)];
        cloud.value = drawValue();
        cloud.left = drawPlace();
        // A value cut off in its rise by a restart goes back to its cloud.
        cloud.valueTop = cloudTop(i);
    }
    beam_.reset();
    hitIndex_ = -1;
    startzeit_ = 0;
    score_ = Satzwert::fromInteger(0);
    // The colour stays: a red "60" after a restart turns black with the
    // next game's first update.
    timeText_ = QString::number(kGameSeconds);
    timer_.stop();
    phase_ = Phase::Waiting;
    // The figure stays where the last game left it.
    return events;
}

void CloudShooting::neueTasten()
{
    // A text without two different letters can't start a game; the trees stay empty.
    const auto letters = twoLetters(core_.setup().levelText, random_);
    leftLetter_ = letters ? QString(letters->first) : QString();
    rightLetter_ = letters ? QString(letters->second) : QString();
}

int CloudShooting::drawValue()
{
    // Int(r × 5 + 1), the same draw as a letter's position.
    return drawPosition(random_, kClouds);
}

int CloudShooting::drawPlace()
{
    // The right bound takes the value label's width, not the cloud's, so a
    // cloud may start a little into the right tree's label.
    const int rightBound = kRightTreeLeft - kValueWidth;
    int x = 0;
    do
        x = drawPosition(random_, kWindowWidth);
    while (!(x > kLeftBound && x < rightBound));
    return x;
}

GameEvents CloudShooting::start()
{
    if (phase_ != Phase::Waiting || !core_.canStart())
        return {};
    core_.storeUnstored();
    startzeit_ = clock_.msecs();
    timer_.start(startzeit_);
    phase_ = Phase::Running;
    return {GameEvent::sound(sounds::Knopf)};
}

bool CloudShooting::paused() const
{
    return phase_ == Phase::Beam || phase_ == Phase::Rising || phase_ == Phase::Blink;
}

GameEvents CloudShooting::keyPress(QChar character)
{
    GameEvents events;
    finishPausesDue(events);
    if (paused()) {
        core_.hold({GameKey::Kind::Press, character});
        return events;
    }
    if (latched_ || phase_ != Phase::Running)
        return events;
    const QString typed(character);
    if (typed == leftLetter_ && kLeftBound < figureLeft_ - kFigureStep) {
        figureLeft_ -= kFigureStep;
        events.push_back(GameEvent::sound(sounds::Knopf));
        latched_ = true;
    } else if (typed == rightLetter_ && figureLeft_ + kFigureWidth + kFigureStep < kRightTreeLeft) {
        figureLeft_ += kFigureStep;
        events.push_back(GameEvent::sound(sounds::Knopf));
        latched_ = true;
    } else if (character == u' ') {
        shoot(events);
    }
    return events;
}

GameEvents CloudShooting::keyRelease()
{
    GameEvents events;
    finishPausesDue(events);
    if (paused())
        core_.hold({GameKey::Kind::Release, QChar()});
    else
        latched_ = false;
    return events;
}

void CloudShooting::shoot(GameEvents &events)
{
    latched_ = true;
    events.push_back(GameEvent::sound(sounds::Schieben));
    const int x = figureLeft_ + kFigureWidth / 2;
    hitIndex_ = -1;
    // Both edges strict; the first cloud in line is the lowest.
    for (int i = 0; i < kClouds && hitIndex_ < 0; ++i) {
        const int left = clouds_[std::size_t(i)].left;
        if (left < x && x < left + kCloudWidth)
            hitIndex_ = i;
    }
    const int top = hitIndex_ < 0 ? kBeamTopWithoutHit : cloudTop(hitIndex_) + kCloudHeight;
    beam_ = Beam{x, top, kFigureTop};
    pauseStart_ = clock_.msecs();
    phase_ = Phase::Beam;
}

void CloudShooting::finishPausesDue(GameEvents &events)
{
    const qint64 now = clock_.msecs();
    if (phase_ == Phase::Beam && now - pauseStart_ >= kBeamMs) {
        beam_.reset();
        if (hitIndex_ < 0)
            resume(events);
        else
            beginRising(pauseStart_ + kBeamMs, events);
    }
    if (phase_ == Phase::Rising) {
        Cloud &cloud = clouds_[std::size_t(hitIndex_)];
        // The first step at once, then one every 10 ms; the last one waits
        // its 10 ms too before the hit counts.
        const qint64 steps = qMin<qint64>(riseSteps_, 1 + (now - riseStart_) / kRiseStepMs);
        cloud.valueTop = cloudTop(hitIndex_) - int(steps) * kRiseStepPx;
        if (now - riseStart_ >= riseSteps_ * kRiseStepMs) {
            finishHit();
            resume(events);
        }
    }
    if (phase_ == Phase::Blink && core_.blinkOver()) {
        core_.endBlink();
        endGame(events);
        // The keys of the blink meet the waiting game.
        handleHeld(events);
    }
}

void CloudShooting::beginRising(qint64 at, GameEvents &events)
{
    leftLetter_.clear();
    rightLetter_.clear();
    events.push_back(GameEvent::sound(sounds::Zahlenklotz));
    riseStart_ = at;
    // Until the first Top below 0: 27 steps from 266, 10 from 98.
    riseSteps_ = cloudTop(hitIndex_) / kRiseStepPx + 1;
    phase_ = Phase::Rising;
}

void CloudShooting::finishHit()
{
    Cloud &cloud = clouds_[std::size_t(hitIndex_)];
    score_ = score_ + Satzwert::fromLong(cloud.value);
    // The place before the value, as the original draws them after a hit.
    cloud.left = drawPlace();
    cloud.valueTop = cloudTop(hitIndex_);
    cloud.value = drawValue();
    hitIndex_ = -1;
    neueTasten();
}

void CloudShooting::resume(GameEvents &events)
{
    // The ticks missed during the pause are not made up.
    timer_.shift(clock_.msecs() - pauseStart_);
    phase_ = Phase::Running;
    handleHeld(events);
}

void CloudShooting::handleHeld(GameEvents &events)
{
    // A held Space starts the next pause, which holds the rest again.
    for (const GameKey &key : core_.takeHeld()) {
        const GameEvents more =
            key.kind == GameKey::Kind::Press ? keyPress(key.character) : keyRelease();
        events.insert(events.end(), more.begin(), more.end());
    }
}

GameEvents CloudShooting::tick()
{
    if (phase_ != Phase::Running)
        return {};
    GameEvents events;
    showTime(clock_.msecs());
    drift();
    if (kGameSeconds - roundedSeconds(clock_.msecs() - startzeit_) <= 0)
        gameOver(events);
    return events;
}

void CloudShooting::showTime(qint64 now)
{
    const qint64 elapsed = now - startzeit_;
    const qint64 shown = tenths(elapsed);
    // The display changes only with the tenths, so it may lag a rounded
    // second by up to a tenth.
    if (zeitanzeige_ == shown)
        return;
    const qint64 left = kGameSeconds - roundedSeconds(elapsed);
    timeText_ = QString::number(left);
    timeRed_ = left <= kRedFromSeconds;
    zeitanzeige_ = shown;
}

void CloudShooting::drift()
{
    Cloud &cloud = clouds_[std::size_t(drawPosition(random_, kClouds) - 1)];
    const int step = 5 * int(std::floor(random_.unit() * 3 - 1));
    const int left = cloud.left + step;
    if (left > kLeftBound && left + kCloudWidth < kRightTreeLeft)
        cloud.left = left;
}

void CloudShooting::gameOver(GameEvents &events)
{
    // The "0" stands while the high score is checked and blinks.
    timeText_ = QStringLiteral("0");
    if (core_.gameOver(score_, events)) {
        pauseStart_ = clock_.msecs();
        phase_ = Phase::Blink;
        return;
    }
    endGame(events);
}

void CloudShooting::endGame(GameEvents &events)
{
    timer_.stop();
    timeRed_ = false;
    timeText_ = QStringLiteral("0");
    const GameEvents setUp = setUpNow();
    events.insert(events.end(), setUp.begin(), setUp.end());
}

GameEvents CloudShooting::advance()
{
    GameEvents events;
    finishPausesDue(events);
    const qint64 now = clock_.msecs();
    // A tick may end the game; a pause that starts stops the ticks.
    while (phase_ == Phase::Running && timer_.takeDue(now)) {
        const GameEvents more = tick();
        events.insert(events.end(), more.begin(), more.end());
    }
    return events;
}

} // namespace tpx
