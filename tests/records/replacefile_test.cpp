#include "records/fileseams.h"
#include "records/replacefile.h"
#include "support/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace tpx {
namespace {

using test::putFile;

// A private file of the teacher's beside the data folder, and a pupil's
// text in a text folder of it.
struct SaveScene final {
    QTemporaryDir dir;
    QString outside = dir.filePath(QStringLiteral("Lehrkraft.txt"));
    QString texte = dir.filePath(QStringLiteral("Texte"));
    QString text = texte + QStringLiteral("/Diktat.txt");

    void lay()
    {
        ASSERT_TRUE(dir.isValid());
        putFile(outside, "gehoert der Lehrkraft");
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Texte")));
        putFile(text, "alter Text der Schuelerin");
    }
    QByteArray outsideContent() const
    {
        QFile file(outside);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A pupil who owns the group's text may swap it for a link to a file of the
// teacher's at any moment of the teacher's save. Whatever step of the save
// the swap meets, the linked file stays as it was, and no hidden file of
// the save is left in the folder.
TEST(ReplacingAFile, aLinkSwappedInAtAnyStepNeverLetsTheSaveWriteThroughIt)
{
    struct Case {
        ReplaceStep swapAt;
        bool renameRefused; // as by a share answering EBUSY
    };
    const Case cases[] = {
        {ReplaceStep::TargetOpened, false}, {ReplaceStep::TempCreated, false},
        {ReplaceStep::TempWritten, false},  {ReplaceStep::TempClosed, false},
        {ReplaceStep::TargetOpened, true},  {ReplaceStep::TempClosed, true},
        {ReplaceStep::InPlaceComing, true}, {ReplaceStep::InPlaceOpened, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "step " << int(c.swapAt) << ", rename refused " << c.renameRefused);
        SaveScene scene;
        ASSERT_NO_FATAL_FAILURE(scene.lay());
        const QString &outside = scene.outside;
        const QString &texte = scene.texte;
        const QString &text = scene.text;
        const QByteArray textName = QFile::encodeName(text);
        bool swapped = false;
        setReplaceStepHook([&](ReplaceStep step) {
            if (c.renameRefused && step == ReplaceStep::TempClosed)
                injectFileFault(EBUSY, 1);
            if (step != c.swapAt)
                return;
            swapped = ::rename(textName.constData(), (textName + ".alt").constData()) == 0 &&
                      ::symlink(QFile::encodeName(outside).constData(), textName.constData()) == 0;
        });
        Opened folder = openFolder(AnchoredPath{texte, {}});
        ASSERT_TRUE(folder.ok());
        const QByteArray neu("neuer Text der Lehrkraft");
        const Replaced replaced =
            replaceFileContent(folder.file, QStringLiteral("Diktat.txt"), neu);
        setReplaceStepHook({});
        clearFileFault();

        EXPECT_TRUE(swapped);
        EXPECT_EQ(scene.outsideContent(), QByteArray("gehoert der Lehrkraft"));
        const QStringList left = QDir(texte).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
        EXPECT_EQ(left,
                  (QStringList{QStringLiteral("Diktat.txt"), QStringLiteral("Diktat.txt.alt")}));
        // Where the save went on, the new text is in the data folder: the
        // name holds it (the link replaced) or the file opened before.
        if (replaced.ok()) {
            const QString holder = replaced.way == ReplacedBy::Rename ? text : text + ".alt";
            QFile file(holder);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), neu);
            EXPECT_EQ(QFileInfo(holder).isSymLink(), false);
        }
    }
}

// A pupil flips the text between her own file and a link to the teacher's
// file while the teacher's program saves, with the rename allowed and, as
// on a share that answers EBUSY, refused: no save ever reaches the file.
TEST(ReplacingAFile, aLinkFlippedInAndOutWhileThreeHundredSavesRunNeverLetsOneWriteThroughIt)
{
    SaveScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.lay());
    const QString &outside = scene.outside;
    const QString &texte = scene.texte;
    const QByteArray text = QFile::encodeName(scene.text);
    const QByteArray spare = QFile::encodeName(scene.dir.filePath(QStringLiteral("ersatz")));
    const QByteArray link = QFile::encodeName(scene.dir.filePath(QStringLiteral("verweis")));

    std::atomic<bool> done = false;
    std::thread pupil([&] {
        for (unsigned round = 0; !done; ++round) {
            // Each swap is one rename, as fast as a pupil's program can go.
            if (round % 2 == 0) {
                (void)::symlink(QFile::encodeName(outside).constData(), link.constData());
                (void)::rename(link.constData(), text.constData());
            } else {
                QFile file(QString::fromLocal8Bit(spare));
                if (file.open(QIODevice::WriteOnly))
                    file.write("Text der Schuelerin");
                file.close();
                (void)::rename(spare.constData(), text.constData());
            }
        }
    });
    Opened folder = openFolder(AnchoredPath{texte, {}});
    ASSERT_TRUE(folder.ok());
    int saved = 0;
    // On a loaded machine the pupil's thread may win every race of the
    // first three hundred; the saves go on until one found its moment.
    for (int i = 0; i < 300 || (saved == 0 && i < 3000); ++i) {
        if (i % 2 == 1)
            setReplaceStepHook([](ReplaceStep step) {
                if (step == ReplaceStep::TempClosed)
                    injectFileFault(EBUSY, 1);
            });
        saved += replaceFileContent(folder.file, QStringLiteral("Diktat.txt"),
                                    QByteArray("neuer Text der Lehrkraft ") + QByteArray::number(i))
                     .ok();
        setReplaceStepHook({});
        clearFileFault();
    }
    done = true;
    pupil.join();

    EXPECT_EQ(scene.outsideContent(), QByteArray("gehoert der Lehrkraft"));
    EXPECT_GT(saved, 0) << "the flips left the save no moment to work in";
    for (const QString &name : QDir(texte).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot))
        EXPECT_FALSE(isReplacementFile(name)) << qPrintable(name);
}

// What a killed save leaves behind is hidden, so no list of texts shows it.
// Where every hidden name the save tries is taken, the save still goes
// through, written in place; it is never told as an outage.
TEST(ReplacingAFile, everyHiddenNameTakenIsWrittenInPlace)
{
    SaveScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.lay());
    int tries = 0;
    setReplaceStepHook([&](ReplaceStep step) {
        if (step == ReplaceStep::TargetOpened) {
            const int before = fileOperations();
            injectFileFault(EEXIST, kHiddenNameTries);
            tries = -before;
        }
        if (step == ReplaceStep::InPlaceComing)
            tries += fileOperations();
    });
    Opened folder = openFolder(AnchoredPath{scene.texte, {}});
    ASSERT_TRUE(folder.ok());
    const Replaced replaced = replaceFileContent(folder.file, QStringLiteral("Diktat.txt"), "neu");
    setReplaceStepHook({});
    clearFileFault();

    ASSERT_TRUE(replaced.ok()) << replaced.error;
    EXPECT_EQ(replaced.way, ReplacedBy::InPlace);
    EXPECT_EQ(tries, kHiddenNameTries);
    QFile file(scene.text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("neu"));
    EXPECT_EQ(QDir(scene.texte).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Diktat.txt")});
}

// In a folder without the sticky bit (the 2770 group layout) a pupil's
// program may delete every new hidden file the moment it appears. Whatever
// step the hidden file goes at, the save tries a new name once and then
// writes in place: the text is saved, never told as deleted. Only a text
// whose own name is gone as well is deleted (ENOENT), and is not made again.
TEST(ReplacingAFile, aHiddenFileDeletedBeforeItsRenameIsTriedAgainAndThenWrittenInPlace)
{
    struct Case {
        const char *what;
        ReplaceStep deleteAt;
        int deletions; // of the hidden files, one per attempt; -1: every one
        bool textGoneToo;
        int error;
        ReplacedBy way;
        int attempts;
    };
    const Case cases[] = {
        {"once, still empty", ReplaceStep::TempCreated, 1, false, 0, ReplacedBy::Rename, 2},
        {"once, written", ReplaceStep::TempWritten, 1, false, 0, ReplacedBy::Rename, 2},
        {"once, closed", ReplaceStep::TempClosed, 1, false, 0, ReplacedBy::Rename, 2},
        {"every one, still empty", ReplaceStep::TempCreated, -1, false, 0, ReplacedBy::InPlace, 2},
        {"every one, closed", ReplaceStep::TempClosed, -1, false, 0, ReplacedBy::InPlace, 2},
        {"with the text itself", ReplaceStep::TempClosed, -1, true, ENOENT, ReplacedBy::Rename, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SaveScene scene;
        ASSERT_NO_FATAL_FAILURE(scene.lay());
        int attempts = 0;
        int left = c.deletions;
        setReplaceStepHook([&](ReplaceStep step) {
            attempts += step == ReplaceStep::TempCreated;
            if (step != c.deleteAt || left == 0)
                return;
            --left;
            for (const QString &name : QDir(scene.texte).entryList(QDir::Files | QDir::Hidden))
                if (name.startsWith(QLatin1Char('.'))) {
                    ASSERT_TRUE(QFile::remove(scene.texte + QLatin1Char('/') + name));
                }
            if (c.textGoneToo) {
                ASSERT_TRUE(QFile::remove(scene.text));
            }
        });
        Opened folder = openFolder(AnchoredPath{scene.texte, {}});
        ASSERT_TRUE(folder.ok());
        const Replaced replaced =
            replaceFileContent(folder.file, QStringLiteral("Diktat.txt"), "neuer Text");
        setReplaceStepHook({});

        EXPECT_EQ(replaced.error, c.error);
        EXPECT_EQ(replaced.way, c.way);
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(test::fileBytes(scene.text),
                  c.textGoneToo ? QByteArray("<missing>") : QByteArray("neuer Text"));
        EXPECT_EQ(QDir(scene.texte).entryList(QDir::Files | QDir::Hidden),
                  c.textGoneToo ? QStringList() : QStringList{QStringLiteral("Diktat.txt")});
    }
}

// In a folder without the sticky bit (2770) a pupil's program may rename a
// file of its own over each new hidden file of a save, or over the text
// right after the save's rename. Whatever step the swap meets, the pupil's
// file never stands under the text's name with the save told as done: a
// swap once is met by a second hidden file, a swap every time fails the
// save as such, and the file keeps the text it had (a swap before the
// rename) or the save says it holds another file now (after it).
TEST(ReplacingAFile, aFileSwappedInForTheHiddenFileIsNeverRenamedOverTheText)
{
    struct Case {
        const char *what;
        ReplaceStep swapAt;
        int swaps; // one per attempt; -1: every one
        int error;
        int attempts;
        QByteArray text; // what the text's name holds at the end
    };
    const QByteArray neu("neuer Text der Lehrkraft");
    const QByteArray alt("alter Text der Schuelerin");
    const QByteArray fremd("PUPIL WAS HERE");
    const Case cases[] = {
        {"once, still empty", ReplaceStep::TempCreated, 1, 0, 2, neu},
        {"once, written", ReplaceStep::TempWritten, 1, 0, 2, neu},
        {"once, closed", ReplaceStep::TempClosed, 1, 0, 2, neu},
        {"every one, still empty", ReplaceStep::TempCreated, -1, kSwappedBeforeRename, 2, alt},
        {"every one, closed", ReplaceStep::TempClosed, -1, kSwappedBeforeRename, 2, alt},
        {"the text once, after the rename", ReplaceStep::Renamed, 1, 0, 2, neu},
        {"the text every time, after the rename", ReplaceStep::Renamed, -1, kSwappedBeforeRename, 2,
         fremd},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SaveScene scene;
        ASSERT_NO_FATAL_FAILURE(scene.lay());
        const QString own = scene.dir.filePath(QStringLiteral("Texte/eigene"));
        int attempts = 0;
        int left = c.swaps;
        setReplaceStepHook([&](ReplaceStep step) {
            attempts += step == ReplaceStep::TempCreated;
            if (step != c.swapAt || left == 0)
                return;
            --left;
            putFile(own, fremd);
            QString target = scene.text;
            if (step != ReplaceStep::Renamed) {
                const QStringList hidden =
                    QDir(scene.texte)
                        .entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden);
                ASSERT_EQ(hidden.size(), 1);
                target = scene.texte + QLatin1Char('/') + hidden.front();
            }
            ASSERT_EQ(
                ::rename(QFile::encodeName(own).constData(), QFile::encodeName(target).constData()),
                0);
        });
        Opened folder = openFolder(AnchoredPath{scene.texte, {}});
        ASSERT_TRUE(folder.ok());
        const Replaced replaced =
            replaceFileContent(folder.file, QStringLiteral("Diktat.txt"), neu);
        setReplaceStepHook({});

        EXPECT_EQ(replaced.error, c.error);
        EXPECT_EQ(replaced.way, ReplacedBy::Rename) << "never written in place into a swapped file";
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(test::fileBytes(scene.text), c.text);
        EXPECT_EQ(QDir(scene.texte).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Diktat.txt")})
            << "nothing hidden is left";
    }
}

TEST(ReplacingAFile, aSaveKilledBeforeItsRenameLeavesTheFileWholeAndOnlyAHiddenFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.filePath(QStringLiteral("Diktat.txt"));
    putFile(text, "alter Text");
    EXPECT_EXIT(
        {
            setReplaceStepHook([](ReplaceStep step) {
                if (step == ReplaceStep::TempWritten)
                    ::_exit(9);
            });
            Opened folder = openFolder(AnchoredPath{dir.path(), {}});
            (void)replaceFileContent(folder.file, QStringLiteral("Diktat.txt"), "neu");
        },
        testing::ExitedWithCode(9), "");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("alter Text"));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 2);
    EXPECT_TRUE(isReplacementFile(left.first())) << left.first().toStdString();
    EXPECT_TRUE(left.first().startsWith(QLatin1Char('.')));
}

} // namespace
} // namespace tpx
