#pragma once

#include <QString>
#include <QtGlobal>

// The largest file of each kind the program reads whole from the data
// folder. Every pupil may write these files, so one planted file of
// gigabytes must not keep a child's window busy for minutes or fill the
// memory: a larger file is refused before a byte of it is read. The limits
// lie far above what real content needs (a long school text is a few
// kilobytes, a lesson file 3 kB, the group template 13.5 kB, a lesson
// picture 0.8 MB).
//
// Account files and a group's settings are read by their records, at their
// own offsets: nothing past the last record asked for is ever loaded, so a
// longer file is read for its records and needs no limit of its own.
namespace tpx {

// A text of the text exercise, the group's or one of the own texts.
inline constexpr qint64 kTextFileLimit = 1024 * 1024;
// A lesson file "LektionN.txt".
inline constexpr qint64 kLessonFileLimit = 256 * 1024;
// The group template "Gruppen/TPX.ein", copied into every new group.
inline constexpr qint64 kGroupTemplateLimit = 64 * 1024;
// Any other file read whole (a lesson picture).
inline constexpr qint64 kWholeFileLimit = 16 * 1024 * 1024;

// The message of a file refused for its size: `path` names it, `limit` is
// the limit of its kind.
QString dateiZuGrossText(const QString &path, qint64 limit);

} // namespace tpx
