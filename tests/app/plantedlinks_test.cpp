// A pupil plants symbolic links in the shared data folder; another user's
// copy of the program must neither read nor write anything outside it.
#include "course/levelrecords.h"
#include "platform/registry.h"
#include "platform/singleinstance.h"
#include "records/grouplists.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/kursstand.h"
#include "records/safefiles.h"
#include "records/satzspeicher.h"
#include "records/sharedstate.h"
#include "shell/kontoanzeige.h"
#include "shell/startup.h"
#include "support/settingsfile.h"
#include "support/tempdatafolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tpx {
namespace {

struct Victim {
    QByteArray bytes;
    mode_t mode = 0;
    QStringList listing;
};

// What lies outside the data folder: a private record file that says
// "lesson 7" (so a read through a link would show) and a folder.
class PlantedLinks : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(victimFolder()));
        Satzspeicher victim(victimFile());
        ASSERT_TRUE(victim.writeVariant(32, Satzwert::fromInteger(7), CreateMode::CreateIfMissing));
        ASSERT_TRUE(victim.writeVariant(100, Satzwert::fromInteger(0), CreateMode::ExistingOnly));
        ASSERT_EQ(::chmod(QFile::encodeName(victimFile()).constData(), 0600), 0);
        QFile inside(victimFolder() + QStringLiteral("/TPX.ein"));
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        ASSERT_EQ(::chmod(QFile::encodeName(victimFolder()).constData(), 0700), 0);
        lauf() = SharedState{};
    }
    void TearDown() override { lauf() = SharedState{}; }

    QString victimFile() const { return outside_.filePath(QStringLiteral("geheim.dat")); }
    QString victimFolder() const { return outside_.filePath(QStringLiteral("privat")); }
    QString inData(const QString &relative) const { return data_->path(relative); }

    Victim victim() const
    {
        Victim v;
        QFile f(victimFile());
        if (f.open(QIODevice::ReadOnly))
            v.bytes = f.readAll();
        struct stat st {};
        if (::stat(QFile::encodeName(victimFile()).constData(), &st) == 0)
            v.mode = st.st_mode;
        v.listing =
            QDir(victimFolder())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        return v;
    }

    // Replaces `relative` in the data folder by a link to `target`, a hard
    // link where `hard` is set.
    void plant(const QString &relative, const QString &target, bool hard) const
    {
        const QString path = inData(relative);
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            ASSERT_TRUE(QDir(path).removeRecursively());
        else
            QFile::remove(path);
        if (hard)
            ASSERT_EQ(
                ::link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
                0)
                << relative.toStdString();
        else
            ASSERT_TRUE(QFile::link(target, path)) << relative.toStdString();
    }

    // A fresh data folder with "Klasse 1", Anna and Ben for every case.
    std::optional<test::TempDataFolder> data_;
    QTemporaryDir outside_;
};

struct LinkCase {
    const char *name;
    const char *relative; // replaced by the link
    bool toFolder;        // the link points at the victim folder
    bool missingTarget;   // the link points at a file that is not there
    bool writesRefused;   // the account's record writes must fail
    bool accountRefused;  // creating "Max" must fail
    bool hard = false;    // a hard link to the victim file
};

TEST_F(PlantedLinks, noLinkBelowTheDataFolderIsEverFollowed)
{
    const LinkCase cases[] = {
        {"write test to a file", "lzf75.tst", false, false, false, false},
        {"write test to nothing", "lzf75.tst", false, true, false, false},
        {"account file", "Gruppen/Klasse 1/Anna._", false, false, true, false},
        {"new account's name", "Gruppen/Klasse 1/Max._", false, false, false, true},
        {"group folder", "Gruppen/Klasse 1", true, false, true, true},
        {"groups folder", "Gruppen", true, false, true, true},
        {"lesson folder", "Data/Tastatur", true, false, false, false},
        {"lesson file", "Data/Tastatur/Lektion1.txt", false, false, false, false},
        {"text file", "Data/Texte/Text_001.txt", false, false, false, false},
        {"write test, hard link", "lzf75.tst", false, false, false, false, true},
        {"account file, hard link", "Gruppen/Klasse 1/Anna._", false, false, true, false, true},
        {"group settings, hard link", "Gruppen/Klasse 1/TPX.ein", false, false, false, false, true},
        {"lesson file, hard link", "Data/Tastatur/Lektion1.txt", false, false, false, false, true},
        {"text file, hard link", "Data/Texte/Text_001.txt", false, false, false, false, true},
    };
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.name);
        lauf() = SharedState{};
        data_.emplace(test::TempDataFolder::Options{.example = true, .picturesDir = {}});
        ASSERT_TRUE(data_->ok()) << data_->errors().join('\n').toStdString();
        const QString target = c.toFolder        ? victimFolder()
                               : c.missingTarget ? victimFolder() + QStringLiteral("/neu")
                                                 : victimFile();
        // A level window that opened before the link was planted: it found
        // the account then and holds its group folder.
        const Kinderkonto foundBefore(data_->folder(), QStringLiteral("Klasse 1"),
                                      QStringLiteral("Anna"));
        plant(QString::fromLatin1(c.relative), target, c.hard);
        const Victim before = victim();

        // The start-up with its folder and write tests.
        QTemporaryDir lockDir;
        SingleInstance lock(lockDir.filePath(QStringLiteral("lock")));
        const QByteArray settings = "[General]\nDatenablage=" + data_->root().toUtf8() + "\n";
        test::ScopedSettingsFile settingsFile(settings);
        const Startergebnis start = startPruefungen(lock);
        if (start.ausgang != Startausgang::Weiter) {
            EXPECT_FALSE(start.text.isEmpty());
        }
        // The write test writes a file of its own: a link under its old
        // name is neither followed nor in its way.
        if (QString::fromLatin1(c.relative) == QLatin1String("lzf75.tst")) {
            EXPECT_EQ(start.ausgang, Startausgang::Weiter) << start.text.toStdString();
        }

        lauf().Datenablage = data_->root();
        lauf().AktuelleGruppe = QStringLiteral("Klasse 1/");
        lauf().AktuellesKonto = QStringLiteral("Anna._");

        // A teacher creates an account.
        const Kontoanlage max = Kinderkonto::anlegen(data_->folder(), QStringLiteral("Klasse 1"),
                                                     QStringLiteral("Max"));
        EXPECT_EQ(!max.ok(), c.accountRefused) << max.meldung.toStdString();
        if (!max.ok()) {
            EXPECT_FALSE(max.meldung.isEmpty());
        }

        // A judged key, a level advance, a high score.
        const Genauigkeit key = GenauigkeitAktualisieren(Kinderkonto::imLauf(), 1, 3, 0);
        EXPECT_EQ(!key.gespeichert.ok(), c.writesRefused)
            << key.gespeichert.message().toStdString();
        const Weiterschaltung advance =
            StufeWeiterschalten(Kinderkonto::imLauf(), LevelPlace{}, LevelPlace{}, 12);
        EXPECT_EQ(!advance.gespeichert.ok(), c.writesRefused);
        const Genauigkeit keyBefore = GenauigkeitAktualisieren(foundBefore, 1, 3, 0);
        EXPECT_EQ(!keyBefore.gespeichert.ok(), c.writesRefused)
            << keyBefore.gespeichert.message().toStdString();
        const Weiterschaltung advanceBefore =
            StufeWeiterschalten(foundBefore, LevelPlace{}, LevelPlace{}, 12);
        EXPECT_EQ(!advanceBefore.gespeichert.ok(), c.writesRefused);
        const PathResult konto = Kinderkonto::pfadImLauf();
        const WriteResult high =
            Kinderkonto(konto).schreibe(Kontosatz::KontoHighWolken, Satzwert::fromInteger(99));
        EXPECT_EQ(!high.ok(), c.writesRefused);
        for (const QString &message :
             {key.gespeichert.message(), advance.gespeichert.message(), high.message()})
            EXPECT_EQ(message.isEmpty(), !c.writesRefused);

        // The teacher saves the group's releases and its text.
        const QString relative = QString::fromLatin1(c.relative);
        const bool settingsRefused = relative == QLatin1String("Gruppen/Klasse 1/TPX.ein") ||
                                     relative == QLatin1String("Gruppen/Klasse 1") ||
                                     relative == QLatin1String("Gruppen");
        const Gruppeneinstellungen group(
            data_->folder().gruppeneinstellungen(QStringLiteral("Klasse 1")));
        EXPECT_EQ(!group.schreibeFreigaben({1, 1, 1, 1, 0}).ok(), settingsRefused);
        EXPECT_EQ(!group.schreibeGruppeText(QStringLiteral("Text_002.txt")).ok(), settingsRefused);

        // The statistics, the course and the lists read nothing through a link.
        const Kontoanzeige stats =
            kontoanzeigeLesen(data_->folder(), QStringLiteral("Klasse 1"), QStringLiteral("Anna"));
        if (stats.ok()) {
            EXPECT_NE(stats->lektion, QStringLiteral("7"));
        }
        EXPECT_NE(kursstandImLauf().lektion(), 7);
        EXPECT_FALSE(gruppenLesen(data_->folder()).contains(QStringLiteral("privat")));
        const QStringList konten = kontenLesen(inData(QStringLiteral("Gruppen/Klasse 1")));
        if (c.writesRefused || c.accountRefused) {
            EXPECT_FALSE(konten.contains(QString::fromLatin1(c.relative).section('/', -1)));
        }
        EXPECT_NE(readDataFile(inData(QStringLiteral("Data/Texte/Text_001.txt"))).bytes,
                  before.bytes);

        const Victim after = victim();
        EXPECT_EQ(after.bytes, before.bytes);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.listing, before.listing);
        EXPECT_FALSE(QFile::exists(victimFolder() + QStringLiteral("/neu")));
        EXPECT_FALSE(QFile::exists(victimFolder() + QStringLiteral("/Max._")));
    }
}

} // namespace
} // namespace tpx
