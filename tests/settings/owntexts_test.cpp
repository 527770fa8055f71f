// The own texts' files and rules: saves that replace a text whole or, where
// the folder forbids that, rewrite it in place; no link followed; new texts
// that never replace a text; deletions that keep what the program needs.
#include "platform/rtf.h"
#include "records/filelimits.h"
#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/safefiles.h"
#include "settings/owntexts.h"
#include "support/filebytes.h"
#include "support/foldersnapshot.h"
#include "support/seconduser.h"
#include "support/tempdatafolder.h"
#include "support/watchingpupil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tpx {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::putFile;

// Uses lstat, so a link's own mode is read, not its target's. The mask keeps the permission,
// setuid, setgid and sticky bits: 0100664 for a regular file gives 0664. It uses EXPECT because
// ASSERT can't be used in a function that returns a value.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 07777;
}

// An ASSERT in a void helper returns only from the helper: a failed chmod marks the test failed,
// but the caller goes on.
void setMode(const QString &path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A folder of texts with the sticky bit, open to everyone, as the prepared
// data folder has it.
class TextFolder : public ::testing::Test {
  protected:
    // The temporary folder gets 0755, and its Texte subfolder gets 01777: writable by everyone,
    // with the sticky bit.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setMode(dir.path(), 0755);
        ASSERT_TRUE(QDir().mkdir(folder()));
        setMode(folder(), 01777);
    }
    QString folder() const { return dir.filePath(u"Texte"_s); }
    QString file(const QString &name) const { return folder() + u'/' + name; }

    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(TextFolder, aSaveReplacesTheWholeFileKeepsItsRightsAndReadsBackExactly)
{
    // The texts hold characters that an RTF writer must escape or encode (umlauts, the euro sign,
    // braces, backslashes, a literal "\par"), tabs and CR LF pairs, an empty text and a trailing
    // line end. Each must come back from lesen unchanged.
    const QString texts[] = {
        u"Über Öl & Äpfel: süß, 5 €."_s,
        u"{Klammern} und \\Rückstriche\\ \\par"_s,
        u"Tab\tmitten\r\nzweite Zeile\r\n\r\nnach Leerzeile"_s,
        u""_s,
        u"Zeilenende am Schluss\r\n"_s,
    };
    const QString path = file(u"Probe.txt"_s);
    putFile(path, "{\\rtf1 alt}");
    setMode(path, 0664);
    for (const QString &text : texts) {
        // Every save replaces the file (Weg::Ersetzt), writes exactly the document's bytes and
        // keeps the mode set before the first save.
        const auto saved = textdatei::speichern(path, rtf::writeDocument(text));
        ASSERT_TRUE(saved) << saved.message().toStdString();
        EXPECT_EQ(saved.value(), textdatei::Weg::Ersetzt);
        EXPECT_EQ(test::fileBytes(path), rtf::writeDocument(text));
        EXPECT_EQ(modeOf(path), mode_t(0664));
        const auto read = textdatei::lesen(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read.value(), text);
    }
    // Listing hidden files as well shows that the save's temporary file was renamed or removed.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Probe.txt"_s})
        << "no temporary file is left behind";
}

TEST_F(TextFolder, inPlaceASaveRewritesTheSameFileAndCutsOffTheOldTail)
{
    const QString path = file(u"Probe.txt"_s);
    // The 5000-byte old content is much longer than the new document, so equal bytes afterwards
    // prove that the old tail was cut off.
    putFile(path, QByteArray(5000, 'x'));
    setMode(path, 0666);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);

    const QByteArray document = rtf::writeDocument(u"kurz"_s);
    const auto saved = textdatei::anOrtSpeichern(path, document);
    ASSERT_TRUE(saved) << saved.message().toStdString();
    EXPECT_EQ(saved.value(), textdatei::Weg::AnOrt);
    EXPECT_EQ(test::fileBytes(path), document);
    EXPECT_EQ(modeOf(path), mode_t(0666));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    // The same inode shows that the file was rewritten in place, not replaced by a new one.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// The prepared data folder has the sticky bit: a teacher can write a shipped
// text that the installation owns but can't rename over it. Run as root, the
// test saves as the user "nobody"; run as anyone else it is skipped.
TEST_F(TextFolder, underTheStickyBitAnotherUsersTextIsRewrittenInPlaceAndOwnTextsAreReplaced)
{
    // Needs root so it can switch the effective uid to 65534, which the test calls "nobody", and
    // back. The shipped text stays owned by root with mode 0666: nobody may write it but, under
    // the sticky bit, not rename over it, so it is saved in place. The own text belongs to nobody,
    // so it is replaced and keeps 0640.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to save as a second user";
    constexpr uid_t nobody = 65534;
    const QString shipped = file(u"Text_001.txt"_s);
    putFile(shipped, "{\\rtf1 von der Installation}");
    setMode(shipped, 0666);
    const QString own = file(u"Eigener.txt"_s);
    putFile(own, "{\\rtf1 eigener}");
    setMode(own, 0640);
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), nobody, nobody), 0);

    ASSERT_EQ(::seteuid(nobody), 0);
    const auto shippedSaved = textdatei::speichern(shipped, rtf::writeDocument(u"neu 1"_s));
    const auto ownSaved = textdatei::speichern(own, rtf::writeDocument(u"neu 2"_s));
    ASSERT_EQ(::seteuid(0), 0);

    ASSERT_TRUE(shippedSaved) << shippedSaved.message().toStdString();
    EXPECT_EQ(shippedSaved.value(), textdatei::Weg::AnOrt);
    EXPECT_EQ(test::fileBytes(shipped), rtf::writeDocument(u"neu 1"_s));
    ASSERT_TRUE(ownSaved) << ownSaved.message().toStdString();
    EXPECT_EQ(ownSaved.value(), textdatei::Weg::Ersetzt);
    EXPECT_EQ(test::fileBytes(own), rtf::writeDocument(u"neu 2"_s));
    EXPECT_EQ(modeOf(own), mode_t(0640));
    // Only the two texts remain, so neither save left a hidden file.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A pupil who reads the teacher's process number from `ps` can make the
// hidden names a save would take before the teacher saves. They are never
// the save's names, and none of them is touched.
TEST_F(TextFolder, fiveHundredHiddenNamesAPupilGuessedChangeNothingOfASave)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil and a teacher";
    // Each planted name is ".~Text_001.txt.<pid>-<n>" with this process's id, which is also the
    // process that saves, for n from 1 to 500. With the text itself that makes 501 entries.
    ASSERT_TRUE(test::setMode(dir.path(), 0755));
    const QString text = file(u"Text_001.txt"_s);
    putFile(text, "{\\rtf1 alt}");
    ASSERT_TRUE(test::setOwner(text, test::kTeacher, test::kClassGroup));
    {
        const test::AsUser pupil(test::kPupil, test::kPupilGroup);
        ASSERT_TRUE(pupil.ok());
        for (int n = 1; n <= 500; ++n)
            putFile(file(u".~Text_001.txt.%1-%2"_s.arg(::getpid()).arg(n)), QByteArray());
    }
    const QStringList planted = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(planted.size(), 501);

    const QByteArray document = rtf::writeDocument(u"neu"_s);
    // Declared outside the teacher's scope so that the result can be checked after her AsUser
    // ends.
    std::optional<TextResult<textdatei::Weg>> saved;
    {
        const test::AsUser teacher(test::kTeacher, test::kClassGroup);
        ASSERT_TRUE(teacher.ok());
        saved = textdatei::speichern(text, document);
    }
    // The save replaces the text, the folder lists exactly the same names as before, and every
    // planted hidden file is still empty, so none was used or changed.
    ASSERT_TRUE(*saved) << saved->message().toStdString();
    EXPECT_EQ(saved->value(), textdatei::Weg::Ersetzt);
    EXPECT_EQ(test::fileBytes(text), document);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), planted);
    for (const QString &name : planted)
        if (name.startsWith(u'.')) {
            ASSERT_EQ(QFileInfo(file(name)).size(), 0) << name.toStdString();
        }
}

TEST_F(TextFolder, aLinkIsNeitherReadNorWrittenNorCreatedThrough)
{
    // One link points to an existing file outside the folder, the other to a path that doesn't
    // exist. Reading, saving, saving in place and creating through them all fail; the outside file
    // keeps its bytes and the missing target is never made.
    const QString outside = dir.filePath(u"aussen.txt"_s);
    putFile(outside, "{\\rtf1 geheim}");
    const QString link = file(u"Link.txt"_s);
    ASSERT_TRUE(QFile::link(outside, link));
    const QString dangling = file(u"Neu.txt"_s);
    ASSERT_TRUE(QFile::link(dir.filePath(u"nirgends.txt"_s), dangling));

    EXPECT_FALSE(textdatei::lesen(link));
    const auto saved = textdatei::speichern(link, rtf::writeDocument(u"überschrieben"_s));
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.error(), TextFehler::Dateifehler);
    EXPECT_FALSE(textdatei::anOrtSpeichern(link, rtf::writeDocument(u"überschrieben"_s)));
    EXPECT_FALSE(textdatei::anlegen(dangling, rtf::writeDocument(u""_s)));

    EXPECT_EQ(test::fileBytes(outside), "{\\rtf1 geheim}");
    EXPECT_FALSE(QFile::exists(dir.filePath(u"nirgends.txt"_s)));
}

TEST_F(TextFolder, aTextThatIsGoneIsReportedAndNotMadeAgain)
{
    // Saving a text that no longer exists fails with Verschwunden and a message naming it. It does
    // not create the file again, and reading reports the same error.
    const QString path = file(u"Weg.txt"_s);
    const auto saved = textdatei::speichern(path, rtf::writeDocument(u"Text"_s));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), TextFehler::Verschwunden);
    EXPECT_EQ(saved.message(), u"Der Text „Weg.txt“ ist nicht mehr vorhanden. Vielleicht wurde "
                               u"er an einem anderen Computer gelöscht."_s);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(textdatei::lesen(path).error(), TextFehler::Verschwunden);
}

TEST_F(TextFolder, creatingNeverOpensAnExistingFileAndSharesTheNewOneLikeItsFolder)
{
    const QString existing = file(u"Da.txt"_s);
    putFile(existing, "{\\rtf1 bleibt}");
    // anlegen refuses an existing name and leaves its bytes as they were.
    EXPECT_FALSE(textdatei::anlegen(existing, rtf::writeDocument(u""_s)));
    EXPECT_EQ(test::fileBytes(existing), "{\\rtf1 bleibt}");

    const QString fresh = file(u"Neu.txt"_s);
    ASSERT_TRUE(textdatei::anlegen(fresh, rtf::writeDocument(u""_s)));
    EXPECT_EQ(test::fileBytes(fresh), rtf::writeDocument(u""_s));
    EXPECT_EQ(modeOf(fresh), mode_t(0666)) << "the folder grants everyone reading and writing";
}

// The editor's limit is the file's: a text whose document is the limit's
// size fits, one byte more does not.
TEST(TextGrenze, aTextFitsUpToTheSizeOfATextFileAsADocument)
{
    // Each 'a' is one byte in the document, so a text of the limit minus an empty document's size
    // fills the file exactly, and one more 'a' passes it. After chopping three, the ü takes four
    // bytes, giving (n - 3) + 4 = n + 1 bytes: one byte too many for the limit, but it fits a
    // limit one byte larger.
    QString text = QString(kTextFileLimit - rtf::writeDocument(u""_s).size(), u'a');
    EXPECT_TRUE(passtInTextdatei(text, kTextFileLimit));
    EXPECT_FALSE(passtInTextdatei(text + u'a', kTextFileLimit));
    text.chop(3);
    EXPECT_FALSE(passtInTextdatei(text + u'\u00fc', kTextFileLimit)) << "ü is written as \\'fc";
    EXPECT_TRUE(passtInTextdatei(text + u'\u00fc', kTextFileLimit + 1));
}

TEST(EditorEingabe, keepsWhatTheExerciseCanTypeAndEndsEveryLineWithOneLineFeed)
{
    struct Case {
        const char *what;
        QString in;
        QString out;
    };
    // Line ends of every kind, including U+2028 and U+2029, become one line feed. Characters
    // outside code page 1252 and control characters other than tab are dropped: "Ωmega → 😀 ok"
    // loses Ω, → and 😀 but keeps all three spaces, giving "mega   ok".
    const Case cases[] = {
        {"letters, umlauts, euro", u"Grüße 5 € ß"_s, u"Grüße 5 € ß"_s},
        {"braces and backslash", u"{a}\\b"_s, u"{a}\\b"_s},
        {"a tab", u"a\tb"_s, u"a\tb"_s},
        {"CR LF, CR and LF", u"a\r\nb\rc\nd"_s, u"a\nb\nc\nd"_s},
        {"line and paragraph separators", u"a\u2028b\u2029c"_s, u"a\nb\nc"_s},
        {"characters outside code page 1252", u"Ωmega → 😀 ok"_s, u"mega   ok"_s},
        {"control characters", u"a\u0007b\u0085c\u007Fd"_s, u"abcd"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(editorEingabe(c.in), c.out) << c.what;
}

TEST(FehlendeZeichen, namesEachCharacterOutsideTheCodePageOnceAndNoLineEnd)
{
    // Line ends, the tab and the BEL character are not reported. Each other character outside the
    // code page is named once, in the order first met, so the second π in " π≈3 Ω→ ok π" adds
    // nothing.
    EXPECT_EQ(fehlendeZeichen(u"Grüße\r\n5 €\u2028\ta\u0007"_s), QString());
    EXPECT_EQ(fehlendeZeichen(u" π≈3 Ω→ ok π"_s), u"π≈Ω→"_s);
    // π is shown as itself, and U+200B as its code point, with a space between them.
    EXPECT_EQ(zeichenWeggelassenMeldung(u"π\u200b"_s),
              u"Diese Zeichen wurden nicht eingefügt, weil sie sich in der Übung „Text tippen“ "
              u"nicht tippen lassen: π U+200B\nDer übrige Text wurde eingefügt."_s);
}

TEST(TextlaengeAnzeige, countsALineBreakAsTwoCharacters)
{
    // "Äpfel\nund\tBirnen" has 16 characters; its line break counts twice, giving 17. Two line
    // breaks give 4.
    EXPECT_EQ(textlaengeAnzeige(u""_s), u"Textlänge: 0 Zeichen"_s);
    EXPECT_EQ(textlaengeAnzeige(u"Äpfel\nund\tBirnen"_s), u"Textlänge: 17 Zeichen"_s);
    EXPECT_EQ(textlaengeAnzeige(u"\n\n"_s), u"Textlänge: 4 Zeichen"_s);
}

// The rules on a data folder with the six shipped texts and "Klasse 1".
class OwnTexts : public ::testing::Test {
  protected:
    // The data folder is the example one, with the six shipped texts and the group "Klasse 1", and
    // without a pictures folder.
    void SetUp() override { ASSERT_TRUE(data.ok()) << data.errors().join('\n').toStdString(); }
    QString text(const QString &name) const { return data.path(u"Data/Texte/"_s + name); }
    // Built anew on every call, so each check reads the settings file as it is on disk at that
    // moment.
    Gruppeneinstellungen settings() const
    {
        return Gruppeneinstellungen(data.folder().gruppeneinstellungen(u"Klasse 1"_s).path());
    }
    // A fresh page model for "Klasse 1/"; each test calls listeLesen before it uses the list.
    EigeneTexte texte() const { return EigeneTexte(data.folder(), u"Klasse 1/"_s); }
    test::FolderSnapshot everything() const { return test::folderSnapshot(data.root()); }

    test::TempDataFolder data{{.example = true, .picturesDir = {}}};
};

TEST_F(OwnTexts, theStoredNameSelectsOnlyTheEntryThatEqualsItExactly)
{
    struct Case {
        QString stored;
        int row;
    };
    const Case cases[] = {
        {u"Text_003.txt"_s, 2}, {u"text_003.txt"_s, -1}, {u""_s, -1}, {u"Weg.txt"_s, -1}};
    for (const Case &c : cases) {
        ASSERT_TRUE(settings().schreibeGruppeText(c.stored));
        EigeneTexte t = texte();
        t.listeLesen();
        ASSERT_EQ(t.liste().value(2), u"Text_003.txt"_s);
        EXPECT_EQ(t.gespeicherterEintrag(), c.row) << c.stored.toStdString();
        EXPECT_EQ(settings().gruppeText(), c.stored) << "reading changes nothing";
    }
}

// A pupil's hard link to a shipped text makes both names links, which the
// list leaves out; the list says which and why, and a text that is fine is
// never named.
TEST_F(OwnTexts, textsLeftOutAsLinksAreNamedWithTheReason)
{
    // Before the link the hint is empty. The pupil's hard link gives Text_002.txt and Mein.txt the
    // same file, so both are left out. The list is one shorter than before because only
    // Text_002.txt had been in it. The hint names both paths, Mein.txt first.
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil";
    ASSERT_TRUE(test::openParentOf(data.root()));
    ASSERT_TRUE(test::shareFolders(data.root(), QStringLiteral("Data/Texte")));
    ASSERT_TRUE(test::setMode(text(u"Text_002.txt"_s), 0666));
    EigeneTexte vorher = texte();
    vorher.listeLesen();
    EXPECT_TRUE(vorher.nichtAngezeigt().isEmpty());
    {
        const test::AsUser pupil(test::kPupil, test::kPupilGroup);
        ASSERT_TRUE(pupil.ok());
        ASSERT_EQ(::link(QFile::encodeName(text(u"Text_002.txt"_s)).constData(),
                         QFile::encodeName(text(u"Mein.txt"_s)).constData()),
                  0);
    }
    EigeneTexte t = texte();
    t.listeLesen();
    EXPECT_FALSE(t.liste().contains(u"Text_002.txt"_s));
    EXPECT_FALSE(t.liste().contains(u"Mein.txt"_s));
    EXPECT_EQ(t.liste().size(), vorher.liste().size() - 1);
    const QString &hinweis = t.nichtAngezeigt();
    EXPECT_TRUE(hinweis.startsWith(u"Die Dateien '"_s)) << hinweis.toStdString();
    EXPECT_TRUE(hinweis.contains(u"'"_s + text(u"Mein.txt"_s) + u"' und '"_s +
                                 text(u"Text_002.txt"_s) + u"' werden nicht angezeigt, weil"_s))
        << hinweis.toStdString();
}

// The editor shows what the text exercise types, which is not all a file
// may hold: a text merely selected keeps every byte, however it was written.
TEST_F(OwnTexts, selectingLoadsTheTextWithoutWritingItAndMakesItTheGroupsText)
{
    // A plain-text file of exactly the limit's size, included to show that even a full-size text
    // is selected without being rewritten.
    const QByteArray mebibyte = test::plainTextOfSize(kTextFileLimit);
    struct Case {
        QString name;
        QByteArray bytes;
        QString shown;
    };
    const Case cases[] = {
        {u"Fremd.txt"_s, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Fett\\par zwei}",
         u"Fett\nzwei"_s},
        {u"Omega.txt"_s, "{\\rtf1\\ansi\\uc1 Ohm: \\u937? und mehr}", u"Ohm: ? und mehr"_s},
        {u"Ohne.txt"_s, "{\\rtf1\\ansi\\uc0 Pi \\u960 gleich}", u"Pi gleich"_s},
        {u"Rein.txt"_s, "Reiner Text\r\nzweite Zeile", u"Reiner Text\nzweite Zeile"_s},
        {u"Mebibyte.txt"_s, mebibyte, QString()},
    };
    for (const Case &c : cases)
        putFile(text(c.name), c.bytes);
    // Snapshot of the texts folder only: the settings file, which each selection does write, lies
    // outside it.
    const test::FolderSnapshot before = test::folderSnapshot(data.path(u"Data/Texte"_s));
    EigeneTexte t = texte();
    t.listeLesen();
    for (const Case &c : cases) {
        const auto shown = t.auswaehlen(c.name);
        ASSERT_TRUE(shown) << shown.message().toStdString();
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(shown.value(), c.shown) << c.name.toStdString();
        }
        EXPECT_EQ(t.auswahl(), c.name);
        EXPECT_EQ(settings().gruppeText(), c.name);
    }
    EXPECT_EQ(test::folderSnapshot(data.path(u"Data/Texte"_s)), before);
}

// A file the program could not read again would take the text away from
// the group: a save never writes more than a text file may hold.
TEST_F(OwnTexts, aTextThatWouldPassTheLimitAsADocumentIsNotSavedAndStaysSelected)
{
    // A file of exactly the limit in plain 'a's is shown as that many characters. Saved one
    // character shorter, it still gains the RTF frame and would exceed the limit, which the
    // message reports as 1025 KB against 1024 KB. The file keeps its old bytes and the text stays
    // selected.
    QByteArray voll(kTextFileLimit, 'a');
    putFile(text(u"Voll.txt"_s), voll);
    EigeneTexte t = texte();
    t.listeLesen();
    const auto shown = t.auswaehlen(u"Voll.txt"_s);
    ASSERT_TRUE(shown) << shown.message().toStdString();
    const auto saved = t.speichern(shown.value().chopped(1));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), TextFehler::ZuGross);
    EXPECT_TRUE(saved.message().startsWith(u"Der Text „Voll.txt“ wurde nicht gespeichert: Als "
                                           u"Textdatei wäre er 1025 KB groß, erlaubt sind "
                                           u"höchstens 1024 KB."_s))
        << saved.message().toStdString();
    EXPECT_EQ(test::fileBytes(text(u"Voll.txt"_s)), voll);
    EXPECT_EQ(t.auswahl(), u"Voll.txt"_s) << "the teacher may shorten it";

    // The limit minus an empty document's size in characters gives a document of exactly the
    // limit, which is saved.
    const QString kuerzer = shown.value().left(kTextFileLimit - rtf::writeDocument(u""_s).size());
    ASSERT_TRUE(t.speichern(kuerzer));
    EXPECT_EQ(test::fileBytes(text(u"Voll.txt"_s)), rtf::writeDocument(kuerzer));
    EXPECT_EQ(test::fileBytes(text(u"Voll.txt"_s)).size(), kTextFileLimit);
}

// In the group layout (2770) any pupil of the group may delete the hidden
// file a save writes first. Deleted at once, every time, the edit is still
// saved and the text stays selected: it is never told as deleted.
TEST_F(OwnTexts, anEditIsSavedWhenEveryHiddenFileOfTheSaveIsDeletedAtOnce)
{
    const QString ordner = data.path(u"Data/Texte"_s);
    int deleted = 0;
    // Called at every step of a replacing save. At TempCreated it removes every hidden file in the
    // texts folder and counts each removal that succeeds.
    setReplaceStepHook([&](ReplaceStep step) {
        if (step != ReplaceStep::TempCreated)
            return;
        for (const QString &name : QDir(ordner).entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith(u'.'))
                deleted += QFile::remove(ordner + u'/' + name);
    });
    EigeneTexte t = texte();
    t.listeLesen();
    ASSERT_TRUE(t.auswaehlen(u"Text_003.txt"_s));
    const auto saved = t.speichern(u"Die neue Fassung"_s);
    // Cleared before any ASSERT can end the test, so no later test runs with this hook.
    setReplaceStepHook({});

    ASSERT_TRUE(saved) << saved.message().toStdString();
    // Two hidden files were removed, and still the save succeeded with the new bytes and the text
    // still selected.
    EXPECT_EQ(deleted, 2) << "a new name once, then in place";
    EXPECT_EQ(t.auswahl(), u"Text_003.txt"_s);
    EXPECT_EQ(test::fileBytes(text(u"Text_003.txt"_s)), rtf::writeDocument(u"Die neue Fassung"_s));
}

// The same with a pupil's program that watches the texts' folder and
// deletes every new hidden file the moment it appears, racing the teacher's
// saves as it really does: ten saves, none fails, none is lost.
TEST_F(OwnTexts, aPupilWatchingTheTextsFolderMakesNoSaveFail)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil and a teacher";
    // Sets up the group layout the comment above the test describes. The pupil's program removes
    // each new name starting with a dot; its callback returns true for each name it removed, and
    // stop() gives that count.
    ASSERT_TRUE(test::groupLayout(data.root()));
    test::WatchingPupil pupil(data.path(u"Data/Texte"_s), test::kPupil, test::kClassGroup,
                              [](int folder, const char *name, bool) {
                                  return name[0] == '.' && ::unlinkat(folder, name, 0) == 0;
                              });
    ASSERT_TRUE(pupil.ok());
    QStringList failed;
    {
        const test::AsUser teacher(test::kTeacher, test::kClassGroup);
        ASSERT_TRUE(teacher.ok());
        EigeneTexte t = texte();
        t.listeLesen();
        ASSERT_TRUE(t.auswaehlen(u"Text_003.txt"_s));
        // Failures are collected rather than asserted, so all ten saves run. A save reported as
        // done must also have left exactly its own document in the file.
        for (int i = 1; i <= 10; ++i) {
            const QString edit = u"Fassung %1"_s.arg(i);
            if (const auto saved = t.speichern(edit); !saved)
                failed << saved.message();
            else if (test::fileBytes(text(u"Text_003.txt"_s)) != rtf::writeDocument(edit))
                failed << u"%1 lost"_s.arg(edit);
        }
        EXPECT_EQ(t.auswahl(), u"Text_003.txt"_s);
    }
    const int deleted = pupil.stop();
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
    // A count of zero would mean the race never happened, leaving the test without force.
    EXPECT_GT(deleted, 0) << "the pupil's program never came in time";
}

// A pupil's program that puts a file of its own in the place of every new
// hidden file of a save (a rename over it, as any pupil of the group may in
// 2770): no save puts the pupil's file under the teacher's text, and none
// that did not save the teacher's text is told as done. The teacher learns
// what happened, and the text keeps what it had.
TEST_F(OwnTexts, aPupilSwappingEachHiddenFileForHerOwnNeverGetsHerFileSavedSilently)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil and a teacher";
    // For each new name starting with ".~" the pupil's program writes the 14 bytes "PUPIL WAS
    // HERE" to a file named "eigene" and renames it over that name.
    ASSERT_TRUE(test::groupLayout(data.root()));
    test::WatchingPupil pupil(data.path(u"Data/Texte"_s), test::kPupil, test::kClassGroup,
                              [](int folder, const char *name, bool) {
                                  if (std::strncmp(name, ".~", 2) != 0)
                                      return false;
                                  const int own =
                                      ::openat(folder, "eigene",
                                               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
                                  if (own < 0)
                                      return false;
                                  const bool written = ::write(own, "PUPIL WAS HERE", 14) == 14;
                                  ::close(own);
                                  return written && ::renameat(folder, "eigene", folder, name) == 0;
                              });
    ASSERT_TRUE(pupil.ok());
    QStringList silent;
    {
        const test::AsUser teacher(test::kTeacher, test::kClassGroup);
        ASSERT_TRUE(teacher.ok());
        EigeneTexte t = texte();
        t.listeLesen();
        ASSERT_TRUE(t.auswaehlen(u"Text_001.txt"_s));
        for (int i = 1; i <= 5; ++i) {
            const QByteArray before = test::fileBytes(text(u"Text_001.txt"_s));
            const QString edit = u"Fassung %1"_s.arg(i);
            const auto saved = t.speichern(edit);
            const QByteArray now = test::fileBytes(text(u"Text_001.txt"_s));
            struct stat owner {};
            ASSERT_EQ(::lstat(QFile::encodeName(text(u"Text_001.txt"_s)).constData(), &owner), 0);
            // A save reported as done must leave the teacher's edit in a file she owns. Anything
            // else is collected as a silent success.
            if (saved && (now != rtf::writeDocument(edit) || owner.st_uid != test::kTeacher))
                silent
                    << u"%1: %2, owner %3"_s.arg(edit, QString::fromLatin1(now)).arg(owner.st_uid);
            // A failed save must say Dateifehler and tell that another user interfered. The
            // teacher then restores the old bytes and selects the text again so that the next save
            // starts from them.
            if (!saved) {
                EXPECT_EQ(saved.error(), TextFehler::Dateifehler);
                EXPECT_TRUE(saved.message().startsWith(
                    u"Der Text „Text_001.txt“ wurde nicht gespeichert: Während des Speicherns hat "
                    u"ein anderer Benutzer"_s))
                    << saved.message().toStdString();
                // Swapped before the rename, the file keeps its text; swapped
                // between the look and the rename, it is hers, as told.
                EXPECT_TRUE(now == before || now == "PUPIL WAS HERE") << now.toStdString();
                // The teacher puts her text back, and saves on.
                ASSERT_TRUE(QFile::remove(text(u"Text_001.txt"_s)));
                test::putFile(text(u"Text_001.txt"_s), before);
                ASSERT_TRUE(t.auswaehlen(u"Text_001.txt"_s));
            }
        }
    }
    // The count of swaps made by the pupil's program must be above zero, or the race never came
    // and the test proved nothing.
    const int swapped = pupil.stop();
    EXPECT_TRUE(silent.isEmpty()) << silent.join(u'\n').toStdString();
    EXPECT_GT(swapped, 0) << "the pupil's program never came in time";
    // The pupil's program may still put her file under a hidden name after
    // its save has gone: that one is hers. None of the teacher's is left.
    for (const QFileInfo &entry :
         QDir(data.path(u"Data/Texte"_s)).entryInfoList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(entry.fileName().startsWith(u".~"_s) && entry.ownerId() == test::kTeacher)
            << entry.fileName().toStdString();
}

TEST_F(OwnTexts, aSelectionThatFailsSelectsNothingAndLeavesTheRecord)
{
    // The stored text is Text_001.txt. Selecting Text_002.txt after it was removed fails with
    // Verschwunden, selects nothing, reads the list again and leaves the stored record alone.
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_001.txt"_s));
    EigeneTexte gone = texte();
    gone.listeLesen();
    ASSERT_TRUE(QFile::remove(text(u"Text_002.txt"_s)));
    const auto missing = gone.auswaehlen(u"Text_002.txt"_s);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), TextFehler::Verschwunden);
    EXPECT_TRUE(gone.auswahl().isEmpty());
    EXPECT_FALSE(gone.liste().contains(u"Text_002.txt"_s)) << "the list is read anew";
    EXPECT_FALSE(QFile::exists(text(u"Text_002.txt"_s)));
    EXPECT_EQ(settings().gruppeText(), u"Text_001.txt"_s);

    // A folder where the group's settings file should be can't be written,
    // not even by root.
    const QString settingsPath = settings().path();
    ASSERT_TRUE(QFile::remove(settingsPath));
    // A folder in place of the settings file makes recording the choice fail with Dateifehler, and
    // nothing is selected. speichern then succeeds without writing, and Text_003.txt keeps its
    // bytes.
    ASSERT_TRUE(QDir().mkdir(settingsPath));
    EigeneTexte blocked = texte();
    blocked.listeLesen();
    const auto unwritable = blocked.auswaehlen(u"Text_003.txt"_s);
    ASSERT_FALSE(unwritable);
    EXPECT_EQ(unwritable.error(), TextFehler::Dateifehler);
    EXPECT_TRUE(unwritable.message().startsWith(u"„Text_003.txt“ kann nicht der Text der Gruppe "
                                                u"werden."_s));
    EXPECT_TRUE(blocked.auswahl().isEmpty());
    const QByteArray text3 = test::fileBytes(text(u"Text_003.txt"_s));
    EXPECT_TRUE(blocked.speichern(u"landet nirgends"_s)) << "without a selection nothing is saved";
    EXPECT_EQ(test::fileBytes(text(u"Text_003.txt"_s)), text3);
}

TEST_F(OwnTexts, aNewTextIsAnEmptyDocumentAndAnExistingOrHostileNameChangesNothing)
{
    EigeneTexte t = texte();
    t.listeLesen();
    ASSERT_TRUE(t.auswaehlen(u"Text_002.txt"_s));
    const QByteArray before = test::fileBytes(text(u"Text_002.txt"_s));

    struct Case {
        QString name;
        TextFehler fehler;
    };
    // Taken names match existing texts in any case, with .txt appended. Refused names include path
    // parts, a trailing or leading dot, "con", blanks, a character outside the code page, and a
    // colon. Each refusal must leave the current selection and the whole data folder as they were.
    const Case refused[] = {
        {u"Text_004"_s, TextFehler::NameVorhanden},
        {u"TEXT_004"_s, TextFehler::NameVorhanden},
        {u"text_001"_s, TextFehler::NameVorhanden},
        {u"../Gruppen/TPX"_s, TextFehler::NameAbgelehnt},
        {u"a/b"_s, TextFehler::NameAbgelehnt},
        {u"Test."_s, TextFehler::NameAbgelehnt},
        {u".versteckt"_s, TextFehler::NameAbgelehnt},
        {u"con"_s, TextFehler::NameAbgelehnt},
        {u"   "_s, TextFehler::NameAbgelehnt},
        {u"Ω"_s, TextFehler::NameAbgelehnt},
        {u"a:b"_s, TextFehler::NameAbgelehnt},
    };
    const test::FolderSnapshot snapshot = everything();
    for (const Case &c : refused) {
        const auto made = t.neuerText(c.name);
        ASSERT_FALSE(made) << c.name.toStdString();
        EXPECT_EQ(made.error(), c.fehler) << c.name.toStdString();
        EXPECT_FALSE(made.message().isEmpty());
        EXPECT_EQ(t.auswahl(), u"Text_002.txt"_s) << "the selection stays";
    }
    EXPECT_EQ(everything(), snapshot);

    // "Diktat" becomes "Diktat.txt", holding an empty document, and joins the list. The selected
    // text is left as it was.
    const auto made = t.neuerText(u"Diktat"_s);
    ASSERT_TRUE(made) << made.message().toStdString();
    EXPECT_EQ(made.value(), u"Diktat.txt"_s);
    EXPECT_TRUE(t.liste().contains(u"Diktat.txt"_s));
    EXPECT_EQ(test::fileBytes(text(u"Diktat.txt"_s)), rtf::writeDocument(u""_s));
    EXPECT_EQ(test::fileBytes(text(u"Text_002.txt"_s)), before);
}

TEST_F(OwnTexts, deletingKeepsTheLastTextAndTheMarkerAndTakesATextWithItsCompanion)
{
    EigeneTexte t = texte();
    t.listeLesen();
    ASSERT_TRUE(t.auswaehlen(u"Text_001.txt"_s));
    // Text_001.txt is the marker (istTextmarke) and can't be deleted; it stays on disk.
    const auto marker = t.loeschen();
    ASSERT_FALSE(marker);
    EXPECT_EQ(marker.error(), TextFehler::Ordnermarke);
    EXPECT_EQ(marker.message(), u"„Text_001.txt“ wird zum Starten von Tippomatix gebraucht und "
                                u"kann nicht gelöscht werden."_s);
    EXPECT_TRUE(QFile::exists(text(u"Text_001.txt"_s)));

    // Deleting Text_005.txt also removes Text_005.tx1, its companion, but not another text's
    // companion, and it clears the selection.
    putFile(text(u"Text_005.tx1"_s), "Begleiter");
    putFile(text(u"Text_004.tx1"_s), "bleibt");
    ASSERT_TRUE(t.auswaehlen(u"Text_005.txt"_s));
    ASSERT_TRUE(t.loeschen());
    EXPECT_FALSE(QFile::exists(text(u"Text_005.txt"_s)));
    EXPECT_FALSE(QFile::exists(text(u"Text_005.tx1"_s)));
    EXPECT_TRUE(QFile::exists(text(u"Text_004.tx1"_s)));
    EXPECT_FALSE(t.liste().contains(u"Text_005.txt"_s));
    EXPECT_TRUE(t.auswahl().isEmpty());

    // Once every other text is removed, deleting Text_001.txt fails with LetzterText, not
    // Ordnermarke: the last-text rule is the one reported.
    for (const QString &name : QDir(data.path(u"Data/Texte"_s)).entryList({u"*.txt"_s})) {
        if (name != u"Text_001.txt"_s) {
            ASSERT_TRUE(QFile::remove(text(name)));
        }
    }
    t.listeLesen();
    ASSERT_TRUE(t.auswaehlen(u"Text_001.txt"_s));
    const auto last = t.loeschen();
    ASSERT_FALSE(last);
    EXPECT_EQ(last.error(), TextFehler::LetzterText);
    EXPECT_EQ(last.message(), u"Es muss mindestens ein Text in der Liste der eigenen Texte "
                              u"enthalten sein. Der aktuelle Text kann daher nicht gelöscht "
                              u"werden."_s);
    EXPECT_TRUE(QFile::exists(text(u"Text_001.txt"_s)));
}

// The page opens its folders and the group's settings file by the names as
// the installation writes them; one renamed in another case on another
// computer is found all the same, and never made again beside it.
TEST_F(OwnTexts, aFolderOrSettingsFileRenamedInAnotherCaseIsFoundAndNeverMadeAgain)
{
    // Each case gets a fresh data folder with Text_003.txt stored, and renames one item to another
    // case. The list still finds all six texts and the stored row. Selecting the stored text again
    // writes nothing.
    struct Case {
        const char *what;
        QString from;
        QString to;
    };
    const Case cases[] = {
        {"the group's settings file", u"Gruppen/Klasse 1/TPX.ein"_s, u"Gruppen/Klasse 1/tpx.ein"_s},
        {"the group's folder", u"Gruppen/Klasse 1"_s, u"Gruppen/KLASSE 1"_s},
        {"the texts' folder", u"Data/Texte"_s, u"Data/texte"_s},
        {"the data folder's own folder", u"Data"_s, u"data"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDataFolder other{{.example = true, .picturesDir = {}}};
        ASSERT_TRUE(other.ok());
        const DataFolder ordner = other.folder();
        const auto gruppenText = [&] {
            return Gruppeneinstellungen(ordner.gruppeneinstellungen(u"Klasse 1"_s).path())
                .gruppeText();
        };
        ASSERT_TRUE(Gruppeneinstellungen(ordner.gruppeneinstellungen(u"Klasse 1"_s).path())
                        .schreibeGruppeText(u"Text_003.txt"_s));
        ASSERT_TRUE(QDir(other.root()).rename(c.from, c.to));
        const test::FolderSnapshot renamed = test::folderSnapshot(other.root());

        EigeneTexte t(ordner, u"Klasse 1/"_s);
        t.listeLesen();
        ASSERT_EQ(t.liste().size(), 6);
        EXPECT_EQ(t.gespeicherterEintrag(), 2);
        ASSERT_TRUE(t.auswaehlen(u"Text_003.txt"_s));
        EXPECT_EQ(test::folderSnapshot(other.root()), renamed) << "nothing written";

        // Selecting another text writes the record through whichever case is on disk, and the save
        // reaches the renamed folder.
        ASSERT_TRUE(t.auswaehlen(u"Text_004.txt"_s));
        EXPECT_EQ(gruppenText(), u"Text_004.txt"_s);
        ASSERT_TRUE(t.speichern(u"neu"_s));
        // The path is built through the DataFolder, and the check reads the saved text through it.
        const QString texte = ordner.path({u"Data"_s, u"Texte"_s}).path();
        EXPECT_EQ(rtf::readPlainText(test::fileBytes(texte + u"/Text_004.txt"_s)), u"neu"_s);
        // Each name once, in whichever case.
        const auto einmal = [](const QString &folder, const QString &name) {
            // QDir name filters match without regard to case unless told otherwise, so a count of
            // one means the item was not made a second time beside it.
            return QDir(folder).entryList({name}, QDir::AllEntries | QDir::Hidden).size();
        };
        EXPECT_EQ(einmal(other.root(), u"data"_s), 1);
        EXPECT_EQ(einmal(other.path(u"Gruppen"_s), u"klasse 1"_s), 1);
        EXPECT_EQ(einmal(ordner.gruppenordner(u"Klasse 1"_s).path(), u"tpx.ein"_s), 1);
        EXPECT_EQ(einmal(ordner.path({u"Data"_s}).path(), u"texte"_s), 1);
    }
}

TEST_F(OwnTexts, theMarkerIsKeptInAnyCase)
{
    // The marker test ignores case; only Text_001.txt is the marker, neither another text nor the
    // settings file.
    EXPECT_TRUE(istTextmarke(u"Text_001.txt"_s));
    EXPECT_TRUE(istTextmarke(u"text_001.TXT"_s));
    EXPECT_FALSE(istTextmarke(u"Text_002.txt"_s));
    EXPECT_FALSE(istTextmarke(u"tpx.ein"_s));
}

} // namespace
} // namespace tpx
