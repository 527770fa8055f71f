#pragma once

// The bytes of a file, to compare a file with what it must hold.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tpx::test {

// "<missing>" when the file can't be read, which no file of the tests holds.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace tpx::test
