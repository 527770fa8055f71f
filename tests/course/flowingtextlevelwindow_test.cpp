/*
 * Drives FlowingTextLevelWindow through the course window registry on a data folder with the
 * lesson files. The tests check labels, cell colours, keyboard guidance, played sounds, stored
 * account records and which window is loaded. The fixture writes account records with account(),
 * replaces lesson 5 with a flowing-text lesson of chosen level texts through lesson5(), and opens
 * the window with open(). Keys go to the text display widget, the played sounds are read from
 * player, and messages go into a vector instead of a box. The window reads a ManualClock, and the
 * tests call timer1Tick, timer2Tick and schreibTakt themselves, so every countdown step, blink or
 * stored write happens at an instant the test picks.
 */
#include "course/coursehomewindow.h"
#include "course/flowingtextlevelwindow.h"
#include "course/levelrecords.h"
#include "coursewindowtesting.h"
#include "forms/messagedialog.h"
#include "forms/picturebuttonwidget.h"
#include "keyboard/keyboardwidget.h"
#include "keyboard/textdisplaywidget.h"
#include "platform/codepage1252.h"
#include "records/backgroundwriter.h"
#include "records/fileseams.h"
#include "records/kinderkonto.h"
#include "records/lektionsplan.h"
#include "records/safefiles.h"
#include "support/typing.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <cerrno>
#include <chrono>
#include <vector>

namespace tpx {
namespace {

using testing::settle;

// Sound file names as the player records them.
const QString knopf = QStringLiteral("knopf.wav");
const QString falsch = QStringLiteral("falsch.wav");
const QString ding = QStringLiteral("typewriterding.wav");

// Lena of 3a in a data folder with the real lesson files and the course
// windows; the level window reads the time from a hand-driven clock.
class FlowingTextLevelWindowTest : public testing::CourseWindowTest {
  protected:
    void SetUp() override
    {
        CourseWindowTest::SetUp();
        // Registers the level window with the fixture's ManualClock, so its countdown and blink
        // read the time the test sets.
        registerFlowingTextLevelWindow(*registry, clock);
        stub(QStringLiteral("Lern1"));
    }

    CourseHomeWindow *courseHome()
    {
        return registry->window<CourseHomeWindow>(CourseHomeWindow::Name);
    }

    // Lesson, level, passes, time option and pace as a teacher set them.
    void account(int lesson, int level, int passes = 1, int timeOption = 0, int pace = 10,
                 double accuracy = 0)
    {
        // Writes all six records at once, each typed as the account holds it: lesson, level and
        // time option as 16-bit integers, passes and pace as longs, and accuracy as a double.
        ASSERT_TRUE(
            konto()
                .schreibe({{Kontosatz::KontoLektion, Satzwert::fromInteger(qint16(lesson))},
                           {Kontosatz::KontoStufe, Satzwert::fromInteger(qint16(level))},
                           {Kontosatz::KontoWdh, Satzwert::fromLong(passes)},
                           {Kontosatz::KontoBalken, Satzwert::fromInteger(qint16(timeOption))},
                           {Kontosatz::KontoSpeed, Satzwert::fromLong(pace)},
                           {Kontosatz::KontoGenau, Satzwert::fromDouble(accuracy)}})
                .ok());
    }

    // Replaces lesson 5 by a flowing-text lesson of the given level texts.
    void lesson5(const QStringList &levels)
    {
        // Header lines give the level count and the lesson kind, then four lines follow per level
        // with the level text third; every line ends in CR LF.
        QString text =
            QString::number(levels.size()) + QStringLiteral("\r\nFließtext\r\nProbe\r\n");
        for (int k = 0; k < levels.size(); ++k) {
            text += QStringLiteral("Unterstufe%1\r\nStufe %1\r\n%2\r\nSchau nicht hin!\r\n")
                        .arg(k + 1)
                        .arg(levels[k]);
        }
        // Truncate drops the real lesson 5, so only these levels remain; the text is written in
        // code page 1252.
        QFile file(data.path(QStringLiteral("Data/Tastatur/Lektion5.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_GT(file.write(cp1252::encode(text)), 0);
    }

    FlowingTextLevelWindow *open()
    {
        auto *w = registry->window<FlowingTextLevelWindow>(FlowingTextLevelWindow::Name);
        w->show();
        // Sounds from opening are cleared, so each test counts only what its own keys cause.
        player.clear();
        return w;
    }

    void type(FlowingTextLevelWindow *w, const QString &text)
    {
        test::typeText(w->picture1(), text);
    }

    static QRgb colour(FlowingTextLevelWindow *w, int cell)
    {
        // cellColor takes cell numbers starting at 1, like the level model.
        return w->picture1()->cellColor(cell).rgb();
    }

    ManualClock clock;
    std::vector<Meldung> messages;
    // Every message the code would show is collected here instead, so tests can assert there was
    // none or inspect its text and symbol.
    ScopedMeldungsAnzeige recordMessages{[this](const Meldung &m) { messages.push_back(m); }};
};

const QString twenty = QStringLiteral("abcdefghijklmnopqrst");

TEST_F(FlowingTextLevelWindowTest, opensWithTheLevelCountersAndTheCursorOnTheFirstCell)
{
    lesson5({twenty});
    // Three passes and a stored accuracy of 87.5, which the label shows with a comma and two
    // decimals.
    account(5, 1, 3, 0, 10, 87.5);
    FlowingTextLevelWindow *w = open();
    ASSERT_TRUE(w->isLoaded());
    EXPECT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 5 (Stufe 1)"));
    EXPECT_EQ(w->lblDurchgang()->text(), QStringLiteral("1 / 3"));
    EXPECT_EQ(w->lblFehler()->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lblGenau()->text(), QStringLiteral("87,50 %"));
    EXPECT_EQ(w->lblUeb()->text(), QStringLiteral("Tippomatix - Der Kurs"));
    EXPECT_EQ(w->picture1()->geometry(), QRect(44, 413, 722, 106));
    EXPECT_EQ(w->picture1()->textLayout().characterCount(), 20);
    EXPECT_EQ(colour(w, 1), TextDisplayWidget::Current);
    EXPECT_EQ(colour(w, 2), TextDisplayWidget::White);
    // Without the time option there is no clock and nothing blinks.
    EXPECT_FALSE(w->imgUhr()->isVisibleTo(w->form()));
    EXPECT_FALSE(w->lblZeit()->isVisibleTo(w->form()));
    EXPECT_FALSE(w->cmdNeu()->isVisibleTo(w->form()));
    EXPECT_FALSE(w->tickRunning());
    EXPECT_FALSE(w->blinkRunning());
    EXPECT_EQ(w->picture1()->focusPolicy(), Qt::StrongFocus);
    // The guidance points at the first character's key, F.
    EXPECT_TRUE(w->keyboard()->model().frameVisible());
}

TEST_F(FlowingTextLevelWindowTest, typedKeysColourTheCellsAndSoundAsTheRulesSay)
{
    lesson5({twenty});
    account(5, 1, 3, 0, 10, 90);
    FlowingTextLevelWindow *w = open();
    // Frame of the guidance on the first key, kept to tell it apart from the Backspace frame
    // later.
    const QRect firstKeyFrame = w->keyboard()->model().frameRect();

    // A wrong first key only flashes: no sound, no colour, no accuracy.
    type(w, QStringLiteral("x"));
    EXPECT_TRUE(sounds().isEmpty());
    EXPECT_EQ(colour(w, 1), TextDisplayWidget::Current);
    // The stored accuracy is still the 90 written by account().
    EXPECT_EQ(konto().lies(Kontosatz::KontoGenau).number(), 90.0);
    EXPECT_FALSE(w->tickRunning());

    type(w, QStringLiteral("abcd"));
    // Four correct keys play one Knopf each, and the first of them starts the tick timer.
    EXPECT_EQ(sounds(), QStringList(4, knopf));
    for (int cell = 1; cell <= 4; ++cell)
        EXPECT_EQ(colour(w, cell), TextDisplayWidget::Correct) << cell;
    EXPECT_EQ(colour(w, 5), TextDisplayWidget::Current);
    EXPECT_TRUE(w->tickRunning());
    // Lesson 5: (90 × 5 + 100) / 6 after the first key, and so on; shown as stored.
    const double stored = *konto().lies(Kontosatz::KontoGenau).number();
    EXPECT_EQ(w->lblGenau()->text(), accuracyText(stored));
    EXPECT_GT(stored, 90.0);

    // A wrong key at cell 5: red, "falsch.wav", one error, the cursor on
    // cell 6 and the guidance on Backspace.
    player.clear();
    type(w, QStringLiteral("x"));
    EXPECT_EQ(sounds(), QStringList{falsch});
    EXPECT_EQ(colour(w, 5), TextDisplayWidget::Wrong);
    EXPECT_EQ(colour(w, 6), TextDisplayWidget::Current);
    EXPECT_EQ(w->lblFehler()->text(), QStringLiteral("1"));
    const QRect backspaceFrame = w->keyboard()->model().frameRect();
    EXPECT_NE(backspaceFrame, firstKeyFrame);

    // Only Backspace acts now.
    player.clear();
    type(w, QStringLiteral("ef"));
    EXPECT_TRUE(sounds().isEmpty());
    EXPECT_EQ(colour(w, 6), TextDisplayWidget::Current);
    // '\b' is Backspace; besides whitening cell 6 it moves the guidance off Backspace.
    type(w, QStringLiteral("\b"));
    EXPECT_EQ(sounds(), QStringList{knopf});
    EXPECT_EQ(colour(w, 6), TextDisplayWidget::White);
    EXPECT_EQ(colour(w, 5), TextDisplayWidget::Current);
    EXPECT_NE(w->keyboard()->model().frameRect(), backspaceFrame);

    // The right key turns the red cell green.
    type(w, QStringLiteral("e"));
    EXPECT_EQ(colour(w, 5), TextDisplayWidget::Correct);
    EXPECT_EQ(colour(w, 6), TextDisplayWidget::Current);
    EXPECT_EQ(w->lblFehler()->text(), QStringLiteral("1"));

    // Backspace without an error steps back and whitens, down to cell 1 and no further.
    player.clear();
    type(w, QStringLiteral("\b\b"));
    EXPECT_EQ(colour(w, 6), TextDisplayWidget::White);
    EXPECT_EQ(colour(w, 5), TextDisplayWidget::White);
    EXPECT_EQ(colour(w, 4), TextDisplayWidget::Current);
    EXPECT_EQ(colour(w, 3), TextDisplayWidget::Correct);
    // From cell 4, three Backspaces reach cell 1 and the last two make no sound, so together with
    // the two before there are five Knopf sounds since the clear.
    type(w, QStringLiteral("\b\b\b\b\b"));
    EXPECT_EQ(sounds(), QStringList(5, knopf)) << "Backspace at cell 1 is silent";
    EXPECT_EQ(colour(w, 1), TextDisplayWidget::Current);
}

TEST_F(FlowingTextLevelWindowTest, upperCaseIsAWrongKeyWhereLowerCaseIsDue)
{
    lesson5({QStringLiteral("aa Äpfel über")});
    account(5, 1, 2);
    FlowingTextLevelWindow *w = open();
    // Typing 'A' where 'a' is due counts as a wrong key.
    type(w, QStringLiteral("aA"));
    EXPECT_EQ(colour(w, 2), TextDisplayWidget::Wrong);
    // Backspace, then the rest of the text from the second 'a', finishes pass 1 of 2.
    type(w, QStringLiteral("\ba Äpfel über"));
    // The pass ended with the umlauts typed through the German keys.
    EXPECT_EQ(sounds().count(ding), 1);
    EXPECT_EQ(w->lblDurchgang()->text(), QStringLiteral("2 / 2"));
}

QString fourLines()
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("wort ");
    // Sixty words, enough for at least four display lines.
    return text.trimmed();
}

TEST_F(FlowingTextLevelWindowTest, fourthLineScrollsTheStripUpOneLineAndBackspaceScrollsItDown)
{
    const QString text = fourLines();
    lesson5({text});
    account(5, 1);
    FlowingTextLevelWindow *w = open();
    const TextLayout &layout = w->picture1()->textLayout();
    ASSERT_GE(layout.lineCount(), 4);
    auto firstOfLine = [&](int line) {
        int p = 1;
        while (layout.cell(p).line < line)
            ++p;
        return p;
    };
    // Line numbers are zero-based, so this is the first cell of the fourth line.
    const int lineFour = firstOfLine(3);
    // Types through the last character of the third line, so the cursor lands on the fourth line's
    // first cell.
    type(w, text.left(lineFour - 1));
    const TextCell &cursor = layout.cell(lineFour);
    // A point three pixels inside the cursor cell, lifted by one line pitch to where the cell
    // shows after one line of scrolling.
    const QPoint inCursor(cursor.left + 3, cursor.top - 32 + 3);
    EXPECT_EQ(w->picture1()->scrolledLines(), 0) << "no scrolling inside the key event";

    // The scroll waits for the tick timer, called here by hand.
    w->timer1Tick();
    EXPECT_EQ(w->picture1()->scrolledLines(), 1);
    // The cursor cell shows in the third visible line, one pitch of 32 pixels up.
    const QImage shown = w->picture1()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(inCursor).rgb(), TextDisplayWidget::Current);
    w->timer1Tick();
    EXPECT_EQ(w->picture1()->scrolledLines(), 1) << "one line per step";

    // Back into the first line, now above the view.
    type(w, QString(lineFour - firstOfLine(1) + 1, QChar(u'\b')));
    EXPECT_EQ(w->level()->position(), firstOfLine(1) - 1);
    w->timer1Tick();
    EXPECT_EQ(w->picture1()->scrolledLines(), 0);
}

QString thirtySeven()
{
    return QStringLiteral("fjfj dkdk slsl fjfj dkdk slsl fjfj dk"); // 37 characters
}

TEST_F(FlowingTextLevelWindowTest, countdownTurnsRedInItsLastTenSecondsAndRunsOutToTheNewTry)
{
    ASSERT_EQ(thirtySeven().size(), 37);
    lesson5({thirtySeven()});
    // Three passes, time option on, pace 15: a 55 s limit for the 37 characters.
    account(5, 1, 3, 1, 15);
    FlowingTextLevelWindow *w = open();
    QWidget *form = w->form();
    EXPECT_TRUE(w->imgUhr()->isVisibleTo(form));
    EXPECT_TRUE(w->lblZeit()->isVisibleTo(form));
    EXPECT_EQ(w->lblZeit()->text(), QStringLiteral("55"));
    // Only the blink timer runs until the first correct key starts the tick timer.
    EXPECT_TRUE(w->blinkRunning());
    EXPECT_FALSE(w->tickRunning());

    // One finished pass first: the new try keeps the pass number.
    type(w, thirtySeven());
    EXPECT_EQ(w->lblDurchgang()->text(), QStringLiteral("2 / 3"));
    EXPECT_FALSE(w->tickRunning()) << "the next pass waits for its first correct key";
    EXPECT_EQ(w->lblZeit()->text(), QStringLiteral("55"));

    // The second pass begins at 100 s, and its first correct key starts the countdown there.
    clock.set(100000);
    type(w, QStringLiteral("fj"));
    ASSERT_TRUE(w->tickRunning());
    // 45.4 s into the pass, the figure reads 10 and turns red.
    clock.set(100000 + 45400);
    w->timer1Tick();
    EXPECT_EQ(w->lblZeit()->text(), QStringLiteral("10"));
    EXPECT_EQ(w->lblZeit()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The figure blinks in the blink timer's rhythm.
    bool seenHidden = false;
    bool seenShown = false;
    // Four blink steps are enough to see the figure both hidden and shown.
    for (int i = 0; i < 4; ++i) {
        clock.advance(FlowingTextLevelWindow::BlinkMs);
        w->timer2Tick();
        (w->lblZeit()->isVisibleTo(form) ? seenShown : seenHidden) = true;
    }
    EXPECT_TRUE(seenShown && seenHidden);

    player.clear();
    // 54.6 s into the pass the time is up: Falsch plays, both timers stop and the new-try button
    // appears.
    clock.set(100000 + 54600);
    w->timer1Tick();
    EXPECT_EQ(w->lblZeit()->text(), QStringLiteral("0"));
    EXPECT_EQ(sounds(), QStringList{falsch});
    EXPECT_TRUE(w->cmdNeu()->isVisibleTo(form));
    EXPECT_EQ(w->cmdNeu()->geometry(), QRect(378, 294, 48, 48));
    EXPECT_FALSE(w->imgUhr()->isVisibleTo(form)) << "the button takes the clock's place";
    EXPECT_FALSE(w->tickRunning());
    EXPECT_FALSE(w->blinkRunning());

    // Every key is ignored now, without sound, colour or flash.
    player.clear();
    // 'f', Backspace and 'x' leave cell 3 as the cursor and light no key.
    type(w, QStringLiteral("f\bx"));
    EXPECT_TRUE(sounds().isEmpty());
    EXPECT_EQ(colour(w, 3), TextDisplayWidget::Current);
    EXPECT_TRUE(w->keyboard()->flash().litKeys().isEmpty());

    // The new try keeps pass 2, brings back the clock with a full black countdown, resets the
    // cells and restarts the blink timer, after which typing works again.
    QTest::mouseClick(w->cmdNeu(), Qt::LeftButton);
    EXPECT_EQ(sounds(), QStringList{knopf});
    EXPECT_FALSE(w->cmdNeu()->isVisibleTo(form));
    EXPECT_TRUE(w->imgUhr()->isVisibleTo(form));
    EXPECT_TRUE(w->lblZeit()->isVisibleTo(form));
    EXPECT_EQ(w->lblZeit()->text(), QStringLiteral("55"));
    EXPECT_EQ(w->lblZeit()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(w->lblDurchgang()->text(), QStringLiteral("2 / 3"));
    EXPECT_EQ(colour(w, 1), TextDisplayWidget::Current);
    EXPECT_EQ(colour(w, 2), TextDisplayWidget::White);
    EXPECT_TRUE(w->blinkRunning());
    type(w, QStringLiteral("f"));
    EXPECT_EQ(colour(w, 1), TextDisplayWidget::Correct);
}

TEST_F(FlowingTextLevelWindowTest, cursorCellBlinksBetweenTheTwoGreysWithTheTimeOption)
{
    lesson5({twenty});
    account(5, 1, 1, 1, 10);
    FlowingTextLevelWindow *w = open();
    std::vector<QRgb> seen;
    // Samples cell 1 before each of three blink steps.
    for (int i = 0; i < 3; ++i) {
        seen.push_back(colour(w, 1));
        clock.advance(FlowingTextLevelWindow::BlinkMs);
        w->timer2Tick();
    }
    EXPECT_EQ(seen, (std::vector<QRgb>{TextDisplayWidget::Current, TextDisplayWidget::CurrentBlink,
                                       TextDisplayWidget::Current}));
}

TEST_F(FlowingTextLevelWindowTest, emptyLevelTextIsRefusedWithAMessageAndTheCourseHome)
{
    // A lesson whose only level text is empty.
    lesson5({QString()});
    account(5, 1);
    registry->window(FlowingTextLevelWindow::Name)->show();
    settle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].symbol, Meldungssymbol::Kritisch);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("keinen Text")))
        << messages[0].text.toStdString();
    EXPECT_FALSE(registry->window(FlowingTextLevelWindow::Name)->isLoaded());
    EXPECT_TRUE(courseHome()->isLoaded());
}

TEST_F(FlowingTextLevelWindowTest, missingLessonFileIsReportedAndLeadsBackToTheCourseHome)
{
    // Without the lesson file the window cannot load; the test only needs some message text.
    ASSERT_TRUE(QFile::remove(data.path(QStringLiteral("Data/Tastatur/Lektion5.txt"))));
    account(5, 1);
    registry->window(FlowingTextLevelWindow::Name)->show();
    settle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].text.isEmpty());
    EXPECT_TRUE(courseHome()->isLoaded());
}

TEST_F(FlowingTextLevelWindowTest, failedAccuracyWriteShowsAMessageAndLeadsBackWithoutRecreating)
{
    lesson5({twenty});
    account(5, 1);
    FlowingTextLevelWindow *w = open();
    // The account was deleted on another computer meanwhile.
    ASSERT_TRUE(QFile::remove(konto().path()));
    // The first correct key writes the accuracy. The write fails, a message names the account's
    // owner, the account file is not created again, and the window gives way to the course home.
    type(w, QStringLiteral("a"));
    settle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Lena")))
        << messages[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(konto().path()));
    EXPECT_FALSE(w->isLoaded());
    EXPECT_TRUE(courseHome()->isLoaded());
}

// The share is away as the last pass ends: the window stays, says so in
// its outage line (no box takes the keys), and the next key stores exactly
// the next level.
TEST_F(FlowingTextLevelWindowTest, anAdvanceTheShareCantTakeIsStoredOnceByTheNextKey)
{
    // Two levels, so finishing level 1's single pass advances the stored level to 2.
    lesson5({QStringLiteral("ab"), QStringLiteral("cd")});
    account(5, 1);
    FlowingTextLevelWindow *w = open();
    type(w, QStringLiteral("a"));
    // File access fails with EIO from here on, including the advance at the end of the pass.
    injectFileFault(EIO);
    type(w, QStringLiteral("b"));
    settle();
    EXPECT_TRUE(messages.empty());
    ASSERT_NE(w->lblStoerung(), nullptr);
    EXPECT_TRUE(w->lblStoerung()->isVisible());
    EXPECT_TRUE(w->lblStoerung()->text().contains(QStringLiteral("nicht erreichbar")));
    EXPECT_TRUE(w->isLoaded());
    // A key while the share is still away leaves the window loaded.
    type(w, QStringLiteral("x"));
    EXPECT_TRUE(w->isLoaded());
    clearFileFault();
    // With the fault cleared, the next key stores lesson 5, level 2, and returns to the course
    // home.
    type(w, QStringLiteral("x"));
    settle();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_TRUE(courseHome()->isLoaded());
    EXPECT_TRUE(konto().lies(Kontosatz::KontoLektion).sameAs(Satzwert::fromInteger(5)));
    EXPECT_TRUE(konto().lies(Kontosatz::KontoStufe).sameAs(Satzwert::fromInteger(2)));
    EXPECT_TRUE(messages.empty());
}

// The same advance, with no key to come: the window's timer takes it once
// the share answers; a child who leaves while the share is still away
// leaves it with the run, which stores it once the share answers.
TEST_F(FlowingTextLevelWindowTest, aPendingAdvanceIsStoredByTheTimerOrAfterTheWindowWent)
{
    lesson5({QStringLiteral("ab"), QStringLiteral("cd")});
    // Each round starts from level 1 again, because the round before stored level 2.
    for (const bool shareBack : {true, false}) {
        SCOPED_TRACE(shareBack);
        account(5, 1);
        messages.clear();
        FlowingTextLevelWindow *w = open();
        type(w, QStringLiteral("a"));
        injectFileFault(EIO);
        type(w, QStringLiteral("b"));
        settle();
        // The pending advance waits for the window's write timer.
        EXPECT_TRUE(w->schreibTaktLaeuft());
        if (shareBack) {
            clearFileFault();
            // Retries the writer now and waits for it before running the window's timer step by
            // hand.
            BackgroundWriter::shared().againNow();
            ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
            w->schreibTakt();
        } else {
            // Leaves through imNeu while the share is still away.
            QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
        }
        settle();
        EXPECT_FALSE(w->isLoaded());
        EXPECT_TRUE(courseHome()->isLoaded());
        // Before the writer drains, imKonto shows level 2 only in the round where the timer stored
        // it.
        EXPECT_TRUE(
            imKonto(Kontosatz::KontoStufe).sameAs(Satzwert::fromInteger(shareBack ? 2 : 1)));
        clearFileFault();
        // Once the share answers, the run stores the advance in both rounds.
        BackgroundWriter::shared().againNow();
        ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
        EXPECT_TRUE(konto().lies(Kontosatz::KontoStufe).sameAs(Satzwert::fromInteger(2)));
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(FlowingTextLevelWindowTest, backButtonLeavesThePassAndGoesToTheCourseHome)
{
    lesson5({twenty});
    account(5, 1);
    FlowingTextLevelWindow *w = open();
    type(w, QStringLiteral("abc"));
    player.clear();
    // The back button plays Knopf, unloads the window, stops the tick timer and leaves the stored
    // level at 1.
    QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
    settle();
    EXPECT_EQ(sounds(), QStringList{knopf});
    EXPECT_FALSE(w->isLoaded());
    EXPECT_FALSE(w->tickRunning());
    EXPECT_TRUE(courseHome()->isLoaded());
    EXPECT_EQ(konto().lies(Kontosatz::KontoStufe).number(), 1.0);

    // Opened again, the window starts with pass 1 at cell 1.
    w = open();
    EXPECT_EQ(w->lblDurchgang()->text(), QStringLiteral("1 / 1"));
    EXPECT_EQ(w->level()->position(), 1);
}

// The real lesson 5 ("Fließtext"), opened from the course home and typed
// through as a child types it, an error taken back on the way, until the
// level advances and the course home shows the next level.
TEST_F(FlowingTextLevelWindowTest, realFlowingTextLessonTypedThroughAdvancesToTheNextLevel)
{
    struct Case {
        int level;
        int passes;
        const char *lessonShown;
        const char *levelShown;
        int nextLesson;
        int nextLevel;
    };
    // Level 1 with three passes advances to level 2 of lesson 5; level 12, the last, with one pass
    // advances to lesson 6, level 1.
    for (const Case &c : {Case{1, 3, "Lektion 5", "Stufe 2 von 12", 5, 2},
                          Case{12, 1, "Lektion 6", "Stufe 1 von 12", 6, 1}}) {
        SCOPED_TRACE(c.level);
        account(5, c.level, c.passes);
        // Reads the real level text from the data folder, so the test types what the lesson holds.
        const LektionsplanErgebnis read = lektionsstufeLesen(data.root(), 5, c.level);
        ASSERT_TRUE(read) << read.message().toStdString();
        ASSERT_EQ(read->LektionArt, QStringLiteral("Fließtext"));
        const QString text = read->StufeText;

        courseHome()->show();
        // The course home's button is what opens the level window here.
        QTest::mouseClick(courseHome()->cmdNeuesSpiel(), Qt::LeftButton);
        settle();
        auto *w = registry->window<FlowingTextLevelWindow>(FlowingTextLevelWindow::Name);
        ASSERT_TRUE(w->isLoaded());
        EXPECT_FALSE(courseHome()->isLoaded());
        player.clear();
        for (int pass = 1; pass <= c.passes; ++pass) {
            EXPECT_EQ(w->lblDurchgang()->text(), QStringLiteral("%1 / %2").arg(pass).arg(c.passes));
            // Each pass types ten correct characters, then a wrong '#' taken back by Backspace,
            // one tick, and the rest, giving one Falsch and one Ding per pass.
            type(w, text.left(10));
            type(w, QStringLiteral("#\b"));
            clock.advance(FlowingTextLevelWindow::TickMs);
            w->timer1Tick();
            type(w, text.mid(10));
        }
        settle();
        EXPECT_FALSE(w->isLoaded());
        ASSERT_TRUE(courseHome()->isLoaded());
        EXPECT_EQ(courseHome()->lblLektion()->text(), QString::fromUtf8(c.lessonShown));
        EXPECT_EQ(courseHome()->lblStufe()->text(), QString::fromUtf8(c.levelShown));
        EXPECT_EQ(sounds().count(ding), c.passes);
        EXPECT_EQ(sounds().count(falsch), c.passes);
        const Satzwert lesson = konto().lies(Kontosatz::KontoLektion);
        const Satzwert level = konto().lies(Kontosatz::KontoStufe);
        // Lesson and level are stored as integers.
        EXPECT_EQ(lesson.kind(), Satzwert::Kind::Integer);
        EXPECT_EQ(lesson.number(), double(c.nextLesson));
        EXPECT_EQ(level.kind(), Satzwert::Kind::Integer);
        EXPECT_EQ(level.number(), double(c.nextLevel));
        EXPECT_TRUE(messages.empty());
        // Unloading the course home lets the next case show it fresh.
        courseHome()->unload();
        settle();
    }
}

// The accuracy of a pass's last key is stored before the next pass is set
// up, so the label of the new pass shows what the account holds.
TEST_F(FlowingTextLevelWindowTest, accuracyShownAfterAPassEqualsTheStoredRecord)
{
    lesson5({QStringLiteral("abcd")});
    account(5, 1, 3, 0, 10, 90);
    FlowingTextLevelWindow *w = open();
    // QChar(8) is Backspace, so the pass of four letters ends with an error taken back.
    type(w, QStringLiteral("abx") + QChar(8) + QStringLiteral("cd"));
    ASSERT_EQ(w->level()->passNumber(), 2);
    const double stored = accuracyFromRecord(konto().lies(Kontosatz::KontoGenau));
    // The label must show the stored accuracy with the same formatting.
    EXPECT_EQ(w->lblGenau()->text(), accuracyText(stored));
}

} // namespace
} // namespace tpx
