// The own texts window inside the settings frame: the group's text chosen
// in the list, every edit saved into the selected text only, new texts and
// deletions, and what the editor lets into a text.
#include "owntextsholding.h"
#include "platform/clock.h"
#include "platform/rtf.h"
#include "records/backgroundwriter.h"
#include "records/filelimits.h"
#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/safefiles.h"
#include "records/satzspeicher.h"
#include "settings/owntextswindow.h"
#include "settings/startpagewindow.h"
#include "settings/texteditor.h"
#include "settingswindowtesting.h"
#include "support/fileaccesscount.h"
#include "support/filebytes.h"
#include "support/foldersnapshot.h"
#include "support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>

using namespace tpx;
using namespace tpx::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Dates `path` an hour back, as the texts of a data folder made long before
// the lesson are: a listing of a folder that is still is kept for the next.
void ageByAnHour(const QString &path)
{
    const timespec anHourAgo{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {anHourAgo, anHourAgo};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

class OwnTextsWindowTest : public SettingsWindowTest {
  protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        openFrame();
        chooseGroup(u"Klasse 1"_s);
    }
    Gruppeneinstellungen settings() const
    {
        return Gruppeneinstellungen(data.folder().gruppeneinstellungen(u"Klasse 1"_s).path());
    }
    QString text(const QString &name) const { return data.path(u"Data/Texte/"_s + name); }
    QString plainTextOf(const QString &name) const
    {
        return rtf::readPlainText(test::fileBytes(text(name)));
    }
    // Opens the window from the start page, as the teacher does.
    OwnTextsWindow *open()
    {
        click(window<StartPageWindow>(einst::Haupt)->cmd(2));
        auto *w = window<OwnTextsWindow>(einst::Texte);
        EXPECT_TRUE(w->isLoaded());
        return w;
    }
    // Leaves the page for another window of the program, and comes back to
    // the start page.
    void leaveForTheStartPage()
    {
        registry->window(u"frmPfad"_s)->show();
        settle();
        ASSERT_FALSE(w()->isLoaded());
        frame->oeffnen(einst::Haupt);
        settle();
    }
    OwnTextsWindow *w() { return window<OwnTextsWindow>(einst::Texte); }
    QStringList entries()
    {
        QStringList names;
        for (int i = 0; i < w()->fileText()->count(); ++i)
            names << w()->fileText()->item(i)->text();
        return names;
    }
    QString selected()
    {
        const auto items = w()->fileText()->selectedItems();
        return items.isEmpty() ? QString() : items.front()->text();
    }
    void clickEntry(const QString &name)
    {
        QListWidget *list = w()->fileText();
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
        settle();
    }
    void newText(const QString &name)
    {
        click(w()->cmdNeuerText());
        ASSERT_TRUE(w()->frmNeuerText()->isVisible());
        test::typeText(w()->txtNeuerText(), name);
        click(w()->cmdAufgabeOk());
    }
    // The teacher stops typing: the save's single shot is running, and its
    // time runs out.
    void pauseTyping()
    {
        QTimer *timer = w()->speicherTimer();
        ASSERT_TRUE(timer->isActive());
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(timer->interval(), OwnTextsWindow::kSpeicherPauseMs);
        ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
        settle();
    }
    test::FolderSnapshot everything() const { return test::folderSnapshot(data.root()); }
};

TEST_F(OwnTextsWindowTest, theGroupsTextIsSelectedAndShownInCourierWithoutWritingIt)
{
    const QByteArray foreign =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40\\b Gro\\'df\\par und "
        "\\'e4hnlich}";
    QFile::remove(text(u"Text_003.txt"_s));
    QFile file(text(u"Text_003.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(foreign);
    file.close();
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_003.txt"_s));

    open();
    EXPECT_EQ(entries(), (QStringList{u"Text_001.txt"_s, u"Text_002.txt"_s, u"Text_003.txt"_s,
                                      u"Text_004.txt"_s, u"Text_005.txt"_s, u"Text_006.txt"_s}));
    EXPECT_EQ(selected(), u"Text_003.txt"_s);
    EXPECT_EQ(w()->text1()->toPlainText(), u"Groß\nund ähnlich"_s);
    EXPECT_EQ(w()->text1()->textCursor().position(), w()->text1()->toPlainText().size())
        << "the caret at the end";
    EXPECT_EQ(w()->text1()->font().family(), u"Courier New"_s);
    EXPECT_EQ(test::fileBytes(text(u"Text_003.txt"_s)), foreign) << "written only when changed";
    EXPECT_EQ(settings().gruppeText(), u"Text_003.txt"_s);

    w()->Timer1_Timer();
    EXPECT_TRUE(w()->frmText()->isVisible());
    EXPECT_EQ(w()->lblLaenge()->text(), u"Textlänge: 17 Zeichen"_s);
    EXPECT_TRUE(meldungen.empty());
}

TEST_F(OwnTextsWindowTest, aStoredNameInAnotherCaseSelectsNothingAndKeepsTheRecord)
{
    ASSERT_TRUE(settings().schreibeGruppeText(u"text_002.txt"_s));
    const test::FolderSnapshot before = everything();
    open();
    w()->Timer1_Timer();
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_FALSE(w()->frmText()->isVisible());
    EXPECT_EQ(everything(), before);

    clickEntry(u"Text_004.txt"_s);
    EXPECT_EQ(settings().gruppeText(), u"Text_004.txt"_s) << "a click alone makes it the group's";
    w()->Timer1_Timer();
    EXPECT_TRUE(w()->frmText()->isVisible());
}

TEST_F(OwnTextsWindowTest, switchingTextsNeverWritesOneTextIntoAnother)
{
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_001.txt"_s));
    open();
    clickEntry(u"Text_002.txt"_s);
    clickEntry(u"Text_001.txt"_s);
    const QByteArray a = test::fileBytes(text(u"Text_001.txt"_s));
    const QByteArray b = test::fileBytes(text(u"Text_002.txt"_s));
    ASSERT_NE(a, b);

    clickEntry(u"Text_002.txt"_s);
    clickEntry(u"Text_001.txt"_s);
    QTest::keyClick(w()->fileText(), Qt::Key_Down);
    settle();
    EXPECT_EQ(selected(), u"Text_002.txt"_s);
    QTest::keyClick(w()->fileText(), Qt::Key_Up);
    settle();
    EXPECT_EQ(test::fileBytes(text(u"Text_001.txt"_s)), a);
    EXPECT_EQ(test::fileBytes(text(u"Text_002.txt"_s)), b);
    EXPECT_EQ(settings().gruppeText(), u"Text_001.txt"_s);
}

TEST_F(OwnTextsWindowTest, whatIsTypedReachesTheFileAndReadsBackAsTheExerciseWillTypeIt)
{
    struct Case {
        const char *what;
        QString typed;
        QString plain;
    };
    const Case cases[] = {
        {"umlauts and euro", u"Äpfel, Öl, süß: 5 €"_s, u"Äpfel, Öl, süß: 5 €"_s},
        {"braces and backslash", u"{a} \\par \\b"_s, u"{a} \\par \\b"_s},
        {"tab and line breaks", u"a\tb\nc\n\nd"_s, u"a\tb\r\nc\r\n\r\nd"_s},
        {"a line break at the end", u"Ende\n"_s, u"Ende\r\n"_s},
        {"a non-breaking space", u"5\u00a0€"_s, u"5\u00a0€"_s},
        {"an empty text", u"x\b"_s, u""_s},
    };
    open();
    clickEntry(u"Text_005.txt"_s);
    for (const Case &c : cases) {
        w()->text1()->selectAll();
        QTest::keyClick(w()->text1(), Qt::Key_Delete);
        test::typeText(w()->text1(), c.typed);
        pauseTyping();
        EXPECT_EQ(plainTextOf(u"Text_005.txt"_s), c.plain) << c.what;
        EXPECT_EQ(test::fileBytes(text(u"Text_005.txt"_s)), rtf::writeDocument(c.plain)) << c.what;
    }

    w()->text1()->selectAll();
    QTest::keyClick(w()->text1(), Qt::Key_Delete);
    test::typeText(w()->text1(), u"eins"_s);
    QTest::keyClick(w()->text1(), Qt::Key_Return, Qt::ShiftModifier);
    test::typeText(w()->text1(), u"zwei"_s);
    QTest::keyClick(w()->text1(), Qt::Key_Enter, Qt::KeypadModifier);
    test::typeText(w()->text1(), u"drei"_s);
    pauseTyping();
    EXPECT_EQ(plainTextOf(u"Text_005.txt"_s), u"eins\r\nzwei\r\ndrei"_s) << "Shift+Enter too";
    w()->Timer1_Timer();
    EXPECT_EQ(w()->lblLaenge()->text(), u"Textlänge: 16 Zeichen"_s);

    // Characters outside code page 1252, typed or pasted, never reach the
    // text; the rest of a paste does, and the teacher learns what was left
    // out (a typed one does nothing, as a dead key).
    QTest::sendKeyEvent(QTest::Click, w()->text1(), Qt::Key_unknown, u"Ω"_s, Qt::NoModifier);
    settle();
    EXPECT_TRUE(meldungen.empty());
    QApplication::clipboard()->setText(u" π≈3 Ω→ ok"_s);
    w()->text1()->paste();
    pauseTyping();
    EXPECT_EQ(w()->text1()->toPlainText(), u"eins\nzwei\ndrei 3  ok"_s);
    EXPECT_EQ(plainTextOf(u"Text_005.txt"_s), u"eins\r\nzwei\r\ndrei 3  ok"_s);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Information);
    EXPECT_EQ(meldungen[0].text, zeichenWeggelassenMeldung(u"π≈Ω→"_s));
    EXPECT_TRUE(meldungen[0].text.contains(u": π ≈ Ω →\n"_s)) << meldungen[0].text.toStdString();

    // A paste of what the exercise can type says nothing.
    meldungen.clear();
    QApplication::clipboard()->setText(u" Öl\r\n"_s);
    w()->text1()->paste();
    settle();
    EXPECT_TRUE(meldungen.empty());

    // A character beyond 16 bits is named whole, each once, never as the two
    // halves it is stored as.
    QApplication::clipboard()->setText(u" 😀 und 😀😃"_s);
    QTest::keyClick(w()->text1(), Qt::Key_V, Qt::ControlModifier);
    pauseTyping();
    EXPECT_EQ(w()->text1()->toPlainText(), u"eins\nzwei\ndrei 3  ok Öl\n  und "_s);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains(u": 😀 😃\n"_s)) << meldungen[0].text.toStdString();
    EXPECT_FALSE(meldungen[0].text.contains(u"U+"_s));
}

// The editor shows what the text exercise types, which is not all a file
// may hold: a character outside the code page, a word processor's
// formatting, a plain text file, a text of the largest size. Looking at a
// text never writes it. A text shown with stand-ins for characters outside
// the code page says so whenever it is selected, since its first change
// would save the stand-ins.
TEST_F(OwnTextsWindowTest, selectingEveryTextAndLeavingLeavesEveryFileByteForByte)
{
    const QByteArray mebibyte = test::plainTextOfSize(kTextFileLimit);
    const std::pair<QString, QByteArray> files[] = {
        {u"Omega.txt"_s, "{\\rtf1\\ansi\\uc1 Ohm: \\u937? und mehr}"},
        {u"Ohne.txt"_s, "{\\rtf1\\ansi\\uc0 Pi \\u960 gleich}"},
        {u"Lachen.txt"_s, "{\\rtf1\\ansi\\uc1 Lachen \\u-10179?\\u-8704? und \\u-10179?\\u-8701?}"},
        {u"Rein.txt"_s, "Reiner Text\r\nzweite Zeile"},
        {u"Mebibyte.txt"_s, mebibyte},
    };
    for (const auto &[name, bytes] : files)
        test::putFile(text(name), bytes);
    // The page opens on the group's text.
    ASSERT_TRUE(settings().schreibeGruppeText(u"Omega.txt"_s));
    const test::FolderSnapshot before = test::folderSnapshot(data.path(u"Data/Texte"_s));

    const std::map<QString, QString> ersetzt = {
        {u"Omega.txt"_s, u"Ω"_s}, {u"Ohne.txt"_s, u"π"_s}, {u"Lachen.txt"_s, u"😀😃"_s}};
    open();
    EXPECT_EQ(selected(), u"Omega.txt"_s);
    EXPECT_EQ(w()->text1()->toPlainText(), u"Ohm: ? und mehr"_s);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].text, zeichenErsetztMeldung(u"Omega.txt"_s, u"Ω"_s));
    EXPECT_TRUE(meldungen[0].text.startsWith(u"Im Text „Omega.txt“ stehen Zeichen"_s));
    EXPECT_TRUE(meldungen[0].text.contains(u": Ω\n"_s)) << meldungen[0].text.toStdString();
    meldungen.clear();
    for (const QString &name : entries()) {
        clickEntry(name);
        EXPECT_EQ(selected(), name);
        const auto zeichen = ersetzt.find(name);
        if (zeichen == ersetzt.end()) {
            EXPECT_TRUE(meldungen.empty()) << name.toStdString();
        } else {
            ASSERT_EQ(meldungen.size(), 1u) << name.toStdString();
            EXPECT_EQ(meldungen[0].text, zeichenErsetztMeldung(name, zeichen->second));
        }
        meldungen.clear();
    }
    EXPECT_EQ(zeichenErsetztMeldung(u"Lachen.txt"_s, u"😀😃"_s).count(u": 😀 😃\n"_s), 1);
    QTest::keyClick(w()->fileText(), Qt::Key_Home);
    settle();
    ASSERT_EQ(selected(), u"Lachen.txt"_s);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].text, zeichenErsetztMeldung(u"Lachen.txt"_s, u"😀😃"_s));
    meldungen.clear();
    registry->window(u"frmPfad"_s)->show(); // another window of the program: the page closes
    settle();
    EXPECT_FALSE(w()->isLoaded());
    EXPECT_EQ(test::folderSnapshot(data.path(u"Data/Texte"_s)), before);
    EXPECT_TRUE(meldungen.empty());
}

// A text loaded near the limit grows as a document: it is never written
// larger than the program reads again. The teacher stays with the text to
// shorten it.
TEST_F(OwnTextsWindowTest, aTextTooLargeToSaveKeepsItsFileAndStaysSelectedUntilItFits)
{
    const QByteArray mebibyte = test::plainTextOfSize(kTextFileLimit);
    test::putFile(text(u"Mebibyte.txt"_s), mebibyte);
    ASSERT_TRUE(settings().schreibeGruppeText(u"Mebibyte.txt"_s));
    open();
    ASSERT_EQ(selected(), u"Mebibyte.txt"_s);

    QTest::keyClick(w()->text1(), Qt::Key_Backspace);
    pauseTyping();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Information);
    // Each line end is a paragraph mark in the document.
    EXPECT_EQ(meldungen[0].text,
              u"Der Text „Mebibyte.txt“ wurde nicht gespeichert: Als Textdatei wäre er 1088 KB "
              u"groß, erlaubt sind höchstens 1024 KB. Bitte kürzen Sie ihn. Die Datei behält den "
              u"Text, der zuletzt gespeichert wurde."_s);
    EXPECT_EQ(test::fileBytes(text(u"Mebibyte.txt"_s)), mebibyte);
    EXPECT_EQ(selected(), u"Mebibyte.txt"_s);

    // Another text chosen: the change can't go to disk, so the teacher stays.
    clickEntry(u"Text_002.txt"_s);
    ASSERT_EQ(meldungen.size(), 2u);
    EXPECT_EQ(meldungen[1].text, meldungen[0].text);
    EXPECT_EQ(selected(), u"Mebibyte.txt"_s);
    EXPECT_EQ(settings().gruppeText(), u"Mebibyte.txt"_s);
    EXPECT_EQ(test::fileBytes(text(u"Mebibyte.txt"_s)), mebibyte);

    // Shortened, it is saved.
    w()->text1()->selectAll();
    QTest::keyClick(w()->text1(), Qt::Key_Delete);
    test::typeText(w()->text1(), u"kurz"_s);
    pauseTyping();
    EXPECT_EQ(test::fileBytes(text(u"Mebibyte.txt"_s)), rtf::writeDocument(u"kurz"_s));
    clickEntry(u"Text_002.txt"_s);
    EXPECT_EQ(selected(), u"Text_002.txt"_s);
    EXPECT_EQ(meldungen.size(), 2u);
}

// On a share a save takes several file operations: typing never waits for
// one. The text is saved once the typing pauses, and always when the teacher
// leaves it: another text, a new one, the page, the settings mode.
TEST_F(OwnTextsWindowTest, typingWritesNothingAndEveryWayOfLeavingTheTextSavesIt)
{
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_001.txt"_s));
    open();
    const QByteArray before = test::fileBytes(text(u"Text_001.txt"_s));
    test::typeText(w()->text1(), u"abc"_s);
    settle();
    EXPECT_EQ(test::fileBytes(text(u"Text_001.txt"_s)), before) << "no save while typing";
    EXPECT_TRUE(w()->speicherTimer()->isActive());

    clickEntry(u"Text_002.txt"_s);
    EXPECT_TRUE(plainTextOf(u"Text_001.txt"_s).endsWith(u"abc"_s)) << "another text chosen";
    EXPECT_FALSE(w()->speicherTimer()->isActive());

    test::typeText(w()->text1(), u"de"_s);
    click(w()->cmdNeuerText());
    test::typeText(w()->txtNeuerText(), u"Neu\n"_s);
    EXPECT_TRUE(plainTextOf(u"Text_002.txt"_s).endsWith(u"de"_s)) << "a new text made";
    EXPECT_EQ(selected(), u"Neu.txt"_s);

    test::typeText(w()->text1(), u"fgh"_s);
    registry->window(u"frmPfad"_s)->show(); // another window of the program: the page closes
    settle();
    EXPECT_FALSE(w()->isLoaded());
    EXPECT_EQ(plainTextOf(u"Neu.txt"_s), u"fgh"_s) << "the page left";

    frame->oeffnen(einst::Texte);
    settle();
    ASSERT_TRUE(w()->isLoaded());
    ASSERT_EQ(selected(), u"Neu.txt"_s);
    test::typeText(w()->text1(), u"ij"_s);
    EXPECT_TRUE(frame->form()->close());
    settle();
    EXPECT_EQ(plainTextOf(u"Neu.txt"_s), u"fghij"_s) << "the settings mode closed";
    EXPECT_TRUE(meldungen.empty());
}

TEST_F(OwnTextsWindowTest, aNewTextIsEmptySelectedAndTheGroupsAndTheTextBeforeKeepsItsContent)
{
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_002.txt"_s));
    open();
    const QByteArray before = test::fileBytes(text(u"Text_002.txt"_s));

    click(w()->cmdNeuerText());
    EXPECT_TRUE(w()->frmNeuerText()->isVisible());
    EXPECT_TRUE(w()->txtNeuerText()->hasFocus());
    test::typeText(w()->txtNeuerText(), u"Diktat\n"_s);

    EXPECT_FALSE(w()->frmNeuerText()->isVisible());
    EXPECT_TRUE(entries().contains(u"Diktat.txt"_s));
    EXPECT_EQ(selected(), u"Diktat.txt"_s);
    EXPECT_TRUE(w()->text1()->toPlainText().isEmpty());
    EXPECT_EQ(test::fileBytes(text(u"Diktat.txt"_s)), rtf::writeDocument(u""_s));
    EXPECT_EQ(settings().gruppeText(), u"Diktat.txt"_s);
    EXPECT_EQ(test::fileBytes(text(u"Text_002.txt"_s)), before);

    test::typeText(w()->text1(), u"Ein Diktat."_s);
    pauseTyping();
    EXPECT_EQ(plainTextOf(u"Diktat.txt"_s), u"Ein Diktat."_s);
    EXPECT_EQ(test::fileBytes(text(u"Text_002.txt"_s)), before);
}

TEST_F(OwnTextsWindowTest, anExistingOrHostileNameChangesNoFileAndSaysWhy)
{
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_002.txt"_s));
    open();
    struct Case {
        QString name;
        QString title;
    };
    const Case cases[] = {
        {u"Text_004"_s, u"Text existiert bereits"_s}, {u"TEXT_004"_s, u"Text existiert bereits"_s},
        {u"../../Gruppen/x"_s, nameRefusedTitle()},   {u"Aufgabe?"_s, u"Unzulässiger Name"_s},
        {u"a|b"_s, u"Unzulässiger Name"_s},           {u"Ende "_s, u"Unzulässiger Name"_s},
    };
    const test::FolderSnapshot before = everything();
    for (const Case &c : cases) {
        meldungen.clear();
        newText(c.name);
        ASSERT_EQ(meldungen.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(meldungen[0].titel, c.title) << c.name.toStdString();
        EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
        EXPECT_EQ(selected(), u"Text_002.txt"_s);
        EXPECT_TRUE(w()->frmNeuerText()->isVisible()) << "the panel stays for another name";
    }
    EXPECT_EQ(everything(), before);

    // An empty name only hides the panel.
    w()->txtNeuerText()->clear();
    click(w()->cmdAufgabeOk());
    EXPECT_FALSE(w()->frmNeuerText()->isVisible());
    EXPECT_EQ(selected(), u"Text_002.txt"_s);
    EXPECT_EQ(everything(), before);

    // Twenty-one characters at most.
    click(w()->cmdNeuerText());
    test::typeText(w()->txtNeuerText(), u"abcdefghijklmnopqrstuVW"_s);
    EXPECT_EQ(w()->txtNeuerText()->text(), u"abcdefghijklmnopqrstu"_s);
    test::typeText(w()->txtNeuerText(), u"\n"_s);
    EXPECT_EQ(test::fileBytes(text(u"abcdefghijklmnopqrstu.txt"_s)), rtf::writeDocument(u""_s));
}

// Creating a text takes the right to write the texts' folder: the teacher
// learns which folder lacks it; a real outage is told as one.
TEST_F(OwnTextsWindowTest, aNewTextRefusedForAMissingRightNamesTheFolderAndTheRight)
{
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_002.txt"_s));
    open();
    const test::FolderSnapshot before = everything();
    for (const int fehler : {EACCES, EPERM, EROFS, EIO}) {
        SCOPED_TRACE(fehler);
        meldungen.clear();
        click(w()->cmdNeuerText());
        test::typeText(w()->txtNeuerText(), u"Diktat"_s);
        injectFileFault(fehler);
        click(w()->cmdAufgabeOk());
        clearFileFault();
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
        EXPECT_EQ(meldungen[0].text,
                  u"Der Text „Diktat.txt“ kann nicht angelegt werden. "_s +
                      (fehler == EIO ? u"Die Datenablage ist gerade nicht erreichbar."_s
                                     : ordnerSchreibrechtText(data.path(u"Data/Texte"_s))));
        EXPECT_EQ(everything(), before);
    }
}

TEST_F(OwnTextsWindowTest, deletingRefusesTheLastTextAndTheMarkerAndOtherwiseSelectsTheFirst)
{
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_001.txt"_s));
    open();
    click(w()->cmdTextLoeschen());
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Keines);
    EXPECT_EQ(meldungen[0].titel, u"Tippomatix"_s);
    EXPECT_EQ(meldungen[0].text, u"„Text_001.txt“ wird zum Starten von Tippomatix gebraucht und "
                                 u"kann nicht gelöscht werden."_s);
    EXPECT_TRUE(QFile::exists(text(u"Text_001.txt"_s)));
    EXPECT_TRUE(w()->isLoaded()) << "its own message does not close the window";

    QFile companion(text(u"Text_004.tx1"_s));
    ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
    companion.close();
    clickEntry(u"Text_004.txt"_s);
    click(w()->cmdTextLoeschen());
    EXPECT_FALSE(QFile::exists(text(u"Text_004.txt"_s)));
    EXPECT_FALSE(QFile::exists(text(u"Text_004.tx1"_s)));
    EXPECT_FALSE(entries().contains(u"Text_004.txt"_s));
    EXPECT_EQ(selected(), u"Text_001.txt"_s);
    EXPECT_EQ(settings().gruppeText(), u"Text_001.txt"_s);

    for (const QString &name :
         {u"Text_002.txt"_s, u"Text_003.txt"_s, u"Text_005.txt"_s, u"Text_006.txt"_s})
        ASSERT_TRUE(QFile::remove(text(name)));
    meldungen.clear();
    click(w()->cmdTextLoeschen());
    ASSERT_EQ(meldungen.size(), 1u) << "the list still names the deleted texts";
    EXPECT_EQ(meldungen[0].text, u"„Text_001.txt“ wird zum Starten von Tippomatix gebraucht und "
                                 u"kann nicht gelöscht werden."_s);

    frame->oeffnen(einst::Texte);
    settle();
    ASSERT_TRUE(w()->isLoaded());
    meldungen.clear();
    click(w()->cmdTextLoeschen());
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Keines);
    EXPECT_EQ(meldungen[0].titel, u"Tippomatix"_s);
    EXPECT_EQ(meldungen[0].text, u"Es muss mindestens ein Text in der Liste der eigenen Texte "
                                 u"enthalten sein. Der aktuelle Text kann daher nicht gelöscht "
                                 u"werden."_s);
    EXPECT_TRUE(QFile::exists(text(u"Text_001.txt"_s)));
}

TEST_F(OwnTextsWindowTest, aTextDeletedOnAnotherComputerIsReportedAndNotMadeAgain)
{
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_003.txt"_s));
    open();
    ASSERT_TRUE(QFile::remove(text(u"Text_003.txt"_s)));
    test::typeText(w()->text1(), u"x"_s);
    pauseTyping();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
    EXPECT_EQ(meldungen[0].text, u"Der Text „Text_003.txt“ ist nicht mehr vorhanden. Vielleicht "
                                 u"wurde er an einem anderen Computer gelöscht."_s);
    EXPECT_FALSE(QFile::exists(text(u"Text_003.txt"_s)));
    EXPECT_FALSE(entries().contains(u"Text_003.txt"_s)) << "the list is read again";
    EXPECT_TRUE(selected().isEmpty());
    w()->Timer1_Timer();
    EXPECT_FALSE(w()->frmText()->isVisible());

    ASSERT_TRUE(QFile::remove(text(u"Text_006.txt"_s)));
    meldungen.clear();
    clickEntry(u"Text_006.txt"_s);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_FALSE(entries().contains(u"Text_006.txt"_s));
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(settings().gruppeText(), u"Text_003.txt"_s);
    EXPECT_FALSE(QFile::exists(text(u"Text_006.txt"_s)));
}

// On a share every folder opened on the way to a file waits for the
// server: the page opens each folder on its way once, writes nothing of its
// own choice, and a save goes through the folder the text was read from.
TEST_F(OwnTextsWindowTest, theOpeningWalksToEachFolderOnceAndASaveOpensNoFolder)
{
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_003.txt"_s));
    ageByAnHour(data.path(u"Data/Texte"_s));
    open();
    leaveForTheStartPage();

    test::FileAccessCount count({data.root(), data.path(u"Data"_s), data.path(u"Data/Texte"_s),
                                 data.path(u"Gruppen"_s), data.path(u"Gruppen/Klasse 1"_s)});
    ASSERT_TRUE(count.ok());
    open();
    count.collect();
    ASSERT_EQ(selected(), u"Text_003.txt"_s);
    // The data folder once on the way to the texts and once to the group,
    // every other folder once.
    EXPECT_LE(count.folderOpens(), 6);
    EXPECT_EQ(count.listings(), 0) << "the texts' listing is kept while their folder is still";
    EXPECT_EQ(count.file(u"TPX.ein"_s).opens, 1);
    EXPECT_EQ(count.file(u"TPX.ein"_s).writes, 0) << "the record already names the text";
    EXPECT_EQ(count.file(u"Text_003.txt"_s).opens, 1);

    count.clear();
    test::typeText(w()->text1(), u"x"_s);
    pauseTyping();
    count.collect();
    EXPECT_EQ(count.folderOpens(), 0);
    EXPECT_TRUE(plainTextOf(u"Text_003.txt"_s).endsWith(u"x"_s));
    EXPECT_TRUE(meldungen.empty());
}

// The page keeps nothing it read past what the folder's look tells: what
// another computer did to the texts between two openings is seen at the
// next, even with the folder's and the file's times set back as they were.
TEST_F(OwnTextsWindowTest, whatAnotherComputerDidToTheTextsBetweenTwoOpeningsIsSeenAtTheNext)
{
    const QString texte = data.path(u"Data/Texte"_s);
    test::putFile(text(u"Text_003.txt"_s), rtf::writeDocument(u"Alter Text"_s));
    ageByAnHour(text(u"Text_003.txt"_s));
    ageByAnHour(texte);
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_003.txt"_s));
    for (int opening = 0; opening < 2; ++opening) {
        open();
        ASSERT_EQ(w()->text1()->toPlainText(), u"Alter Text"_s);
        leaveForTheStartPage();
    }

    // The same size, and dated back to the same second.
    test::putFile(text(u"Text_003.txt"_s), rtf::writeDocument(u"Neuer Text"_s));
    ageByAnHour(text(u"Text_003.txt"_s));
    ASSERT_TRUE(QFile::remove(text(u"Text_005.txt"_s)));
    ASSERT_TRUE(QFile::rename(text(u"Text_004.txt"_s), text(u"text_004.txt"_s)));
    ageByAnHour(texte);

    open();
    EXPECT_EQ(entries(), (QStringList{u"Text_001.txt"_s, u"Text_002.txt"_s, u"Text_003.txt"_s,
                                      u"text_004.txt"_s, u"Text_006.txt"_s}));
    EXPECT_EQ(selected(), u"Text_003.txt"_s);
    EXPECT_EQ(w()->text1()->toPlainText(), u"Neuer Text"_s);
    clickEntry(u"text_004.txt"_s);
    EXPECT_EQ(selected(), u"text_004.txt"_s);
    EXPECT_EQ(settings().gruppeText(), u"text_004.txt"_s);
    EXPECT_TRUE(meldungen.empty());
}

// The text folder the page read from may be made anew on another computer
// while the page is open (the texts put back from a copy): the save goes to
// the text the folder's path names now, and a text the new folder lacks is
// told as gone.
TEST_F(OwnTextsWindowTest, aTextFolderMadeAnewWhileThePageIsOpenGetsTheSave)
{
    const QString texte = data.path(u"Data/Texte"_s);
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_003.txt"_s));
    open();
    ASSERT_EQ(selected(), u"Text_003.txt"_s);
    const auto makeAnew = [&](const QStringList &keep) {
        const QString copy = data.path(u"Data/Kopie"_s);
        ASSERT_TRUE(QDir().mkpath(copy));
        for (const QString &name : keep)
            ASSERT_TRUE(QFile::copy(texte + u'/' + name, copy + u'/' + name));
        ASSERT_TRUE(QDir(texte).removeRecursively());
        ASSERT_TRUE(QDir().rename(copy, texte));
    };
    makeAnew({u"Text_001.txt"_s, u"Text_003.txt"_s});
    test::typeText(w()->text1(), u"x"_s);
    pauseTyping();
    EXPECT_TRUE(meldungen.empty());
    EXPECT_TRUE(plainTextOf(u"Text_003.txt"_s).endsWith(u"x"_s));
    EXPECT_EQ(QDir(texte).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u"Text_001.txt"_s, u"Text_003.txt"_s}));

    makeAnew({u"Text_001.txt"_s});
    test::typeText(w()->text1(), u"y"_s);
    pauseTyping();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].text, u"Der Text „Text_003.txt“ ist nicht mehr vorhanden. Vielleicht "
                                 u"wurde er an einem anderen Computer gelöscht."_s);
    EXPECT_FALSE(QFile::exists(text(u"Text_003.txt"_s))) << "not made again";
    EXPECT_EQ(entries(), QStringList{u"Text_001.txt"_s});
}

TEST_F(OwnTextsWindowTest, theWindowClosesWhenAnotherWindowOfTheProgramBecomesActive)
{
    open();
    registry->window(u"frmPfad"_s)->show();
    settle();
    EXPECT_FALSE(w()->isLoaded());
}

// A text file may be only so large: the editor takes nothing, typed or
// pasted, that would make the text's file larger, and says why. (The test
// gives the editor a small limit: a text of the real one takes minutes in
// the test build's editor.)
TEST_F(OwnTextsWindowTest, theEditorRefusesToGrowATextPastTheSizeOfATextFileAndSaysSo)
{
    constexpr qint64 grenze = 2048;
    QString voll;
    while (rtf::writeDocument(voll).size() < grenze - 100)
        voll += u"Eine Zeile, die den Text bis an die Grenze füllt.\r\n"_s;
    voll += QString(grenze - rtf::writeDocument(voll).size(), u'a');
    ASSERT_EQ(rtf::writeDocument(voll).size(), grenze);
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_004.txt"_s));
    open();
    EXPECT_EQ(w()->text1()->dateiGrenze(), kTextFileLimit);
    w()->text1()->setDateiGrenze(grenze);
    w()->text1()->selectAll();
    QApplication::clipboard()->setText(QString(voll).replace(u"\r\n"_s, u"\n"_s));
    w()->text1()->paste();
    pauseTyping();
    ASSERT_EQ(test::fileBytes(text(u"Text_004.txt"_s)).size(), grenze);
    const QString geladen = w()->text1()->typedText();

    QTest::keyClick(w()->text1(), Qt::Key_B);
    QTest::keyClick(w()->text1(), Qt::Key_Return);
    QTest::keyClick(w()->text1(), Qt::Key_Udiaeresis); // ü: four bytes in the document
    w()->text1()->paste();
    settle();
    EXPECT_EQ(w()->text1()->typedText(), geladen);
    EXPECT_FALSE(w()->speicherTimer()->isActive()) << "nothing changed";
    ASSERT_EQ(meldungen.size(), 4u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Information);
    EXPECT_EQ(meldungen[0].text, u"Der Text kann nicht länger werden: Eine Textdatei darf "
                                 u"höchstens 2 KB groß sein. Bitte verteilen Sie den Text auf "
                                 u"mehrere Texte."_s);

    // In place of a character one fits.
    QTest::keyClick(w()->text1(), Qt::Key_Backspace);
    QTest::keyClick(w()->text1(), Qt::Key_B);
    pauseTyping();
    EXPECT_EQ(plainTextOf(u"Text_004.txt"_s), voll.chopped(1) + u'b');
    EXPECT_EQ(meldungen.size(), 4u);
}

// The own-texts page on a share whose server holds the page's file work:
// the window's clock is the test's, and the window waits for no write as on
// a share (the tests before wait for every write, as on a quiet local disk).
class OwnTextsOnAHoldingShare : public OwnTextsWindowTest {
  protected:
    void SetUp() override
    {
        OwnTextsWindowTest::SetUp();
        registry->registerWindow(einst::Texte,
                                 [this] { return std::make_unique<OwnTextsWindow>(uhr); });
        ASSERT_TRUE(settings().schreibeGruppeText(u"Text_001.txt"_s));
    }
    void TearDown() override
    {
        // Whatever failed, nothing is left held, and no hook outlives the test.
        held.release();
        EXPECT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
        setReplaceStepHook({});
        setOpenHook({});
        clearFileFault();
        BackgroundWriter::setKeyWait(std::chrono::milliseconds::max());
        OwnTextsWindowTest::TearDown();
    }
    // From now on the window waits for its file work no longer than on a
    // share, and every save is held once its bytes are written.
    void holdSaves()
    {
        BackgroundWriter::setKeyWait(std::chrono::milliseconds(4));
        setReplaceStepHook([this](ReplaceStep step) {
            if (step == ReplaceStep::TempWritten)
                held.hold();
        });
    }
    // Opens the page while the share holds the opening's read of the text
    // `name`.
    void openWhileTheShareHoldsTheReadOf(const QString &name)
    {
        BackgroundWriter::setKeyWait(std::chrono::milliseconds(4));
        setOpenHook([this, name](const QString &opened) {
            if (opened == name)
                held.hold();
        });
        open();
        ASSERT_EQ(held.onWindowThread(), 0) << "the page read on the window's thread";
        ASSERT_TRUE(held.waitUntilHeld());
    }
    // The share answers again, and what was held is done.
    void answer()
    {
        held.release();
        ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
        settle();
    }
    bool outageShown()
    {
        w()->Timer1_Timer();
        return w()->lblAusfall()->isVisible();
    }

    ManualClock uhr;
    test::HeldFileWork held;
};

// A key typed while the share holds a save is in the editor at once; the
// save lands once the share answers, and the teacher is told after two
// seconds that it waits.
TEST_F(OwnTextsOnAHoldingShare, aKeyTypedWhileASaveIsHeldIsHandledAtOnceAndTheSaveLandsAfterwards)
{
    open();
    ASSERT_EQ(selected(), u"Text_001.txt"_s);
    const QByteArray before = test::fileBytes(text(u"Text_001.txt"_s));
    const QString shown = w()->text1()->toPlainText();
    holdSaves();

    test::typeText(w()->text1(), u"a"_s);
    pauseTyping();
    ASSERT_EQ(held.onWindowThread(), 0) << "the save ran on the window's thread";
    ASSERT_TRUE(held.waitUntilHeld());
    test::typeText(w()->text1(), u"b"_s);
    EXPECT_EQ(w()->text1()->toPlainText(), shown + u"ab"_s);
    EXPECT_EQ(test::fileBytes(text(u"Text_001.txt"_s)), before);

    EXPECT_FALSE(outageShown());
    uhr.advance(EigeneTexteSeite::kAusfallMs);
    EXPECT_TRUE(outageShown());
    EXPECT_EQ(w()->lblAusfall()->text(), u"Die Datenablage antwortet gerade nicht. Der Text wird "
                                         u"gespeichert, sobald sie antwortet."_s);

    answer();
    EXPECT_EQ(plainTextOf(u"Text_001.txt"_s), QString(shown + u"a"_s).replace(u"\n"_s, u"\r\n"_s));
    EXPECT_FALSE(outageShown());
    pauseTyping();
    ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
    EXPECT_EQ(plainTextOf(u"Text_001.txt"_s), QString(shown + u"ab"_s).replace(u"\n"_s, u"\r\n"_s));
    EXPECT_EQ(w()->text1()->toPlainText(), shown + u"ab"_s);
    EXPECT_TRUE(meldungen.empty());
}

// The teacher leaves the text, then the settings mode, while the share
// holds the save: the next text is not shown before it is read, and the
// save is done once the share answers, told nothing.
TEST_F(OwnTextsOnAHoldingShare, aSaveHeldWhenTheTeacherLeavesTheTextAndTheSettingsIsDoneAfterwards)
{
    open();
    holdSaves();
    test::typeText(w()->text1(), u"x"_s);
    clickEntry(u"Text_002.txt"_s);
    ASSERT_EQ(held.onWindowThread(), 0) << "the save ran on the window's thread";
    ASSERT_TRUE(held.waitUntilHeld());
    EXPECT_EQ(selected(), u"Text_002.txt"_s);
    w()->Timer1_Timer();
    EXPECT_FALSE(w()->frmText()->isVisible()) << "no text is shown before it is read";
    EXPECT_TRUE(w()->text1()->isReadOnly());

    EXPECT_TRUE(frame->form()->close());
    settle();
    EXPECT_FALSE(w()->isLoaded());
    answer();
    EXPECT_TRUE(plainTextOf(u"Text_001.txt"_s).endsWith(u"x"_s));
    EXPECT_EQ(settings().gruppeText(), u"Text_002.txt"_s) << "the selection behind it is done too";
    EXPECT_TRUE(meldungen.empty());
}

// The server stops answering as the page opens: the page is there at once,
// says within two seconds that the data folder does not answer, and fills
// in once it answers.
TEST_F(OwnTextsOnAHoldingShare, aPageOpenedWhileTheShareHoldsItsReadsIsShownAndToldAndFilledIn)
{
    ASSERT_NO_FATAL_FAILURE(openWhileTheShareHoldsTheReadOf(u"Text_001.txt"_s));
    EXPECT_TRUE(w()->form()->isVisible());
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(outageShown());
    uhr.advance(EigeneTexteSeite::kAusfallMs);
    EXPECT_TRUE(outageShown());
    EXPECT_EQ(w()->lblAusfall()->text(), u"Die Datenablage antwortet gerade nicht. Die Texte "
                                         u"werden gezeigt, sobald sie antwortet."_s);

    answer();
    EXPECT_EQ(entries().size(), 6);
    EXPECT_EQ(selected(), u"Text_001.txt"_s);
    EXPECT_FALSE(w()->text1()->toPlainText().isEmpty());
    EXPECT_FALSE(outageShown());
    EXPECT_TRUE(w()->frmText()->isVisible());
    EXPECT_TRUE(meldungen.empty());
}

// A server that answers the page's opening with an error (a share's
// client gives up after 20 seconds): the empty page says why until it is
// opened again.
TEST_F(OwnTextsOnAHoldingShare, anOpeningTheShareRefusesSaysSoUntilThePageIsOpenedAgain)
{
    injectFileFault(EIO);
    open();
    clearFileFault();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_TRUE(outageShown());
    EXPECT_EQ(w()->lblAusfall()->text(),
              u"Die Datenablage ist nicht erreichbar, die Texte können nicht gelesen werden. "
              u"Öffnen Sie diese Seite noch einmal, sobald sie wieder erreichbar ist."_s);
    leaveForTheStartPage();
    open();
    EXPECT_EQ(entries().size(), 6);
    EXPECT_FALSE(outageShown());
}

// "Text löschen" clicked before the group's text is shown deletes nothing:
// the opening selects that text behind the window, and the teacher has not
// seen it yet.
TEST_F(OwnTextsOnAHoldingShare, aDeletionAskedForBeforeTheOpeningsTextIsShownDeletesNothing)
{
    ASSERT_TRUE(settings().schreibeGruppeText(u"Text_003.txt"_s));
    ASSERT_NO_FATAL_FAILURE(openWhileTheShareHoldsTheReadOf(u"Text_003.txt"_s));
    click(w()->cmdTextLoeschen());
    answer();
    EXPECT_TRUE(QFile::exists(text(u"Text_003.txt"_s)));
    EXPECT_EQ(entries().size(), 6);
    EXPECT_TRUE(meldungen.empty());
}

// A save that fails while a box of ours is open waits for the box's
// answer: its own box comes after, never inside the first one's loop.
TEST_F(OwnTextsOnAHoldingShare, aSavesFailureThatComesWhileABoxIsOpenIsToldOnceItIsAnswered)
{
    open();
    holdSaves();
    test::typeText(w()->text1(), u"x"_s);
    pauseTyping();
    ASSERT_EQ(held.onWindowThread(), 0) << "the save ran on the window's thread";
    ASSERT_TRUE(held.waitUntilHeld());

    std::vector<Meldung> shown;
    std::size_t shownInsideTheFirst = 0;
    ScopedMeldungsAnzeige boxes([&](const Meldung &m) {
        shown.push_back(m);
        if (shown.size() > 1)
            return;
        // The share answers while the first box waits, and refuses the save.
        injectFileFault(EIO, 1);
        held.release();
        ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
        for (int i = 0; i < 5; ++i) {
            settle();
            w()->Timer1_Timer();
        }
        shownInsideTheFirst = shown.size();
    });
    QApplication::clipboard()->setText(u"π"_s);
    w()->text1()->paste();
    settle();
    ASSERT_GE(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, zeichenWeggelassenMeldung(u"π"_s));
    EXPECT_EQ(shownInsideTheFirst, 1u);
    for (int i = 0; i < 3; ++i) {
        settle();
        w()->Timer1_Timer();
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].symbol, Meldungssymbol::Kritisch);
    EXPECT_EQ(shown[1].text, u"Die Datenablage ist gerade nicht erreichbar. Der Text "
                             u"„Text_001.txt“ wurde nicht gespeichert; was vorher gespeichert war, "
                             u"ist nicht verloren."_s);
    EXPECT_TRUE(selected().isEmpty());
}

} // namespace
