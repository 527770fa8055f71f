/*
 * Tests deleting and renaming group folders under Gruppen in a temporary data folder. Snapshots of
 * the data folder and a folder beside it are compared, so any change beyond the expected one
 * fails. Groups are named with or without a trailing slash and found without regard to case. A
 * deletion is refused while the group holds a folder or a link to one. Links are removed but their
 * targets stay, and a missing write right is told apart from an outage. A rename refuses unusable
 * or taken names before it touches anything.
 */
#include "settings/groupfolders.h"

#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/safefiles.h"
#include "records/satzspeicher.h"
#include "support/foldersnapshot.h"
#include "support/seconduser.h"
#include "support/tempdatafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

using namespace tpx;
using Outcome = GroupChangeError;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // Both checks end only this helper on failure, but the test fails either way.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The example data folder ("Klasse 1" with Anna and Ben), a second group and
// a folder beside the data folder that no change may reach.
class GroupFolders : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.ok());
        ASSERT_TRUE(gruppeAnlegen(data.folder(), "Klasse 2").ok());
        // outside lies beside the data folder daten in the same temporary folder, so everything()
        // covers it and any deletion that strayed there would show.
        outside = QDir::cleanPath(data.root() + "../draussen");
        ASSERT_TRUE(QDir().mkpath(outside));
        writeFile(outside + "/wichtig.txt", "bleibt");
    }
    // The whole temporary folder: the data folder and what lies beside it.
    test::FolderSnapshot everything() const
    {
        return test::folderSnapshot(QDir::cleanPath(data.root() + ".."));
    }
    QString group(const QString &name) const { return data.path("Gruppen/" + name); }
    // Drops every entry whose relative path starts with prefix, which gives what the snapshot
    // should look like once that folder is gone.
    static test::FolderSnapshot without(test::FolderSnapshot snapshot, const QString &prefix)
    {
        std::erase_if(snapshot, [&](const auto &entry) { return entry.first.startsWith(prefix); });
        return snapshot;
    }

    test::TempDataFolder data{{.example = true, .picturesDir = {}}};
    QString outside;
};

TEST_F(GroupFolders, deletingRemovesEveryPlainFileDotFilesIncludedAndThenTheFolder)
{
    // A dot file and a file that is no account must be deleted like the accounts.
    writeFile(group("Klasse 1/.versteckt"), "x");
    writeFile(group("Klasse 1/notizen.txt"), "y");
    const test::FolderSnapshot before = everything();

    const GroupChange removed = gruppeEntfernen(data.folder(), "Klasse 1/");

    EXPECT_TRUE(removed.ok()) << removed.message().toStdString();
    EXPECT_EQ(everything(), without(before, "daten/Gruppen/Klasse 1"));
}

TEST_F(GroupFolders, aGroupFoundWithoutRegardToCaseAndAnEmptyFolderAreRemoved)
{
    ASSERT_TRUE(QDir().mkpath(group("Leer")));
    // leer finds Leer and KLASSE 2/ finds Klasse 2, so the lookup ignores case, and an empty group
    // folder is removed as well.
    EXPECT_TRUE(gruppeEntfernen(data.folder(), "leer").ok());
    EXPECT_TRUE(gruppeEntfernen(data.folder(), "KLASSE 2/").ok());
    EXPECT_EQ(QDir(data.path("Gruppen")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"Klasse 1"});
}

// What stands in the group folder besides the files.
enum class Inside { ChildsFolder, HiddenFolder, LinkToAFolderOutside };

class GroupWithAFolderInside : public GroupFolders, public ::testing::WithParamInterface<Inside> {};

TEST_P(GroupWithAFolderInside, refusesTheDeletionWithNothingDeleted)
{
    switch (GetParam()) {
    case Inside::ChildsFolder:
        ASSERT_TRUE(QDir().mkpath(group("Klasse 1/Anna")));
        break;
    case Inside::HiddenFolder:
        ASSERT_TRUE(QDir().mkpath(group("Klasse 1/.alt")));
        break;
    case Inside::LinkToAFolderOutside:
        // A link to a folder counts as a folder inside, even though its target lies outside the
        // group.
        ASSERT_TRUE(QFile::link(outside, group("Klasse 1/verweis")));
        break;
    }
    const test::FolderSnapshot before = everything();

    const GroupChange refused = gruppeEntfernen(data.folder(), "Klasse 1/");

    // The refusal is shown under the title Hinweis, and its message speaks of child accounts still
    // in the group.
    EXPECT_EQ(refused.error(), Outcome::HasSubfolder);
    EXPECT_EQ(groupChangeTitle(refused.error()), "Hinweis");
    EXPECT_TRUE(
        refused.message().startsWith("In der Gruppe 'Klasse 1' befinden sich noch Kinderkonten."))
        << refused.message().toStdString();
    EXPECT_EQ(everything(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupWithAFolderInside,
                         ::testing::Values(Inside::ChildsFolder, Inside::HiddenFolder,
                                           Inside::LinkToAFolderOutside));

// In the group layout (2770) a pupil may put an empty folder, or a link to
// a folder, into a group's folder. The deletion is refused as for any
// folder, but the teacher is told what stands there and whose it is, not
// to delete child accounts that are not there.
TEST_F(GroupFolders, aPupilsFolderOrLinkInAGroupIsNamedWithItsOwner)
{
    // Acting as another user needs root, so the test is skipped otherwise.
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil";
    // This gives the folders the group layout, so the pupil may write into the group's folder.
    ASSERT_TRUE(test::groupLayout(data.root()));
    const struct {
        const char *name;
        const char *kind;
        std::function<bool(const QString &)> plant; // run as the pupil
    } cases[] = {
        {"Leer", "ein Ordner", [](const QString &path) { return QDir().mkdir(path); }},
        {"verweis", "eine Verknüpfung auf einen Ordner",
         [this](const QString &path) { return QFile::link(outside, path); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = group("Klasse 1/") + c.name;
        {
            // The pupil identity lasts only for this block. The entry is made as the pupil, and
            // the deletion runs as the test's own user.
            const test::AsUser pupil(test::kPupil, test::kClassGroup);
            ASSERT_TRUE(pupil.ok());
            ASSERT_TRUE(c.plant(path));
        }
        const test::FolderSnapshot before = everything();

        const GroupChange refused = gruppeEntfernen(data.folder(), "Klasse 1");

        EXPECT_EQ(refused.error(), Outcome::HasSubfolder);
        // The message names the entry's path, its kind and its owner, and it does not speak of
        // child accounts.
        EXPECT_EQ(refused.message(),
                  QStringLiteral("Die Gruppe „Klasse 1“ wird nicht entfernt: In ihrem Ordner "
                                 "steht '%1', %2 des Benutzers \"nobody\" und kein Kinderkonto. "
                                 "Bitten Sie den Benutzer \"nobody\" oder eine Administratorin "
                                 "oder einen Administrator, es zu entfernen.")
                      .arg(path, QString::fromUtf8(c.kind)));
        EXPECT_EQ(everything(), before);
        // Removing the entry lets the next case start from a group with nothing planted. A link is
        // removed as a file, a folder with rmdir.
        ASSERT_TRUE(QFileInfo(path).isSymLink() ? QFile::remove(path) : QDir().rmdir(path));
    }
}

TEST_F(GroupFolders, linksAreRemovedNeverTheirTargets)
{
    writeFile(outside + "/konto._", "fremd");
    // A link to an outside file named like an account, a dangling link, and a group folder that is
    // itself a link to outside.
    ASSERT_TRUE(QFile::link(outside + "/konto._", group("Klasse 1/Clara._")));
    ASSERT_TRUE(QFile::link(outside + "/nirgends", group("Klasse 1/kaputt._")));
    ASSERT_TRUE(QFile::link(outside, group("Fremd")));
    const test::FolderSnapshot before = everything();

    EXPECT_TRUE(gruppeEntfernen(data.folder(), "Klasse 1").ok());
    EXPECT_TRUE(gruppeEntfernen(data.folder(), "Fremd").ok());

    EXPECT_EQ(everything(),
              without(without(before, "daten/Gruppen/Klasse 1"), "daten/Gruppen/Fremd"));
    // The link's target beside the data folder keeps its content.
    EXPECT_TRUE(QFileInfo::exists(outside + "/konto._"));
}

// Deleting takes the right to write the folder an entry is deleted from:
// the message names the file and the folder that lacks the right, for the
// group's settings file as for the group folder itself. A real outage is
// no missing right.
TEST_F(GroupFolders, aDeletionRefusedForAMissingRightNamesTheFileAndTheRight)
{
    // "Klasse 2" holds only its settings file. The operations before its
    // first deletion are those of a deletion refused for a folder inside;
    // the last operation of a whole deletion is the group folder's removal,
    // counted on a group made alike.
    ASSERT_TRUE(QDir().mkdir(group("Klasse 2/Unterordner")));
    int start = fileOperations();
    ASSERT_EQ(gruppeEntfernen(data.folder(), "Klasse 2").error(), Outcome::HasSubfolder);
    // The count of a deletion refused for a subfolder, used below as the point where the settings
    // file's deletion comes in a full deletion.
    const int vorDemLoeschen = fileOperations() - start;
    ASSERT_TRUE(QDir().rmdir(group("Klasse 2/Unterordner")));
    ASSERT_TRUE(gruppeAnlegen(data.folder(), "Klasse 3").ok());
    start = fileOperations();
    ASSERT_TRUE(gruppeEntfernen(data.folder(), "Klasse 3").ok());
    // A full deletion of a group holding only its settings file, so ganz - 1 is its last counted
    // operation: removing the group's folder.
    const int ganz = fileOperations() - start;
    // The settings file's bytes from the snapshot, kept so a case that deleted it can write it
    // again.
    const QByteArray einstellungen = test::folderSnapshot(group("Klasse 2"))["TPX.ein"];

    struct Schritt {
        int operation;
        QString meldung;
        QString ordner; // the folder that lacks the right
    };
    const Schritt schritte[] = {
        {vorDemLoeschen,
         "Die Datei „TPX.ein“ in der Gruppe „Klasse 2“ konnte nicht gelöscht werden. Die Gruppe "
         "bleibt bestehen.",
         group("Klasse 2")},
        {ganz - 1, "Der Ordner der Gruppe „Klasse 2“ konnte nicht entfernt werden.",
         data.path("Gruppen")},
    };
    for (const Schritt &schritt : schritte) {
        for (const int fehler : {EACCES, EPERM, EROFS, EIO}) {
            SCOPED_TRACE(::testing::Message() << schritt.operation << " " << fehler);
            // Only a case failing at the folder's removal had deleted the file, so it is written
            // again before the next case.
            if (!QFile::exists(group("Klasse 2/TPX.ein")))
                writeFile(group("Klasse 2/TPX.ein"), einstellungen.mid(5));
            // The fault strikes the counted operation of this step, with the error under test.
            injectFileFault(fehler, 1, schritt.operation);
            const GroupChange removed = gruppeEntfernen(data.folder(), "Klasse 2");
            clearFileFault();
            ASSERT_FALSE(removed.ok());
            // For EIO the message has no right text; for a missing right it names the folder that
            // lacks it.
            EXPECT_EQ(removed.message(),
                      schritt.meldung + (fehler == EIO
                                             ? QString()
                                             : " " + ordnerSchreibrechtText(schritt.ordner)));
            // The group's folder remains in every case.
            EXPECT_TRUE(QFileInfo(group("Klasse 2")).isDir());
        }
    }
}

TEST_F(GroupFolders, aGroupGoneMeanwhileIsReportedInGerman)
{
    // A group that is not there fails with a message that names it.
    const GroupChange gone = gruppeEntfernen(data.folder(), "Klasse 9");
    EXPECT_EQ(gone.error(), Outcome::Failed);
    EXPECT_TRUE(gone.message().contains("Klasse 9")) << gone.message().toStdString();

    const GroupChange renamed = gruppeUmbenennen(data.folder(), "Klasse 9/", "Klasse 10");
    EXPECT_EQ(renamed.error(), Outcome::Failed);
}

TEST_F(GroupFolders, aRefusedRenameChangesNothingAnywhere)
{
    struct Case {
        QString name;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"..", Outcome::Refused},        {"../x", Outcome::Refused},
        {"a/b", Outcome::Refused},       {"a\\b", Outcome::Refused},
        {"   ", Outcome::Refused},       {"Klasse ", Outcome::Refused},
        {"Klasse.", Outcome::Refused},   {"Kl\tasse", Outcome::Refused},
        {"", Outcome::Refused},          {"KLASSE 2", Outcome::Taken},
        {"klasse 2", Outcome::Taken},
    };
    const test::FolderSnapshot before = everything();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The check alone and the rename agree on each outcome, and neither changes any file.
        const GroupChange checked = umbenennenPruefen(data.folder(), "Klasse 1/", c.name);
        const GroupChange renamed = gruppeUmbenennen(data.folder(), "Klasse 1/", c.name);
        EXPECT_EQ(checked.error(), c.outcome);
        EXPECT_EQ(renamed.error(), c.outcome);
        EXPECT_FALSE(renamed.message().isEmpty());
        EXPECT_EQ(everything(), before);
    }
    // Only a group takes a name: the settings template beside the groups is
    // a file.
    EXPECT_TRUE(umbenennenPruefen(data.folder(), "Klasse 1/", "tpx.ein").ok());
}

TEST_F(GroupFolders, aRenameMovesTheFolderWithItsFilesAndMayChangeTheCaseOfItsOwnName)
{
    const test::FolderSnapshot before = everything();

    ASSERT_TRUE(gruppeUmbenennen(data.folder(), "Klasse 1/", "Hasen").ok());
    test::FolderSnapshot expected;
    for (const auto &[path, content] : before) {
        QString moved = path;
        // The expected snapshot is the old one, with the group's path prefix renamed.
        moved.replace("daten/Gruppen/Klasse 1", "daten/Gruppen/Hasen");
        expected[moved] = content;
    }
    EXPECT_EQ(everything(), expected);

    EXPECT_TRUE(gruppeUmbenennen(data.folder(), "Hasen/", "HASEN").ok());
    // Renaming a group to its own name succeeds and changes nothing.
    EXPECT_TRUE(gruppeUmbenennen(data.folder(), "HASEN/", "HASEN").ok()) << "its own name";
    EXPECT_EQ(QDir(data.path("Gruppen")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"HASEN", "Klasse 2"}));
}

} // namespace
