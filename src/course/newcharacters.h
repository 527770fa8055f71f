#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace tpx {

// The characters each lesson brings in, as the curriculum lists them: one
// line per lesson, its number, a tab and the characters (UTF-8); lines
// starting with "#" are comments. A lesson without new characters maps to "".
struct NewCharacters {
    QMap<int, QString> byLesson;
    QString error; // German; empty when the list was read
};

NewCharacters parseNewCharacters(const QString &text);
NewCharacters readNewCharacters(const QString &path);

} // namespace tpx
