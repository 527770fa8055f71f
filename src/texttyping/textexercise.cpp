/*
 * Implements the text exercise's rules against an injected clock. The constructor and
 * startaufstellung reset a CorrectedTyping for the text together with the shown counters. keyPress
 * judges each character, picks the sounds and, at the text's end, takes the evaluation before it
 * restarts. tick, driven by the window's timer, scrolls and updates the shown seconds and strokes.
 * cellColour gives the painter each cell's background.
 */
#include "texttyping/textexercise.h"

#include "forms/sounds.h"
#include "platform/clock.h"

#include <utility>

namespace tpx {

QString auswertungsText(const Auswertung &auswertung)
{
    const QChar cr(u'\r');
    return QStringLiteral("Du hast den Text in %1 Sekunden getippt.").arg(auswertung.sekunden) +
           cr + cr +
           QStringLiteral("Das entspricht einer Tippgeschwindigkeit von %1 Anschlägen pro Minute.")
               .arg(auswertung.anschlaege) +
           cr + cr +
           QStringLiteral("Beim Tippen hast du %1 Fehler gemacht.").arg(auswertung.fehler);
}

TextExercise::TextExercise(const Clock &clock, QString text)
    : clock_(clock), text_(std::move(text))
{
    startaufstellung();
}

void TextExercise::startaufstellung()
{
    typing_ = CorrectedTyping(text_, CorrectedTyping::FirstCellBackspace::CountsAsError);
    scrolledLines_ = 0;
    shownSeconds_ = 0;
    shownStrokes_ = 0;
    blink_.restart(clock_.msecs());
}

Auswertung TextExercise::auswertung() const
{
    // Errors come live from the typing, while seconds and strokes are whatever the last tick left.
    return Auswertung{shownSeconds_, shownStrokes_, typing_.errors()};
}

TextKeyResult TextExercise::keyPress(QChar key)
{
    TextKeyResult result;
    const qint64 now = clock_.msecs();
    result.judgement = typing_.judge(key, now);
    switch (result.judgement.kind) {
    case TypingJudgement::Kind::Ignored:
        // An ignored key plays nothing and leaves the blink phase alone.
        return result;
    case TypingJudgement::Kind::StepBack:
    case TypingJudgement::Kind::Correct:
        result.sounds.append(sounds::Knopf);
        break;
    case TypingJudgement::Kind::Wrong:
        result.sounds.append(sounds::Falsch);
        break;
    }
    blink_.restart(now);
    if (result.judgement.finished) {
        // The bell cuts the click of the last key off.
        result.sounds.append(sounds::Ding);
        // The evaluation must be taken before startaufstellung, which sets the shown counters back
        // to 0.
        result.finished = auswertung();
        startaufstellung();
    }
    return result;
}

void TextExercise::tick()
{
    // Before the first correct key there is neither scrolling nor a clock.
    if (!typing_.clockRunning())
        return;
    scrolledLines_ = layout().scrollAfterTick(position(), scrolledLines_);
    shownSeconds_ = roundedSeconds(clock_.msecs() - typing_.clockStart());
    // Strokes count cell numbers: Position is the next cell to type. While
    // the clock shows 0 seconds the caption keeps what it showed.
    if (shownSeconds_ > 0)
        shownStrokes_ = qint64(position()) * 60 / shownSeconds_;
}

QRgb TextExercise::cellColour(int position) const
{
    // Only the current cell blinks; every other cell takes the colour of its mark.
    if (position == typing_.position())
        return blink_.colour(clock_.msecs());
    return markColour(typing_.mark(position));
}

} // namespace tpx
