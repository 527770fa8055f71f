// On a classroom share every file-system call waits for the server, so the
// run keeps what it read of folders and files that do not change and finds
// names by the name first. None of it may hide a change: whatever another
// computer or a pupil does to a folder or file is seen at the next look,
// a link planted among them included, and an outage is told as an outage.
#include "records/datafolder.h"
#include "records/fileseams.h"
#include "records/grouplists.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"
#include "support/filebytes.h"
#include "support/tempdatafolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tpx {
namespace {

using test::putFile;

// Dates `path` an hour back, as the folders and files of a data folder made
// long before the lesson are.
void ageByAnHour(const QString &path)
{
    const timespec anHourAgo{::time(nullptr) - 3600, 0};
    const timespec times[2] = {anHourAgo, anHourAgo};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

int callsOf(const std::function<void()> &step)
{
    const int before = fileSystemCalls();
    step();
    return fileSystemCalls() - before;
}

QStringList namesOf(const std::optional<std::vector<FolderEntry>> &entries, EntryKind kind)
{
    QStringList names;
    if (entries) {
        for (const FolderEntry &entry : *entries) {
            if (entry.kind == kind)
                names << entry.name;
        }
    }
    names.sort();
    return names;
}

// A group folder of `accounts` account files, still for an hour, and a
// teacher's private file beside the data folder.
struct GroupScene {
    QTemporaryDir dir;
    QString root = dir.path() + QStringLiteral("/daten");
    QString group = root + QStringLiteral("/Gruppen/Klasse 1");
    QString privat = dir.path() + QStringLiteral("/privat._");

    explicit GroupScene(int accounts)
    {
        QDir().mkpath(group);
        for (int n = 1; n <= accounts; ++n)
            putFile(group + QStringLiteral("/Kind %1._").arg(n), "konto");
        putFile(privat, "geheim");
        ageByAnHour(group);
    }
    AnchoredPath folder() const
    {
        return AnchoredPath{root, {QStringLiteral("Gruppen"), QStringLiteral("Klasse 1")}};
    }
    QString at(const QString &name) const { return group + QLatin1Char('/') + name; }
};

// A list shown again and again is listed once while its folder is still, and
// afresh at every change of its entries, whoever made it.
TEST(KeptListing, aStillFolderIsListedOnceAndAfreshAtEveryChangeOfItsEntries)
{
    struct Change {
        const char *what;
        std::function<void(GroupScene &)> make;
        QStringList files; // the regular files listed afterwards
    };
    const QStringList three{"Kind 1._", "Kind 2._", "Kind 3._"};
    const std::vector<Change> changes{
        {"an account added on another computer",
         [](GroupScene &s) { putFile(s.at("Kind 4._"), "neu"); },
         {"Kind 1._", "Kind 2._", "Kind 3._", "Kind 4._"}},
        {"an account removed",
         [](GroupScene &s) { ASSERT_TRUE(QFile::remove(s.at("Kind 2._"))); },
         {"Kind 1._", "Kind 3._"}},
        {"an account renamed in another case",
         [](GroupScene &s) { ASSERT_TRUE(QFile::rename(s.at("Kind 2._"), s.at("KIND 2._"))); },
         {"KIND 2._", "Kind 1._", "Kind 3._"}},
        {"a link to the teacher's file planted",
         [](GroupScene &s) {
             ASSERT_EQ(::symlink(QFile::encodeName(s.privat).constData(),
                                 QFile::encodeName(s.at("Lehrer._")).constData()),
                       0);
         },
         three},
        {"a hard link to the teacher's file planted",
         [](GroupScene &s) {
             ASSERT_EQ(::link(QFile::encodeName(s.privat).constData(),
                              QFile::encodeName(s.at("Lehrer._")).constData()),
                       0);
         },
         three},
        {"an account swapped for a link by a rename",
         [](GroupScene &s) {
             ASSERT_EQ(::symlink(QFile::encodeName(s.privat).constData(),
                                 QFile::encodeName(s.at(".neu")).constData()),
                       0);
             ASSERT_EQ(::rename(QFile::encodeName(s.at(".neu")).constData(),
                                QFile::encodeName(s.at("Kind 3._")).constData()),
                       0);
         },
         {"Kind 1._", "Kind 2._"}},
        {"the group made anew under its name, dated back as well",
         [](GroupScene &s) {
             ASSERT_TRUE(QDir(s.group).removeRecursively());
             ASSERT_TRUE(QDir().mkpath(s.group));
             putFile(s.at("Neu._"), "neu");
             ageByAnHour(s.group);
         },
         {"Neu._"}},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        GroupScene scene(3);
        ASSERT_EQ(namesOf(listFolderKept(scene.folder()), EntryKind::File), three);
        // Kept: the folder is opened and looked at, its entries not.
        EXPECT_LT(callsOf([&] { (void)listFolderKept(scene.folder()); }),
                  callsOf([&] { (void)listFolder(scene.folder()); }));
        change.make(scene);
        EXPECT_EQ(namesOf(listFolderKept(scene.folder()), EntryKind::File), change.files);
        EXPECT_EQ(namesOf(listFolderKept(scene.folder()), EntryKind::File),
                  namesOf(listFolder(scene.folder()), EntryKind::File));
    }
}

// A folder changed a moment ago may change again within one step of its
// times: its listing is not kept.
TEST(KeptListing, aFolderChangedAMomentAgoIsListedEveryTime)
{
    GroupScene scene(3);
    putFile(scene.at("Kind 4._"), "neu");
    (void)listFolderKept(scene.folder());
    EXPECT_EQ(callsOf([&] { (void)listFolderKept(scene.folder()); }),
              callsOf([&] { (void)listFolder(scene.folder()); }) + 1);
}

// The title page's list of names costs the same in a group of one child and
// of a thousand, once listed; an outage is told, never the kept list
// instead, and the list is there again when the share comes back.
TEST(KeptListing, costsTheSameForAThousandAccountsAndTellsAnOutage)
{
    GroupScene one(1);
    GroupScene thousand(1000);
    ASSERT_EQ(kontenLesen(one.group).size(), 1);
    ASSERT_EQ(kontenLesen(thousand.group).size(), 1000);
    EXPECT_EQ(callsOf([&] { (void)kontenLesen(one.group); }),
              callsOf([&] { (void)kontenLesen(thousand.group); }));

    for (const int error : {EIO, ETIMEDOUT, ESTALE, EHOSTDOWN}) {
        SCOPED_TRACE(error);
        injectFileFault(error);
        int told = 0;
        EXPECT_TRUE(kontenLesen(thousand.group, QString(), &told).isEmpty());
        clearFileFault();
        EXPECT_EQ(told, error);
        EXPECT_EQ(failureOf(told), FileFailure::Unreachable);
        EXPECT_EQ(kontenLesen(thousand.group).size(), 1000);
    }
}

// A file the run read once (a lesson picture) is read again whenever it is
// another file or changed, and it is opened as every file: a link in its
// place is refused, an outage told.
TEST(KeptFile, aStillFileIsReadOnceAndAgainAtEveryChange)
{
    struct Change {
        const char *what;
        std::function<void(const QString &path, const QString &beside)> make;
        QByteArray bytes; // read afterwards
        int error;
    };
    const QByteArray picture(300000, 'a');
    const QByteArray other(300000, 'b');
    const std::vector<Change> changes{
        {"written in place with the same size and dated back",
         [&](const QString &path, const QString &) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_EQ(file.write(other), other.size());
             file.close();
             ageByAnHour(path);
         },
         other, 0},
        {"replaced by a rename",
         [&](const QString &path, const QString &) {
             putFile(path + QStringLiteral(".neu"), other);
             ageByAnHour(path + QStringLiteral(".neu"));
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(path + QStringLiteral(".neu"), path));
         },
         other, 0},
        {"a link to the teacher's file in its place",
         [](const QString &path, const QString &beside) {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_EQ(::symlink(QFile::encodeName(beside).constData(),
                                 QFile::encodeName(path).constData()),
                       0);
         },
         QByteArray(), ELOOP},
        {"a hard link to it made",
         [](const QString &path, const QString &beside) {
             ASSERT_TRUE(QFile::remove(beside));
             ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                              QFile::encodeName(beside).constData()),
                       0);
         },
         QByteArray(), ELOOP},
        {"removed", [](const QString &path, const QString &) { ASSERT_TRUE(QFile::remove(path)); },
         QByteArray(), ENOENT},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/daten");
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Data/Tastatur")));
        const QString path = root + QStringLiteral("/Data/Tastatur/Lektion1.bmp");
        const QString beside = dir.path() + QStringLiteral("/privat.bmp");
        putFile(path, picture);
        putFile(beside, "geheim");
        ageByAnHour(path);
        ASSERT_EQ(readDataFileKept(path, root).bytes, picture);
        const int kept = callsOf([&] { EXPECT_EQ(readDataFileKept(path, root).bytes, picture); });
        EXPECT_LT(kept, callsOf([&] { (void)readDataFile(path, root); }));
        change.make(path, beside);
        const FileContent after = readDataFileKept(path, root);
        EXPECT_EQ(after.error, change.error);
        EXPECT_EQ(after.bytes, change.bytes);
    }

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Lektion1.bmp");
    putFile(path, picture);
    ageByAnHour(path);
    ASSERT_TRUE(readDataFileKept(path, dir.path()).ok());
    injectFileFault(EIO);
    const FileContent away = readDataFileKept(path, dir.path());
    clearFileFault();
    EXPECT_EQ(away.failure(), FileFailure::Unreachable);
    EXPECT_TRUE(away.bytes.isEmpty());
    EXPECT_TRUE(outageOngoing());
    noteOutcome(0, true);
    EXPECT_EQ(readDataFileKept(path, dir.path()).bytes, picture);
}

// A name is looked at by itself first: finding a child's account costs the
// same in a group of a thousand as of one. The folder is listed only when
// the name is not there as written, to find it in another case.
TEST(FindingAName, costsTheSameInAGroupOfAThousandAndStillFindsAnotherCase)
{
    GroupScene one(1);
    GroupScene thousand(1000);
    const auto accountCalls = [](const GroupScene &scene, const QString &konto, QString &path) {
        return callsOf([&] {
            path = DataFolder(scene.root).kinderkonto(QStringLiteral("Klasse 1"), konto).path();
        });
    };
    QString inOne;
    QString inThousand;
    EXPECT_EQ(accountCalls(one, QStringLiteral("Kind 1"), inOne),
              accountCalls(thousand, QStringLiteral("Kind 1"), inThousand));
    EXPECT_EQ(inThousand, thousand.at(QStringLiteral("Kind 1._")));

    // Another computer renamed it in another case: found by the listing.
    ASSERT_TRUE(QFile::rename(thousand.at(QStringLiteral("Kind 7._")),
                              thousand.at(QStringLiteral("KIND 7._"))));
    EXPECT_EQ(DataFolder(thousand.root).kinderkonto(QStringLiteral("klasse 1"),
                                                    QStringLiteral("Kind 7")).path(),
              thousand.at(QStringLiteral("KIND 7._")));
    // A link under the exact name is found as it is, so that its open is
    // refused rather than a second spelling made beside it.
    ASSERT_EQ(::symlink(QFile::encodeName(thousand.privat).constData(),
                        QFile::encodeName(thousand.at(QStringLiteral("Lehrer._"))).constData()),
              0);
    const PathResult link =
        DataFolder(thousand.root).kinderkonto(QStringLiteral("Klasse 1"), QStringLiteral("Lehrer"));
    EXPECT_EQ(link.path(), thousand.at(QStringLiteral("Lehrer._")));
    const auto anchored = anchoredPath(link.path(), link.root());
    ASSERT_TRUE(anchored);
    EXPECT_EQ(openFile(*anchored, OpenFor::Write).error, ELOOP);
}

} // namespace
} // namespace tpx
