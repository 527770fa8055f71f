/*
 * Tests the data folder's path and name rules. PfadVorhanden and DataFolder's path builders match
 * names without regard to case and refuse any part that could leave the folder. checkName sorts
 * names into empty, allowed and refused, and a refused group or account name leaves the folder
 * tree exactly as it was. The write test is checked through the file seams (open hook, injected
 * faults, operation count): it writes one hidden file of its own, removes it, and still passes
 * when that removal fails. fremdeDateiText runs only as root, since it needs a file owned by
 * another user.
 */
#include "records/datafolder.h"
#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"
#include "support/tempdatafolder.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tpx {
namespace {

// Creates an empty file at `path`, making its parent folders first; the ASSERT inside a void
// helper returns only from the helper, so a failed open is reported while the calling test goes
// on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Gives everything after the last '/', the whole input when there is no slash, and an empty string
// when the path ends in a slash or is empty.
TEST(NameAusPfad, givesThePartAfterTheLastSlash)
{
    EXPECT_EQ(NameAusPfad(QStringLiteral("Gruppen/tpx.ein")), QStringLiteral("tpx.ein"));
    EXPECT_EQ(NameAusPfad(QStringLiteral("tpx.ein")), QStringLiteral("tpx.ein"));
    EXPECT_EQ(NameAusPfad(QStringLiteral("Gruppen/")), QString());
    EXPECT_EQ(NameAusPfad(QString()), QString());
    EXPECT_EQ(NameAusPfad(QStringLiteral("/a/b/c._")), QStringLiteral("c._"));
}

// Each test gets a fresh temporary folder; root() is a "daten/" folder inside it, ending in a
// slash so relative paths can be appended, and it exists only once a test creates something in it.
class DataFolderTest : public ::testing::Test {
  protected:
    QString root() const { return dir.path() + QStringLiteral("/daten/"); }
    QTemporaryDir dir;
};

// Case is ignored in every part, folders included ("gruppen/Tpx.Ein" finds "Gruppen/TPX.ein"), but
// only a visible plain file counts: a folder with a file's name, a dot file, a path ending in a
// slash and an empty path all give false.
TEST_F(DataFolderTest, pfadVorhandenFindsPlainFilesWithoutRegardToCase)
{
    touch(root() + "Gruppen/TPX.ein");
    touch(root() + "Data/Tastatur/Lektion1.bmp");
    touch(root() + "Data/Texte/.versteckt.txt");
    QDir().mkpath(root() + "Data/Texte/Ordner.txt");

    EXPECT_TRUE(PfadVorhanden(root() + "Gruppen/tpx.ein"));
    EXPECT_TRUE(PfadVorhanden(root() + "Gruppen/TPX.ein"));
    EXPECT_TRUE(PfadVorhanden(root() + "gruppen/Tpx.Ein"));
    EXPECT_TRUE(PfadVorhanden(root() + "DATA/tastatur/lektion1.BMP"));
    EXPECT_FALSE(PfadVorhanden(root() + "Data/Texte/Ordner.txt")); // a folder
    EXPECT_FALSE(PfadVorhanden(root() + "Data/Texte/.versteckt.txt"));
    EXPECT_FALSE(PfadVorhanden(root() + "Data/Texte/Text_001.txt"));
    EXPECT_FALSE(PfadVorhanden(root() + "Gruppen/"));
    EXPECT_FALSE(PfadVorhanden(QString()));
}

// Each builder gives a PathResult whose path takes the spelling already on disk when one matches
// without regard to case, and the given spelling otherwise ("Ben._" and "Neu" do not exist and
// come back as written). An account name gets "._" added when it lacks it, so "ANNA" finds
// "Anna._", and the group part is taken with or without its trailing slash.
TEST_F(DataFolderTest, pathsFindExistingNamesWithoutRegardToCase)
{
    touch(root() + "Gruppen/Klasse 1/Anna._");
    touch(root() + "Gruppen/Klasse 1/tpx.ein");
    // On a case-sensitive file system "Gruppen" and "gruppen" can both exist, so the template
    // lookup below has two candidates to choose from.
    touch(root() + "gruppen/TPX.ein"); // a second spelling of the folder on Linux
    const DataFolder folder(root());

    EXPECT_EQ(folder.kinderkonto("klasse 1/", "anna._").path(), root() + "Gruppen/Klasse 1/Anna._");
    EXPECT_EQ(folder.kinderkonto("Klasse 1", "ANNA").path(), root() + "Gruppen/Klasse 1/Anna._");
    EXPECT_EQ(folder.kinderkonto("Klasse 1/", "Ben").path(), root() + "Gruppen/Klasse 1/Ben._");
    EXPECT_EQ(folder.gruppeneinstellungen("Klasse 1/").path(), root() + "Gruppen/Klasse 1/tpx.ein");
    // The exact spelling wins over another one.
    EXPECT_EQ(folder.gruppenvorlage().path(), root() + "Gruppen/TPX.ein");
    EXPECT_EQ(folder.gruppenordner("Neu").path(), root() + "Gruppen/Neu");
    // A lesson number n gives "Data/Tastatur/Lektion<n>" with .txt for the plan and .bmp for the
    // picture; 7 and 30 show no padding is added.
    EXPECT_EQ(folder.lektionsplan(7).path(), root() + "Data/Tastatur/Lektion7.txt");
    EXPECT_EQ(folder.lektionsbild(30).path(), root() + "Data/Tastatur/Lektion30.bmp");
    EXPECT_EQ(folder.uebungstext("Text_001").path(), root() + "Data/Texte/Text_001.txt");
    EXPECT_EQ(folder.uebungstextDatei("Text_001.txt").path(), root() + "Data/Texte/Text_001.txt");
    EXPECT_EQ(folder.schreibprobe().path(), root() + "lzf75.tst");
}

// A group that is a dot part, holds a slash or backslash, or is empty gives a PathResult that is
// not ok and carries a message. The same holds for an account name that climbs out, is empty or is
// the bare "._", for a group settings file with an empty group, for lesson 0, and for a text name
// with "../".
TEST_F(DataFolderTest, partsThatCouldLeaveTheFolderAreRefused)
{
    const DataFolder folder(root());
    const QString bad[] = {"..", ".", "../Gruppen", "a/b", "a\\b", ""};
    for (const QString &name : bad) {
        const PathResult path = folder.kinderkonto(name, "Anna");
        EXPECT_FALSE(path.ok()) << name.toStdString();
        EXPECT_FALSE(path.message().isEmpty());
    }
    EXPECT_FALSE(folder.kinderkonto("Klasse 1", "../Anna").ok());
    EXPECT_FALSE(folder.kinderkonto("Klasse 1", "").ok());
    EXPECT_FALSE(folder.kinderkonto("Klasse 1", "._").ok());
    EXPECT_FALSE(folder.gruppeneinstellungen("").ok());
    EXPECT_FALSE(folder.lektionsplan(0).ok());
    EXPECT_FALSE(folder.uebungstextDatei("../../etc/passwd").ok());
}

// DataFolder::current() takes its root from lauf().Datenablage, and a root given without a
// trailing slash gets one added.
TEST_F(DataFolderTest, currentFolderComesFromTheRun)
{
    lauf().Datenablage = root();
    EXPECT_EQ(DataFolder::current().root(), root());
    EXPECT_EQ(DataFolder(dir.path()).root(), dir.path() + "/");
}

// The open hook records each name the write test opens. There must be exactly one, a hidden name
// starting ".~lzf75.tst.", so the test never writes the schreibprobe path itself, and the folder
// is empty afterwards, hidden entries included. When the folder is missing, the result is
// CannotWrite and the folder is not created.
TEST_F(DataFolderTest, writeTestWritesAFileOfItsOwnAndRemovesIt)
{
    QDir().mkpath(root());
    QStringList opened;
    setOpenHook([&](const QString &name) { opened << name; });
    const WriteResult written = schreibprobeSchreiben(DataFolder(root()));
    setOpenHook({});
    ASSERT_TRUE(written) << written.message().toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(".~lzf75.tst.")) << opened[0].toStdString();
    EXPECT_TRUE(QDir(root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // Without the folder the test fails instead of creating anything.
    const WriteResult missing = schreibprobeSchreiben(DataFolder(dir.path() + "/fehlt/"));
    EXPECT_EQ(missing.error(), WriteError::CannotWrite);
    EXPECT_FALSE(QFile::exists(dir.path() + "/fehlt"));
}

// A file written and closed has proven the right to write; a removal that
// fails after it (a share's server still busy with the file, a pupil who
// deleted it first) must not end the child's start. What stays behind goes
// as a leftover, with this user's older ones.
TEST_F(DataFolderTest, aWriteTestWhoseRemovalFailsStillPassesAndLeavesNoLeftoverForGood)
{
    QDir().mkpath(root());
    // The operation count of one undisturbed run locates the removal, its last operation, so the
    // faults below hit that removal and nothing before it.
    int operations = fileOperations();
    ASSERT_TRUE(schreibprobeSchreiben(DataFolder(root())));
    operations = fileOperations() - operations;
    const auto names = [this] {
        return QDir(root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    ASSERT_TRUE(names().isEmpty());

    // Each case gives the errno the removal fails with, how many removals fail (-1 for every one),
    // whether the probe vanishes as soon as it is opened, and what must remain: the probe itself,
    // and whether the hour-old leftover survives.
    struct Case {
        const char *name;
        int error;
        int removals; // removals that fail with `error`, -1 every one
        bool deletedByAPupil;
        bool probeLeft;
        bool oldLeftoverGone;
    };
    // In "busy a moment" one failed removal is followed by one that works, so the probe goes and
    // the old leftover stays. In "busy for every try", four failures leave the probe, and the old
    // leftover is removed.
    const Case cases[] = {
        {"the server busy a moment", EBUSY, 1, false, false, false},
        {"the server busy for every try", EBUSY, 4, false, true, true},
        {"the server answering nothing more", EBUSY, -1, false, true, false},
        {"another user deleted it first", 0, 0, true, false, false},
        {"the removal refused", EACCES, 1, false, true, true},
    };
    // Each case starts from a folder that holds only one leftover named like a probe, dated an
    // hour back.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &name : names())
            QFile::remove(root() + name);
        // A leftover of a start killed long ago.
        const QString old = root() + QStringLiteral(".~lzf75.tst.alt");
        touch(old);
        QFile oldFile(old);
        ASSERT_TRUE(oldFile.open(QIODevice::ReadWrite));
        ASSERT_TRUE(oldFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                        QFileDevice::FileModificationTime));
        oldFile.close();
        // The hook deletes the probe right after it is opened, as another user would; no fault is
        // injected, since removals is 0.
        if (c.deletedByAPupil)
            setOpenHook([this](const QString &name) { QFile::remove(root() + name); });
        // The removal is the test's last operation.
        if (c.removals != 0)
            injectFileFault(c.error, c.removals, operations - 1);
        const WriteResult written = schreibprobeSchreiben(DataFolder(root()));
        clearFileFault();
        setOpenHook({});
        // The write test passes in every case, whatever happened to the removal.
        EXPECT_TRUE(written) << written.message().toStdString();
        EXPECT_EQ(QFile::exists(old), !c.oldLeftoverGone);
        // Expected entries are the probe, if left, plus the old leftover, if kept; for "the
        // removal refused" that is 1 + 0 = 1, and for "answering nothing more" 1 + 1 = 2.
        EXPECT_EQ(names().size(), (c.probeLeft ? 1 : 0) + (c.oldLeftoverGone ? 0 : 1))
            << names().join(' ').toStdString();
    }
}

struct NameCase {
    const char16_t *name;
    NameCheck::Verdict verdict;
};

// Empty is given only for the empty string, and a message only with Refused. Device names CON,
// PRN, AUX, NUL, CONIN$, CONOUT$, and COM or LPT with 0 to 9 or a superscript one are refused in
// any case: alone, with an extension, or with blanks before the extension. Names that merely start
// with one ("COM10", "Conny", "CON x.txt") are allowed. Also refused are a trailing dot or blank,
// a leading dot, the characters listed, and characters outside code page 1252.
TEST(NameRule, refusesOnlyWhatCantBeAFileNameOrIsUnsafe)
{
    using V = NameCheck::Verdict;
    const NameCase cases[] = {
        {u"", V::Empty},
        {u"Klasse 1", V::Allowed},
        {u"Jörg-Ünal ß", V::Allowed},
        {u" Anna", V::Allowed},
        {u"a.b", V::Allowed},
        {u"€uro", V::Allowed},
        {u"   ", V::Refused},
        {u".", V::Refused},
        {u"..", V::Refused},
        {u"Anna.", V::Refused},
        {u"Anna ", V::Refused},
        {u"a/b", V::Refused},
        {u"a\\b", V::Refused},
        {u"a<b", V::Refused},
        {u"a>b", V::Refused},
        {u"a:b", V::Refused},
        {u"a\"b", V::Refused},
        {u"a|b", V::Refused},
        {u"a?b", V::Refused},
        {u"a*b", V::Refused},
        {u"a\tb", V::Refused},
        {u"a\nb", V::Refused},
        {u"a\u0142b", V::Refused},    // outside code page 1252
        {u"a\U0001F600", V::Refused}, // beyond the basic plane
        // Windows device names, in any case and with any extension.
        {u"CON", V::Refused},
        {u"con", V::Refused},
        {u"Prn", V::Refused},
        {u"aux.ein", V::Refused},
        {u"nul.txt", V::Refused},
        {u"NUL.tar.gz", V::Refused},
        {u"COM1", V::Refused},
        {u"com9._", V::Refused},
        {u"Lpt1", V::Refused},
        {u"LPT9.txt", V::Refused},
        {u"COM\u00B9", V::Refused},
        {u"COM0", V::Refused},
        {u"lpt0", V::Refused},
        {u"Com0.txt", V::Refused},
        {u"CONIN$", V::Refused},
        {u"conout$", V::Refused},
        {u"ConIn$.txt", V::Refused},
        {u"CONOUT$ .log", V::Refused},
        {u"CON .txt", V::Refused},
        {u"lpt5  .ein", V::Refused},
        {u"nul .tar.gz", V::Refused},
        {u"CONIN", V::Allowed},
        {u"CONOUT$x", V::Allowed},
        {u"COM10", V::Allowed},
        {u"CON x.txt", V::Allowed},
        {u"LPT", V::Allowed},
        {u"Conny", V::Allowed},
        {u"Console.txt", V::Allowed},
        {u"Null", V::Allowed},
        {u"Klasse CON", V::Allowed},
        // A leading dot hides the name from every list.
        {u".Anna", V::Refused},
        {u".3a", V::Refused},
        {u"..Anna", V::Refused},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        const NameCheck check = checkName(name);
        EXPECT_EQ(check.verdict, c.verdict) << name.toStdString();
        EXPECT_EQ(check.message.isEmpty(), c.verdict != V::Refused) << name.toStdString();
    }
    // The message of a name refused for a character names that character.
    EXPECT_TRUE(checkName(QString::fromUtf16(u"a\U0001F600"))
                    .message.contains(QString::fromUtf16(u"\U0001F600")));
    // fitsRecordFiles refuses the same character outside code page 1252 and accepts an ordinary
    // text file name.
    EXPECT_FALSE(fitsRecordFiles(QString::fromUtf16(u"a\u0142b")));
    EXPECT_TRUE(fitsRecordFiles(QStringLiteral("Text_001.txt")));
}

// Every name and its form, recursively: what a refused name must leave as it was.
QStringList tree(const QString &root)
{
    // Hidden and system entries are listed too, and the list is sorted, so two snapshots compare
    // equal whatever order the iterator gives.
    QStringList all;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all << it.next();
    all.sort();
    return all;
}

// Each name is tried both as a group and as an account in "Klasse 1"; each must be refused with a
// message, and the whole tree must be unchanged afterwards, so nothing is created along the way.
TEST(NameRule, aRefusedGroupOrAccountNameChangesNothingInTheDataFolder)
{
    test::TempDataFolder data({.example = true, .picturesDir = {}});
    ASSERT_TRUE(data.ok());
    const QStringList before = tree(data.root());
    for (const char *name : {"CON", "nul.txt", "Com3", "lpt1.ein", ".versteckt", "..", "a/b"}) {
        const QString n = QString::fromLatin1(name);
        const Gruppenanlage gruppe = gruppeAnlegen(data.folder(), n);
        EXPECT_EQ(gruppe.ausgang, Gruppenanlage::Ausgang::Abgelehnt) << name;
        EXPECT_FALSE(gruppe.meldung.isEmpty());
        const Kontoanlage konto =
            Kinderkonto::anlegen(data.folder(), QStringLiteral("Klasse 1"), n);
        EXPECT_EQ(konto.ausgang, Kontoanlage::Ausgang::Abgelehnt) << name;
        EXPECT_FALSE(konto.meldung.isEmpty());
    }
    EXPECT_EQ(tree(data.root()), before);
}

} // namespace
} // namespace tpx

namespace tpx {
namespace {

// fremdeDateiText gives a text only for a file owned by another user, in a folder with the sticky
// bit, after EPERM or EACCES. The text names the file and "Administrator".
TEST(StickyFolder, anotherUsersFileIsNamedWithItsOwnerAndWhoCanRemoveIt)
{
    // Only root can give a file to another user; root itself is never kept
    // from deleting by the sticky bit, so the text is asked for directly.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another user";
    test::TempDataFolder data;
    ASSERT_TRUE(data.ok());
    const QString gruppen = data.path("Gruppen");
    const QString fremd = gruppen + QStringLiteral("/Max._");
    touch(fremd);
    const QString eigen = gruppen + QStringLiteral("/Mia._");
    touch(eigen);
    ASSERT_EQ(::chown(QFile::encodeName(fremd).constData(), 65534, 65534), 0);

    // Mode 0777 lacks the sticky bit and gives no text; 01777 adds it.
    ASSERT_EQ(::chmod(QFile::encodeName(gruppen).constData(), 0777), 0);
    EXPECT_FALSE(fremdeDateiText(fremd, data.root(), EPERM)) << "no sticky bit";
    ASSERT_EQ(::chmod(QFile::encodeName(gruppen).constData(), 01777), 0);
    const std::optional<QString> text = fremdeDateiText(fremd, data.root(), EPERM);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(fremd)) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("Administrator"))) << text->toStdString();
    EXPECT_TRUE(fremdeDateiText(fremd, data.root(), EACCES));
    // Another errno gives no text, and neither does a file the test's own user owns.
    EXPECT_FALSE(fremdeDateiText(fremd, data.root(), EIO));
    EXPECT_FALSE(fremdeDateiText(eigen, data.root(), EPERM)) << "the teacher's own file";
}

} // namespace
} // namespace tpx
