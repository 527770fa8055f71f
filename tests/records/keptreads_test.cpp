#include "records/fileopens.h"
#include "records/fileseams.h"
#include "support/filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace tpx {
namespace {

using test::putFile;

// The run keeps the folders it walked to open. Whatever another computer
// does to a kept folder's path meanwhile, the next walk reaches what the
// path names now, never through a link, and a data folder that is away is
// told as such and found again once it is back.
TEST(KeptFolders, aWalkReachesWhatThePathNamesNow)
{
    struct Case {
        const char *what;
        std::function<void(const QString &root, const QString &elsewhere)> change;
        QStringList listed; // of "Gruppen/Klasse 1" afterwards; empty: refused
        int error = 0;
    };
    const auto rename = [](const QString &from, const QString &to) {
        ASSERT_TRUE(QDir().rename(from, to)) << from.toStdString();
    };
    const Case cases[] = {
        {"nothing", [](const QString &, const QString &) {}, {"Anna._"}},
        {"the group renamed and a new one under its name",
         [&](const QString &root, const QString &) {
             rename(root + "/Gruppen/Klasse 1", root + "/Gruppen/Klasse 2");
             ASSERT_TRUE(QDir(root + "/Gruppen").mkdir("Klasse 1"));
             putFile(root + "/Gruppen/Klasse 1/Neu._", "");
         },
         {"Neu._"}},
        {"the group swapped for a link to a folder elsewhere",
         [&](const QString &root, const QString &elsewhere) {
             rename(root + "/Gruppen/Klasse 1", root + "/Gruppen/Klasse 2");
             ASSERT_TRUE(QFile::link(elsewhere, root + "/Gruppen/Klasse 1"));
         },
         {},
         ELOOP},
        {"the groups folder swapped for a link to a copy",
         [&](const QString &root, const QString &elsewhere) {
             ASSERT_TRUE(QDir(elsewhere).mkdir("Klasse 1"));
             putFile(elsewhere + "/Klasse 1/Fremd._", "");
             rename(root + "/Gruppen", root + "/Gruppen.alt");
             ASSERT_TRUE(QFile::link(elsewhere, root + "/Gruppen"));
         },
         {},
         ELOOP},
        {"the group removed",
         [&](const QString &root, const QString &) {
             ASSERT_TRUE(QDir(root + "/Gruppen/Klasse 1").removeRecursively());
         },
         {},
         ENOENT},
        {"the data folder away",
         [&](const QString &root, const QString &) { rename(root, root + ".weg"); },
         {},
         kDataFolderGone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString root = dir.filePath("daten");
        const QString elsewhere = dir.filePath("woanders");
        ASSERT_TRUE(QDir().mkpath(root + "/Gruppen/Klasse 1"));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        putFile(root + "/Gruppen/Klasse 1/Anna._", "");
        const AnchoredPath group{root, {"Gruppen", "Klasse 1"}};
        // Walked to twice, so that the second walk took the kept folder.
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(openFolder(group).ok());

        c.change(root, elsewhere);
        Opened folder = openFolder(group);
        ASSERT_EQ(folder.error, c.error);
        if (c.error != 0)
            continue;
        const auto entries = listFolderIn(folder.file);
        ASSERT_TRUE(entries);
        QStringList names;
        for (const FolderEntry &entry : *entries)
            names << entry.name;
        EXPECT_EQ(names, c.listed);
    }

    // Away and back: the folder is reached again.
    QTemporaryDir dir;
    const QString root = dir.filePath("daten");
    ASSERT_TRUE(QDir().mkpath(root + "/Gruppen/Klasse 1"));
    const AnchoredPath group{root, {"Gruppen", "Klasse 1"}};
    ASSERT_TRUE(openFolder(group).ok());
    ASSERT_TRUE(QDir().rename(root, root + ".weg"));
    EXPECT_EQ(openFolder(group).error, kDataFolderGone);
    ASSERT_TRUE(QDir().rename(root + ".weg", root));
    EXPECT_TRUE(openFolder(group).ok());

    // A data folder given as a link, which its walk follows: kept while the
    // link leads to it, left once the link leads elsewhere.
    const QString link = dir.filePath("ablage");
    const QString andere = dir.filePath("andere");
    ASSERT_TRUE(QDir().mkpath(andere + "/Andere"));
    ASSERT_TRUE(QFile::link(root, link));
    const auto namesIn = [](const AnchoredPath &path) {
        QStringList names;
        if (Opened folder = openFolder(path); folder.ok())
            for (const FolderEntry &entry :
                 listFolderIn(folder.file).value_or(std::vector<FolderEntry>{}))
                names << entry.name;
        return names;
    };
    const AnchoredPath ablage{link, {}};
    EXPECT_EQ(namesIn(ablage), QStringList{"Gruppen"});
    const int before = fileSystemCalls();
    EXPECT_EQ(namesIn(ablage), QStringList{"Gruppen"});
    const int keptCalls = fileSystemCalls() - before;
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(andere, link));
    const int walked = fileSystemCalls();
    EXPECT_EQ(namesIn(ablage), QStringList{"Andere"});
    EXPECT_LT(keptCalls, fileSystemCalls() - walked);
}

} // namespace
} // namespace tpx
