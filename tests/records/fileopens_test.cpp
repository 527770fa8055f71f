#include "records/fileopens.h"
#include "records/fileseams.h"
#include "support/filebytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace tpx {
namespace {

using test::putFile;

// On a classroom share other computers save files all the time (a save
// writes a temporary file and renames it over the old one), so a name read
// from the folder may be gone by the time it is looked at. That is no
// failure of the listing.
TEST(FolderListing, anEntryThatVanishesWhileTheFolderIsReadDoesNotFailTheListing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int i = 0; i < 50; ++i) {
        QFile file(dir.filePath(QStringLiteral("Konto%1._").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QByteArray churn = QFile::encodeName(dir.filePath(QStringLiteral("Konto.tmp")));

    std::atomic<bool> stop = false;
    std::thread otherComputer([&] {
        while (!stop) {
            QFile file(QString::fromLocal8Bit(churn));
            (void)file.open(QIODevice::WriteOnly);
            file.close();
            (void)file.remove();
        }
    });
    int failed = 0;
    int error = 0;
    for (int i = 0; i < 3000 && failed == 0; ++i) {
        const auto entries = listFolder(AnchoredPath{dir.path(), {}}, &error);
        if (!entries || entries->size() < 50)
            ++failed;
    }
    stop = true;
    otherComputer.join();
    EXPECT_EQ(failed, 0) << "errno " << error;
}

// A share's client may have no file numbers to give (a FUSE mount without
// them says "unknown" for every entry) or repeat one for files that have
// nothing in common: a number only picks the entries worth a look, and only
// a file's own link count makes it a second name. Otherwise a whole class
// is left out of the title page as links.
TEST(FolderListing, onlyAFilesOwnLinkCountMakesItASecondNameWhateverNumbersTheReadGives)
{
    struct Case {
        const char *name;
        std::function<ino_t(const QByteArray &, ino_t)> number;
        QStringList listedAsFiles;
    };
    const QStringList all = {QStringLiteral("Anna._"), QStringLiteral("Ben._"),
                             QStringLiteral("Cem._")};
    const QStringList withoutLinked = {QStringLiteral("Anna._"), QStringLiteral("Ben._")};
    const auto unknown = [](const QByteArray &, ino_t) { return ino_t(0xffffffffU); };
    const auto zero = [](const QByteArray &, ino_t) { return ino_t(0); };
    const auto oneForAll = [](const QByteArray &, ino_t) { return ino_t(4711); };
    const std::vector<Case> cases = {
        // Cem._ and Dora._ are one file with two names.
        {"the numbers the disk gives", {}, withoutLinked},
        // Without numbers the pair goes unseen here; opening it is refused.
        {"every number unknown", unknown, all},
        {"every number zero", zero, all},
        {"one number for every file", oneForAll, withoutLinked},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString &name :
             {QStringLiteral("Anna._"), QStringLiteral("Ben._"), QStringLiteral("Cem._")})
            putFile(dir.filePath(name), QByteArray(128, 'x'));
        ASSERT_EQ(::link(QFile::encodeName(dir.filePath(QStringLiteral("Cem._"))).constData(),
                         QFile::encodeName(dir.filePath(QStringLiteral("Dora._"))).constData()),
                  0);
        setEntryNumberHook(c.number);
        Opened folder = openFolder(AnchoredPath{dir.path(), {}});
        ASSERT_TRUE(folder.ok());
        const auto entries = listFolderIn(folder.file, nullptr, LinkLook::NamesOnly);
        setEntryNumberHook({});
        ASSERT_TRUE(entries);
        QStringList files;
        for (const FolderEntry &entry : *entries)
            if (entry.kind == EntryKind::File && entry.name != QLatin1String("Dora._"))
                files << entry.name;
        files.sort();
        EXPECT_EQ(files, c.listedAsFiles);
    }
}

// The run keeps the folders it walks to open, and every descriptor of one
// shares its read position; a share's client (smbnetfs) answers a read from
// a position moved back with no names at all. So a listing reads a
// descriptor of its own and leaves the shared position where it was.
TEST(FolderListing, aListingLeavesTheReadPositionOfTheKeptDescriptorAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int i = 0; i < 20; ++i)
        putFile(dir.filePath(QStringLiteral("Konto%1._").arg(i)), QByteArray(128, 'x'));
    Opened folder = openFolder(AnchoredPath{dir.path(), {}});
    ASSERT_TRUE(folder.ok());
    for (int round = 0; round < 2; ++round) {
        const auto entries = listFolderIn(folder.file, nullptr, LinkLook::NamesOnly);
        ASSERT_TRUE(entries);
        EXPECT_EQ(entries->size(), 20u);
        EXPECT_EQ(::lseek(folder.file.fd(), 0, SEEK_CUR), 0) << "round " << round;
    }
}

} // namespace
} // namespace tpx
