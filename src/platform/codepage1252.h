#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Windows code page 1252, the byte form of every text in the data folder
// (record files, lesson files, texts). Qt 6 has no such codec built in.
namespace tpx::cp1252 {

QString decode(QByteArrayView bytes);

// A character outside the code page becomes "?", as Windows writes it.
QByteArray encode(QStringView text);

// Whether every character has a byte of its own in the code page.
bool canEncode(QStringView text);

std::optional<unsigned char> toByte(QChar c);
QChar fromByte(unsigned char b);

} // namespace tpx::cp1252
