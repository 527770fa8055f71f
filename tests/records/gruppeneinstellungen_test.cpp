#include "records/fileseams.h"
#include "records/grouplists.h"
#include "records/gruppeneinstellungen.h"
#include "records/safefiles.h"
#include "support/foldersnapshot.h"
#include "support/seconduser.h"
#include "support/tempdatafolder.h"
#include "support/watchingpupil.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tpx {
namespace {

using Ausgang = Gruppenanlage::Ausgang;

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Gruppenvorlage, theCommittedTemplateIsExactlyWhatOurWriterMakes)
{
    QTemporaryDir dir;
    const QString written = dir.filePath("TPX.ein");
    ASSERT_TRUE(Gruppeneinstellungen::vorlageSchreiben(written));
    const QByteArray bytes = fileBytes(written);
    const QString committed = QString::fromUtf8(version::sourceDataDir) + "/Gruppen/TPX.ein";
    EXPECT_EQ(fileBytes(committed), bytes);

    ASSERT_EQ(bytes.size(), 106 * Satzlaenge);
    const Gruppeneinstellungen vorlage(written);
    for (const Satzwert &wert : vorlage.liesSaetze()) {
        EXPECT_EQ(wert.kind(), Satzwert::Kind::Integer);
        EXPECT_TRUE(wert == 1);
    }
    EXPECT_EQ(bytes.mid(105 * Satzlaenge, 14), QByteArray("\x0c\x00Text_001.txt", 14));
    EXPECT_EQ(vorlage.gruppeText(), "Text_001.txt");
    // It is never written over.
    EXPECT_FALSE(Gruppeneinstellungen::vorlageSchreiben(written));
}

class GruppeneinstellungenTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(data.ok()) << data.errors().join('\n').toStdString(); }

    // The teacher's "Klasse 1" to "Klasse `count`", made in turn: the
    // messages of those that were not made.
    QStringList groupsMadeByTheTeacher(int count)
    {
        const test::AsUser teacher(test::kTeacher, test::kClassGroup);
        if (!teacher.ok())
            return {"could not act as the teacher"};
        QStringList failed;
        for (int i = 1; i <= count; ++i)
            if (const Gruppenanlage gruppe =
                    gruppeAnlegen(data.folder(), QString("Klasse %1").arg(i));
                gruppe.ausgang != Ausgang::Angelegt)
                failed << gruppe.meldung;
        return failed;
    }
    // "Gruppen" holds the template and `count` groups, each with its
    // settings file alone.
    void expectGroupsWithTheirSettingsAlone(int count)
    {
        const QDir::Filters all =
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        const QStringList entries = QDir(data.path("Gruppen")).entryList(all);
        EXPECT_EQ(entries.size(), count + 1) << entries.join(' ').toStdString();
        for (const QString &entry : entries) {
            if (entry != "TPX.ein") {
                EXPECT_EQ(QDir(data.path("Gruppen/" + entry)).entryList(all),
                          QStringList{"TPX.ein"})
                    << entry.toStdString();
            }
        }
    }

    test::TempDataFolder data;
};

TEST_F(GruppeneinstellungenTest, aNewGroupGetsAByteCopyOfTheTemplate)
{
    const Gruppenanlage gruppe = gruppeAnlegen(data.folder(), "Klasse 2b");
    ASSERT_EQ(gruppe.ausgang, Ausgang::Angelegt) << gruppe.meldung.toStdString();
    EXPECT_EQ(gruppe.ordner, data.path("Gruppen/Klasse 2b/"));
    EXPECT_EQ(fileBytes(gruppe.ordner + "TPX.ein"), fileBytes(data.path("Gruppen/TPX.ein")));
    const Freigaben alle{true, true, true, true, true};
    EXPECT_EQ(Gruppeneinstellungen(gruppe.ordner + "TPX.ein").freigaben(), alle);
}

TEST_F(GruppeneinstellungenTest, aGroupOfTheSameNameInAnyCaseIsNotCreatedAgain)
{
    ASSERT_TRUE(gruppeAnlegen(data.folder(), "Klasse 1").ok());
    const Gruppenanlage again = gruppeAnlegen(data.folder(), "KLASSE 1");
    EXPECT_EQ(again.ausgang, Ausgang::SchonVorhanden);
    EXPECT_EQ(again.ordner, data.path("Gruppen/Klasse 1/"));
    EXPECT_EQ(QDir(data.path("Gruppen")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"Klasse 1"});
}

TEST_F(GruppeneinstellungenTest, whatStandsUnderTheNameAndIsNoGroupIsNeitherOverwrittenNorAdopted)
{
    // Another user's file or folder under the new group's name (in any
    // case, as on a Windows share), the template beside the groups among
    // them: the teacher is told what stands there, and nothing changes.
    ASSERT_TRUE(QDir().mkpath(data.path("Gruppen/leer")));
    ASSERT_TRUE(QDir().mkpath(data.path("Gruppen/fremd")));
    QFile inside(data.path("Gruppen/fremd/notiz.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    QFile file(data.path("Gruppen/Datei"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link("/tmp", data.path("Gruppen/verweis")));
    const struct {
        const char *name;
        const char *standing;
    } cases[] = {
        {"tpx.EIN", "TPX.ein"}, {"Leer", "leer"},       {"FREMD", "fremd"},
        {"datei", "Datei"},     {"Verweis", "verweis"},
    };
    const test::FolderSnapshot before = test::folderSnapshot(data.root());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Gruppenanlage gruppe = gruppeAnlegen(data.folder(), c.name);
        EXPECT_EQ(gruppe.ausgang, Ausgang::Fehler);
        EXPECT_TRUE(gruppe.meldung.contains(data.path("Gruppen/") + c.standing))
            << gruppe.meldung.toStdString();
        EXPECT_EQ(test::folderSnapshot(data.root()), before);
    }
}

TEST_F(GruppeneinstellungenTest, aGroupIsBuiltUnderAHiddenNameAndALeftoverIsNeverListed)
{
    // A program killed while building leaves a hidden folder that no list
    // shows, never a group without settings.
    const QString leftover = data.path("Gruppen/.neu-1-Klasse 9");
    ASSERT_TRUE(QDir().mkpath(leftover));
    EXPECT_TRUE(gruppenLesen(data.folder()).isEmpty());
    const Gruppenanlage gruppe = gruppeAnlegen(data.folder(), "Klasse 9");
    ASSERT_TRUE(gruppe.ok()) << gruppe.meldung.toStdString();
    EXPECT_EQ(gruppenLesen(data.folder()), QStringList{"Klasse 9"});
    EXPECT_EQ(
        QDir(data.path("Gruppen")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({".neu-1-Klasse 9", "Klasse 9"}));
}

// A pupil who knows the teacher's process number makes the hidden folder a
// new group used to be built under, with a file of hers in it. The teacher's
// "Neue Gruppe" still works, and the pupil's folder is left as it is.
TEST_F(GruppeneinstellungenTest, aBuildFolderAPupilGuessedDoesNotStopANewGroup)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil and a teacher";
    ASSERT_TRUE(test::openParentOf(data.root()));
    ASSERT_TRUE(test::setMode(data.path("Gruppen"), 01777));
    const QString guessed = data.path(QStringLiteral("Gruppen/.neu-%1-Klasse 9").arg(::getpid()));
    {
        const test::AsUser pupil(test::kPupil, test::kPupilGroup);
        ASSERT_TRUE(pupil.ok());
        ASSERT_TRUE(QDir().mkdir(guessed));
        QFile mine(guessed + "/TPX.ein");
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    }
    Gruppenanlage gruppe{Ausgang::Fehler, {}, {}, {}};
    {
        const test::AsUser teacher(test::kTeacher, test::kClassGroup);
        ASSERT_TRUE(teacher.ok());
        gruppe = gruppeAnlegen(data.folder(), "Klasse 9");
    }
    ASSERT_EQ(gruppe.ausgang, Ausgang::Angelegt) << gruppe.meldung.toStdString();
    EXPECT_EQ(fileBytes(gruppe.ordner + "TPX.ein"), fileBytes(data.path("Gruppen/TPX.ein")));
    EXPECT_EQ(gruppenLesen(data.folder()), QStringList{"Klasse 9"});
    EXPECT_EQ(
        QDir(data.path("Gruppen")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({QFileInfo(guessed).fileName(), "Klasse 9"}));
    EXPECT_TRUE(QFileInfo::exists(guessed + "/TPX.ein"));
}

// Killed saves and group builds leave hidden files and folders. The user's
// own go when the folder is next listed, once they are a minute old; a
// newer one may be a save running in another session of the user's, and
// another user's is not the user's to remove.
TEST_F(GruppeneinstellungenTest, ownLeftoversOlderThanAMinuteGoWhenTheFolderIsListed)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to leave files as two users";
    ASSERT_TRUE(test::openParentOf(data.root()));
    ASSERT_TRUE(test::shareFolders(data.root(), QStringLiteral("Data/Texte")));
    ASSERT_TRUE(test::shareFolders(data.root(), QStringLiteral("Gruppen")));
    struct Case {
        const char *path; // below the data folder
        bool folder;
        uid_t owner;
        int age; // seconds
        bool removed;
    };
    const Case cases[] = {
        {"Data/Texte/.~Text_001.txt.4242-1", false, test::kTeacher, 120, true},
        {"Data/Texte/.~Text_002.txt.Ab3dE5gH7jK9", false, test::kTeacher, 120, true},
        {"Data/Texte/.~Text_003.txt.Zz0000000000", false, test::kTeacher, 5, false},
        {"Data/Texte/.~Text_004.txt.Yy0000000000", false, test::kPupil, 120, false},
        {"Data/Texte/.versteckt.txt", false, test::kTeacher, 120, false},
        {"Gruppen/.neu-4242-Klasse 7", true, test::kTeacher, 120, true},
        {"Gruppen/.neu-Ab3dE5gH7jK9-Klasse 8", true, test::kTeacher, 5, false},
        {"Gruppen/.neu-Zz0000000000-Klasse 9", true, test::kPupil, 120, false},
    };
    for (const Case &c : cases) {
        const QString path = data.path(QString::fromLatin1(c.path));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkdir(path));
            QFile settings(path + "/TPX.ein");
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.close();
            ASSERT_TRUE(test::setOwner(path + "/TPX.ein", c.owner, c.owner));
            ASSERT_TRUE(test::makeOlder(path + "/TPX.ein", c.age));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(test::setOwner(path, c.owner, c.owner));
        ASSERT_TRUE(test::makeOlder(path, c.age));
    }
    {
        const test::AsUser teacher(test::kTeacher, test::kClassGroup);
        ASSERT_TRUE(teacher.ok());
        (void)gruppenLesen(data.folder());
        (void)kontenLesen(data.path("Data/Texte"), QStringLiteral("*.txt"));
    }
    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo::exists(data.path(QString::fromLatin1(c.path))), !c.removed) << c.path;
}

TEST_F(GruppeneinstellungenTest, aNewGroupInASharedStickyFolderKeepsTheStickyBit)
{
    ASSERT_EQ(::chmod(QFile::encodeName(data.path("Gruppen")).constData(), 01777), 0);
    const mode_t oldMask = ::umask(022);
    const Gruppenanlage gruppe = gruppeAnlegen(data.folder(), "Klasse 4");
    ::umask(oldMask);
    ASSERT_EQ(gruppe.ausgang, Ausgang::Angelegt);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(gruppe.ordner).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 01777);
    ASSERT_EQ(::stat(QFile::encodeName(gruppe.ordner + "TPX.ein").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666);
}

// In the group layout (2770) a pupil of the group may put anything into
// a folder the teacher makes. A new group's folder, built under its hidden
// name, takes nothing of hers: the group holds its settings file alone,
// with the rights "Gruppen" grants, and no build folder is left.
TEST_F(GruppeneinstellungenTest, aPupilPutsNothingIntoANewGroupWhileItIsBuilt)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil";
    ASSERT_TRUE(test::groupLayout(data.root()));
    const QDir gruppen(data.path("Gruppen"));
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    int tries = 0;
    QStringList planted;
    // When the settings file is made in the folder being built.
    setOpenHook([&](const QString &) {
        for (const QString &bau : gruppen.entryList({".neu-*"}, all)) {
            const test::AsUser pupil(test::kPupil, test::kClassGroup);
            ++tries;
            for (const char *name : {"Anna._", "TPX.ein"})
                if (QFile::link("/nirgends", gruppen.filePath(bau + "/" + name)))
                    planted << name;
        }
    });
    const mode_t oldMask = ::umask(022);
    const Gruppenanlage gruppe = gruppeAnlegen(data.folder(), "Klasse 5");
    ::umask(oldMask);
    setOpenHook({});

    ASSERT_EQ(gruppe.ausgang, Ausgang::Angelegt) << gruppe.meldung.toStdString();
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(planted.isEmpty()) << planted.join(' ').toStdString();
    EXPECT_EQ(QDir(gruppe.ordner).entryList(all), QStringList{"TPX.ein"});
    EXPECT_EQ(gruppen.entryList(all), (QStringList{"Klasse 5", "TPX.ein"}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(gruppe.ordner).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 02770);
    ASSERT_EQ(::stat(QFile::encodeName(gruppe.ordner + "TPX.ein").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0660);
}

// A pupil's program that watches "Gruppen" tries, for a while, to put a
// link of hers into each new folder the moment it appears: as the group's
// settings file (which would stop the build) and as an account.
bool plantLinksInABuildFolder(int gruppen, const char *name, bool isFolder)
{
    if (!isFolder || std::strncmp(name, kBuildFolderMark, std::strlen(kBuildFolderMark)) != 0)
        return false;
    bool planted = false;
    for (int round = 0; round < 200 && !planted; ++round) {
        const int bau = ::openat(gruppen, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (bau >= 0) {
            planted = ::symlinkat("/nirgends", bau, "TPX.ein") == 0;
            planted = ::symlinkat("/nirgends", bau, "Anna._") == 0 || planted;
            ::close(bau);
        }
        const timespec pause{0, 100000};
        ::nanosleep(&pause, nullptr);
    }
    return planted;
}

TEST_F(GruppeneinstellungenTest, aPupilWatchingGruppenStopsNoNewGroupAndPutsNothingIntoOne)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil and a teacher";
    ASSERT_TRUE(test::groupLayout(data.root()));
    test::WatchingPupil pupil(data.path("Gruppen"), test::kPupil, test::kClassGroup,
                              plantLinksInABuildFolder);
    ASSERT_TRUE(pupil.ok());
    const QStringList failed = groupsMadeByTheTeacher(10);
    EXPECT_EQ(pupil.stop(), 0) << "a link of the pupil's went into a folder being built";
    EXPECT_TRUE(failed.isEmpty()) << failed.join('\n').toStdString();
    expectGroupsWithTheirSettingsAlone(10);
}

// In the group layout (2770) a pupil may remove an empty folder of the
// teacher's from "Gruppen". One who removes each new build folder the moment
// she can, again and again, stops no group: a build folder that is gone is
// built again under a new name, and then under the group's own.
TEST_F(GruppeneinstellungenTest, aPupilWhoRemovesEachNewBuildFolderStopsNoNewGroup)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil and a teacher";
    ASSERT_TRUE(test::groupLayout(data.root()));
    const QDir gruppen(data.path("Gruppen"));
    int removed = 0;
    // Before each of the teacher's file operations.
    setOperationHook([&](int) {
        const test::AsUser pupil(test::kPupil, test::kClassGroup);
        for (const QString &bau : gruppen.entryList({".neu-*"}, QDir::Dirs | QDir::Hidden))
            if (::rmdir(QFile::encodeName(gruppen.filePath(bau)).constData()) == 0)
                ++removed;
    });
    const QStringList failed = groupsMadeByTheTeacher(10);
    setOperationHook({});
    EXPECT_EQ(removed, 20) << "two build folders of each group";
    EXPECT_TRUE(failed.isEmpty()) << failed.join('\n').toStdString();
    expectGroupsWithTheirSettingsAlone(10);
}

// A pupil of the group layout swaps the teacher's build folder for a folder
// of hers (one renameat2 with RENAME_EXCHANGE: her settings file, a link out
// of the data folder), at any one of the build's file operations, the last
// before the folder gets its name among them. No group becomes her folder:
// each is the teacher's, with the template alone, and her folder is hers
// again where she put it; no build folder of the teacher's is left behind.
TEST_F(GruppeneinstellungenTest, aPupilWhoSwapsABuildFolderForHersNeverGetsAGroup)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil and a teacher";
    ASSERT_TRUE(test::groupLayout(data.root()));
    const QDir gruppen(data.path("Gruppen"));
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QByteArray vorlage = fileBytes(data.path("Gruppen/TPX.ein"));
    const test::AsUser teacher(test::kTeacher, test::kClassGroup);
    ASSERT_TRUE(teacher.ok());
    // The operations of one build, with no pupil.
    int start = fileOperations();
    ASSERT_TRUE(gruppeAnlegen(data.folder(), "Klasse 0").ok());
    const int operations = fileOperations() - start;
    ASSERT_GT(operations, 5);

    QStringList hers;
    QStringList swapped;
    for (int at = 1; at <= operations; ++at) {
        const QString name = QString("Klasse %1").arg(at);
        const QString spion = gruppen.filePath(QString(".spion-%1").arg(at));
        setOperationHook([&](int operation) {
            if (operation != start + at)
                return;
            const test::AsUser pupil(test::kPupil, test::kClassGroup);
            for (const QString &bau : gruppen.entryList({".neu-*"}, all)) {
                QFile settings(spion + "/TPX.ein");
                if (!QDir().mkdir(spion) || !settings.open(QIODevice::WriteOnly) ||
                    settings.write("PUPIL") != 5 || !QFile::link("/etc", spion + "/Spion._"))
                    return;
                settings.close();
                if (::renameat2(AT_FDCWD, QFile::encodeName(gruppen.filePath(bau)).constData(),
                                AT_FDCWD, QFile::encodeName(spion).constData(),
                                RENAME_EXCHANGE) == 0)
                    swapped << name;
            }
        });
        start = fileOperations();
        const Gruppenanlage gruppe = gruppeAnlegen(data.folder(), name);
        setOperationHook({});
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(gruppe.ausgang, Ausgang::Angelegt) << gruppe.meldung.toStdString();
        const QFileInfo made(gruppen.filePath(name));
        if (made.ownerId() != test::kTeacher || QFileInfo::exists(made.filePath() + "/Spion._"))
            hers << name;
        EXPECT_EQ(QDir(made.filePath()).entryList(all), QStringList{"TPX.ein"});
        EXPECT_EQ(fileBytes(made.filePath() + "/TPX.ein"), vorlage);
        if (QFileInfo::exists(spion)) {
            EXPECT_EQ(QFileInfo(spion).ownerId(), test::kPupil);
            EXPECT_EQ(fileBytes(spion + "/TPX.ein"), "PUPIL");
            EXPECT_TRUE(QFileInfo(spion + "/Spion._").isSymLink());
        }
    }
    EXPECT_GE(swapped.size(), 3) << "the pupil swapped too seldom to show anything";
    EXPECT_TRUE(hers.isEmpty()) << hers.join(", ").toStdString() << " of "
                                << swapped.join(", ").toStdString();
    // Her folders and the groups, nothing hidden of the teacher's.
    for (const QString &entry : gruppen.entryList(all)) {
        const QFileInfo info(gruppen.filePath(entry));
        if (entry.startsWith('.')) {
            EXPECT_EQ(info.ownerId(), test::kPupil) << entry.toStdString();
        }
    }
}

TEST_F(GruppeneinstellungenTest, refusedNamesAndAMissingTemplateCreateNoFolder)
{
    EXPECT_EQ(gruppeAnlegen(data.folder(), "").ausgang, Ausgang::Abgelehnt);
    EXPECT_EQ(gruppeAnlegen(data.folder(), "..").ausgang, Ausgang::Abgelehnt);
    EXPECT_EQ(gruppeAnlegen(data.folder(), "a/b").ausgang, Ausgang::Abgelehnt);
    ASSERT_TRUE(QFile::remove(data.path("Gruppen/TPX.ein")));
    const Gruppenanlage ohneVorlage = gruppeAnlegen(data.folder(), "Klasse 3");
    EXPECT_EQ(ohneVorlage.ausgang, Ausgang::Fehler);
    EXPECT_FALSE(ohneVorlage.meldung.isEmpty());
    EXPECT_TRUE(QDir(data.path("Gruppen")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(GruppeneinstellungenTest, releasesAreWrittenWithTheReserveFollowingRecordFive)
{
    const Gruppenanlage gruppe = gruppeAnlegen(data.folder(), "Klasse 1");
    ASSERT_TRUE(gruppe.ok());
    const Gruppeneinstellungen einstellungen(gruppe.ordner + "TPX.ein");
    ASSERT_TRUE(einstellungen.schreibeFreigaben({1, 0, 1, 2, 2}));
    EXPECT_EQ(einstellungen.freigaben(), (Freigaben{true, false, true, false, false}))
        << "a grayed 2 withholds on the title page";
    const std::vector<Satzwert> saetze = einstellungen.liesSaetze();
    EXPECT_EQ(saetze[3].integer(), 2);
    for (std::size_t i = 4; i < saetze.size(); ++i)
        EXPECT_EQ(saetze[i].integer(), 2) << i + 1;
    EXPECT_EQ(einstellungen.gruppeText(), "Text_001.txt");
}

TEST_F(GruppeneinstellungenTest, aGroupWithoutSettingsWithholdsAllAndCreatesNoFileOnReading)
{
    QDir().mkpath(data.path("Gruppen/Leer"));
    const QString path = data.folder().gruppeneinstellungen("Leer/").path();
    const Gruppeneinstellungen einstellungen(path);
    EXPECT_EQ(einstellungen.freigaben(), Freigaben{});
    EXPECT_EQ(einstellungen.gruppeText(), QString());
    EXPECT_FALSE(QFile::exists(path));
    // Saving the settings brings the file into being.
    ASSERT_TRUE(einstellungen.schreibeGruppeText("Mein Text.txt"));
    EXPECT_EQ(einstellungen.gruppeText(), "Mein Text.txt");
}

// The title page offers a folder of "Gruppen" as a group when it holds a
// regular file "TPX.ein" in any case; a folder that holds none, or only a
// link or a folder of that name, is no group.
TEST_F(GruppeneinstellungenTest, theGroupsOfferedAreTheFoldersThatHoldATemplate)
{
    const QString gruppen = data.path("Gruppen/");
    const auto datei = [](const QString &pfad) {
        QFile file(pfad);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    for (const char *name : {"Gross", "Klein", "Leer", "Link", "Ordner"})
        ASSERT_TRUE(QDir().mkdir(gruppen + name));
    ASSERT_TRUE(datei(gruppen + "Gross/TPX.ein"));
    ASSERT_TRUE(datei(gruppen + "Klein/tpx.ein"));
    ASSERT_TRUE(datei(gruppen + "Leer/Anna._"));
    ASSERT_TRUE(QFile::link(gruppen + "TPX.ein", gruppen + "Link/TPX.ein"));
    ASSERT_TRUE(QDir().mkdir(gruppen + "Ordner/TPX.ein"));
    EXPECT_EQ(gruppenLesen(data.folder()), (QStringList{"Gross", "Klein"}));
}

// A folder found without a template is not looked into again in the run;
// saving a group's settings into it in the settings mode makes it a group
// that the title page offers at once.
TEST_F(GruppeneinstellungenTest, aFolderWhoseSettingsTheTeacherSavesIsOfferedAtOnce)
{
    const QString leer = data.path("Gruppen/Leer");
    ASSERT_TRUE(QDir().mkdir(leer));
    ASSERT_TRUE(test::makeOlder(data.path("Gruppen"), 60));
    EXPECT_TRUE(gruppenLesen(data.folder()).isEmpty());
    const Gruppeneinstellungen einstellungen(data.folder().gruppeneinstellungen("Leer/"));
    ASSERT_TRUE(einstellungen.schreibeFreigaben({1, 1, 1, 1, 1}));
    EXPECT_EQ(gruppenLesen(data.folder()), QStringList{"Leer"});
}

TEST_F(GruppeneinstellungenTest, aTextNameTooLongIsRefusedAndTheOldOneKept)
{
    const Gruppenanlage gruppe = gruppeAnlegen(data.folder(), "Klasse 1");
    ASSERT_TRUE(gruppe.ok());
    const Gruppeneinstellungen einstellungen(gruppe.ordner + "TPX.ein");
    const WriteResult result = einstellungen.schreibeGruppeText(QString(123, 'x') + ".txt");
    EXPECT_EQ(result.error(), WriteError::TextTooLong);
    EXPECT_EQ(einstellungen.gruppeText(), "Text_001.txt");
    EXPECT_TRUE(einstellungen.schreibeGruppeText(QString(122, 'x') + ".txt"));
}

TEST_F(GruppeneinstellungenTest, aRecordFiveOtherThanOneWithholdsTheGame)
{
    const Gruppenanlage gruppe = gruppeAnlegen(data.folder(), "Klasse 1");
    ASSERT_TRUE(gruppe.ok());
    const Satzspeicher file(gruppe.ordner + "TPX.ein");
    ASSERT_TRUE(file.writeVariant(5, Satzwert::fromInteger(2), CreateMode::ExistingOnly));
    ASSERT_TRUE(file.writeVariant(2, Satzwert::fromLong(1), CreateMode::ExistingOnly));
    const Freigaben expected{true, true, true, true, false};
    EXPECT_EQ(Gruppeneinstellungen(file.path()).freigaben(), expected);
}

} // namespace
} // namespace tpx
