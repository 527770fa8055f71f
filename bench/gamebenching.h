#pragma once

// A data folder for the game benchmarks: one lesson and the account Lena of
// 3a as the account of the run.

#include "platform/codepage1252.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tpx::bench {

// Lesson 1 with one level (the text "asdf jkl" unless told) and a new
// account; ok() is false when the folder could not be made.
class GameDataFolder {
  public:
    explicit GameDataFolder(const QString &levelTitle = QStringLiteral("Links und rechts"),
                            const QString &levelText = QStringLiteral("asdf jkl"))
    {
        const QString root = dir_.path() + QLatin1Char('/');
        QDir().mkpath(root + QStringLiteral("Gruppen/3a"));
        QDir().mkpath(root + QStringLiteral("Data/Tastatur"));
        QFile lesson(root + QStringLiteral("Data/Tastatur/Lektion1.txt"));
        ok_ = lesson.open(QIODevice::WriteOnly) &&
              lesson.write(cp1252::encode(
                  QStringLiteral("1\r\nEinzeiler\r\nGrundreihe\r\nUnterstufe1\r\n%1\r\n%2\r\n"
                                 "Hinweis\r\n")
                      .arg(levelTitle, levelText))) > 0;
        lesson.close();
        ok_ = ok_ && Kinderkonto::anlegen(root + QStringLiteral("Gruppen/3a/Lena._")).ok();
        lauf().Datenablage = root;
        lauf().AktuelleGruppe = QStringLiteral("3a/");
        lauf().AktuellesKonto = QStringLiteral("Lena._");
    }

    bool ok() const { return ok_; }

  private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

} // namespace tpx::bench
