/*
 * Draws the games' letters from a level text and checks beforehand whether a rule can draw at all.
 * differentLetters counts the non-space characters up to two; fiveLetters and twoLetters give
 * nothing when that count is too low, else repeat drawPosition until their rule is met;
 * letterProblem turns the same count into the set-up's German message.
 */
#include "games/gameletters.h"

#include <algorithm>
#include <cmath>

namespace tpx {
namespace {

constexpr QChar kSpace(u' ');

// The number of different letters, counted up to two: all the rules need.
int differentLetters(const QString &text)
{
    // A null QChar means no letter seen yet: "a a" gives 1, "ab" gives 2 at the b.
    QChar first;
    for (const QChar c : text) {
        if (c == kSpace)
            continue;
        if (first.isNull())
            first = c;
        else if (c != first)
            return 2;
    }
    return first.isNull() ? 0 : 1;
}

QChar letterAt(const QString &text, int position)
{
    // Positions run from 1 to n, as drawPosition gives them; index 0 is position 1.
    return text.at(position - 1);
}

} // namespace

int drawPosition(Random &random, int n)
{
    // With n = 4 and r = 0.6, p = ⌊3.4⌋ = 3; std::max keeps the clamp's bounds ordered for n of 0.
    const auto p = static_cast<int>(std::floor(random.unit() * n + 1));
    // r is below 1, but r × n + 1 may round up to n + 1 for an r just below it.
    return std::clamp(p, 1, std::max(n, 1));
}

std::optional<std::array<QChar, 5>> fiveLetters(const QString &levelText, Random &random)
{
    if (differentLetters(levelText) == 0)
        return std::nullopt;
    const int n = int(levelText.size());
    std::array<QChar, 5> letters;
    for (QChar &letter : letters) {
        // Only a space is drawn again, so letters may repeat; the check above ensures a non-space
        // exists.
        do
            letter = letterAt(levelText, drawPosition(random, n));
        while (letter == kSpace);
    }
    return letters;
}

std::optional<std::pair<QChar, QChar>> twoLetters(const QString &levelText, Random &random)
{
    if (differentLetters(levelText) < 2)
        return std::nullopt;
    const int n = int(levelText.size());
    for (;;) {
        // Both positions are drawn before either is looked at, as a pair.
        const int a = drawPosition(random, n);
        const int b = drawPosition(random, n);
        const QChar left = letterAt(levelText, a);
        const QChar right = letterAt(levelText, b);
        // Ends because the check above found two different non-space letters.
        if (left != right && left != kSpace && right != kSpace)
            return std::pair{left, right};
    }
}

QString letterProblem(const QString &levelText, LetterRule rule, int lektion, int stufe)
{
    const int needed = rule == LetterRule::OnePerStone ? 1 : 2;
    if (differentLetters(levelText) >= needed)
        return {};
    const QString place = QStringLiteral("Lektion %1, Stufe %2").arg(lektion).arg(stufe);
    if (needed == 1)
        return QStringLiteral("Im Übungstext von %1 steht kein Zeichen außer Leerzeichen. Das "
                              "Spiel kann mit diesem Text nicht starten.")
            .arg(place);
    return QStringLiteral("Im Übungstext von %1 stehen keine zwei verschiedenen Zeichen außer "
                          "Leerzeichen. Das Spiel kann mit diesem Text nicht starten.")
        .arg(place);
}

} // namespace tpx
