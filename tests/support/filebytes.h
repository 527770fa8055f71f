#pragma once

// The bytes of a file, to compare a file with what it must hold, and to
// put a file in place as another program (or another computer) made it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

namespace tpx::test {

// "<missing>" when the file can't be read, which no file of the tests holds.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes the file whole, making its folder where it is missing.
inline void putFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A plain text of `size` bytes in lines, as a simple editor saves one.
inline QByteArray plainTextOfSize(qsizetype size)
{
    QByteArray text;
    while (text.size() < size)
        text += "Eine Zeile reiner Text, wie ein einfacher Editor sie speichert.\r\n";
    text.truncate(size);
    return text;
}

} // namespace tpx::test
