#pragma once

#include "platform/random.h"

#include <QChar>
#include <QString>
#include <array>
#include <optional>
#include <utility>

// How the games draw their letters from the level text (`StufeText`). Every
// character of the text counts, in its own case, except the space, which is
// never a letter. A draw repeats until it finds what its rule wants, so a
// text that holds no such letters would make it run for ever: the set-up
// finds that first (letterProblem) and the game does not start.
namespace tpx {

enum class LetterRule {
    OnePerStone,  // the conveyor belt: five letters, drawn one by one, repeats allowed
    TwoDifferent, // falling stones and clouds: a left and a right letter that differ
};

// p = ⌊r × n + 1⌋ with r from random.unit(): a position from 1 to n.
int drawPosition(Random &random, int n);

// One letter per stone (rule 6); nothing when the text has no letter.
std::optional<std::array<QChar, 5>> fiveLetters(const QString &levelText, Random &random);

// A left and a right letter (rule 7), drawn as a pair until they differ and
// neither is a space; nothing when the text has no two different letters.
std::optional<std::pair<QChar, QChar>> twoLetters(const QString &levelText, Random &random);

// Empty when the rule can draw from the text, else the German message that
// says so for lesson `lektion`, level `stufe`.
QString letterProblem(const QString &levelText, LetterRule rule, int lektion, int stufe);

} // namespace tpx
