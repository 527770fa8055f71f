#pragma once

#include "platform/result.h"

#include <QMap>
#include <QString>

namespace tpx {

// The characters each lesson brings in, as the curriculum lists them: one
// line per lesson, its number, a tab and the characters (UTF-8); lines
// starting with "#" are comments. A lesson without new characters maps to "".
// A list with a bad line gives the German message of that line and no lessons.
using NewCharacters = Result<QMap<int, QString>>;

NewCharacters parseNewCharacters(const QString &text);
NewCharacters readNewCharacters(const QString &path);

} // namespace tpx
