/*
 * Drives the conveyor belt window through its buttons, keys and frame timer, with the clock and
 * chance source in the test's hands. The fixture opens the registered window, and `frame` moves
 * the clock before each frame so the game catches up by elapsed time. Each test then checks the
 * labels, the sounds played, the messages shown and the account file's bytes. Together they cover
 * starting, typing, restarting, the help window, the high-score blink, broken lesson files, a
 * deleted account, and a score kept through an outage until a restart or the background writer
 * stores it.
 */
#include "forms/messagedialog.h"
#include "forms/picturebuttonwidget.h"
#include "games/beltwidget.h"
#include "games/conveyorbeltwindow.h"
#include "games/gameswindows.h"
#include "records/backgroundwriter.h"
#include "records/fileseams.h"
#include "records/lektionsplan.h"
#include "records/safefiles.h"
#include "support/accountwindowtesting.h"
#include "support/typing.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <chrono>

namespace tpx {
namespace {

using namespace tpx::testing;
using Phase = ConveyorBelt::Phase;

// The belt window of Lena's account on the real lessons, its time and chance in the test's hand.
class BeltWindow : public AccountWindowTest {
  protected:
    // The games windows share the fixture's clock and random source, so belt timing follows
    // `frame` alone; Hilfe is stubbed so the help test can find it loaded.
    void registerWindows() override
    {
        registerGamesWindows(*registry, clock, random);
        stub(QStringLiteral("Lern1"));
        stub(QStringLiteral("Hilfe"));
    }
    // Settling after show lets the load finish its labels and any message before the test looks.
    ConveyorBeltWindow *open()
    {
        auto *w = registry->window<ConveyorBeltWindow>(QStringLiteral("Fließband"));
        w->show();
        settle();
        return w;
    }
    // One frame of the screen timer after `ms`.
    void frame(ConveyorBeltWindow *w, qint64 ms)
    {
        clock.advance(ms);
        w->bildTakt();
    }
    // currentStone counts from 1, so the stone index subtracts one.
    QString dueLetter(ConveyorBeltWindow *w) const
    {
        const ConveyorBelt &belt = w->game();
        return QString(belt.stones()[std::size_t(belt.currentStone() - 1)].letter);
    }
    // Truncate drops any longer old content of the plan; an ASSERT failing here only leaves this
    // helper, not the test.
    void writeLessonOne(const QByteArray &bytes) const
    {
        QFile file(lektionsplanPfad(data.root(), 1));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The clock stands still unless a test advances it, so every belt move in these tests comes
    // from `frame`.
    ManualClock clock;
    SeededRandom random{7};
    std::vector<Meldung> messages;
    // Every Meldung shown while the fixture lives lands here, so tests can count and read them.
    ScopedMeldungsAnzeige recordMessages{[this](const Meldung &m) { messages.push_back(m); }};
};

TEST_F(BeltWindow, waitsWithStartThenPlacesFiveStonesAtTheRightEnd)
{
    ASSERT_TRUE(konto().schreibe(Kontosatz::KontoHighFliessband, Satzwert::fromSingle(7)).ok());
    ConveyorBeltWindow *w = open();
    EXPECT_EQ(w->lblUeb()->text(), QStringLiteral("Spiel: Fließband"));
    EXPECT_EQ(w->lblName()->text(), QStringLiteral("Lena"));
    EXPECT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 1 (Stufe 1)"));
    EXPECT_EQ(w->lblPunkte()->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lblHigh()->text(), QStringLiteral("7"));
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_TRUE(w->cmdNeuesSpiel()->isEnabled());
    // Before START the frame timer is off, so the belt cannot move.
    EXPECT_FALSE(w->bildTaktLaeuft());

    QTest::mouseClick(w->cmdNeuesSpiel(), Qt::LeftButton);
    EXPECT_FALSE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_TRUE(w->bildTaktLaeuft());
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("knopf.wav")});
    for (int i = 0; i < 5; ++i) {
        const auto &stone = w->game().stones()[std::size_t(i)];
        EXPECT_TRUE(stone.visible);
        // Stones stand 38 px apart from 543: 543, 581, 619, 657 and 695.
        EXPECT_EQ(stone.left, 543 + 38 * i);
        EXPECT_NE(stone.letter, QLatin1Char(' '));
    }
    // The belt moves a pixel per 200 ms.
    frame(w, 199);
    // 199 ms is short of the first 200 ms interval; one more millisecond moves the belt one pixel.
    EXPECT_EQ(w->game().stones()[0].left, 543);
    frame(w, 1);
    EXPECT_EQ(w->game().stones()[0].left, 542);
}

TEST_F(BeltWindow, spacePressesStartAsTheButtonWithTheFocus)
{
    ConveyorBeltWindow *w = open();
    // The space goes to START, the button with the focus, rather than to the game as a key.
    test::typeText(w->form(), QStringLiteral(" "));
    EXPECT_FALSE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_EQ(w->game().phase(), Phase::Running);
    // The space that started the game was not judged as a letter.
    EXPECT_EQ(w->lblPunkte()->text(), QStringLiteral("0"));
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("knopf.wav")});
}

TEST_F(BeltWindow, typedLettersClickToTheirEndAndAWrongKeyCostsAPoint)
{
    ConveyorBeltWindow *w = open();
    QTest::mouseClick(w->cmdNeuesSpiel(), Qt::LeftButton);
    // Cleared so only the sounds of the two typed keys are compared.
    player.clear();
    test::typeText(w->form(), dueLetter(w));
    test::typeText(w->form(), QStringLiteral("#"));
    using Played = RecordingSoundPlayer::Played;
    // The right letter's click carries true and the wrong sound false; the window holds the next
    // key until a click flagged true ends.
    const QList<Played> expected{{QStringLiteral("knopf.wav"), true},
                                 {QStringLiteral("Fließbandfalsch.wav"), false}};
    EXPECT_EQ(player.played(), expected);
    EXPECT_TRUE(w->game().stones()[0].typed);
    EXPECT_EQ(w->lblPunkte()->text(), QStringLiteral("-1"));
    // The wrong key pushed the group one stone width, 38 px, to the left.
    EXPECT_EQ(w->game().stones()[0].left, 543 - 38);
}

TEST_F(BeltWindow, anyMouseButtonOnRestartSetsTheGameUpAgainAndStoresNothing)
{
    ASSERT_TRUE(konto().schreibe(Kontosatz::KontoHighFliessband, Satzwert::fromSingle(7)).ok());
    ConveyorBeltWindow *w = open();
    QTest::mouseClick(w->cmdNeuesSpiel(), Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        test::typeText(w->form(), dueLetter(w));
    // After five right letters the group runs back in SlideOut; 15 ms frames carry it through, and
    // one finished group leaves a 190 ms interval.
    while (w->game().phase() == Phase::SlideOut)
        frame(w, 15);
    ASSERT_EQ(w->game().beltIntervalMs(), 190);
    ASSERT_NE(w->lblPunkte()->text(), QStringLiteral("0"));
    const QByteArray before = kontoBytes();
    player.clear();

    // Any mouse button on the restart picture counts; speed, score and stones go back to their
    // first state while the stored high score stays 7.
    QTest::mousePress(w->imgNeu(), Qt::RightButton);
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("knopf.wav")});
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_FALSE(w->bildTaktLaeuft());
    EXPECT_EQ(w->lblPunkte()->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lblHigh()->text(), QStringLiteral("7"));
    EXPECT_EQ(w->game().beltIntervalMs(), 200);
    EXPECT_EQ(w->game().step(), 1);
    for (const auto &stone : w->game().stones())
        EXPECT_FALSE(stone.visible);
    EXPECT_EQ(kontoBytes(), before);
}

TEST_F(BeltWindow, theBeltRunsOnBehindTheHelpWindow)
{
    ConveyorBeltWindow *w = open();
    QTest::mouseClick(w->cmdNeuesSpiel(), Qt::LeftButton);
    QTest::mouseClick(w->imgHilfe(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(registry->window(QStringLiteral("Hilfe"))->isLoaded());
    EXPECT_TRUE(w->bildTaktLaeuft());
    // 67 frames of 15 ms are 1005 ms, five 200 ms belt intervals, so stone 1 stands 5 px further
    // left.
    for (int i = 0; i < 67; ++i)
        frame(w, 15);
    EXPECT_EQ(w->game().stones()[0].left, 543 - 5);
}

TEST_F(BeltWindow, aBeatenHighScoreBlinksBeforeStartComesBack)
{
    ConveyorBeltWindow *w = open();
    QTest::mouseClick(w->cmdNeuesSpiel(), Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        test::typeText(w->form(), dueLetter(w));
    // 200 ms frames let the belt run until the stones reach the end; one finished group already
    // beats the empty high score.
    while (w->game().phase() != Phase::Blink)
        frame(w, 200);
    EXPECT_EQ(w->lblHigh()->text(), w->lblPunkte()->text());
    EXPECT_FALSE(w->cmdNeuesSpiel()->isVisible());
    // The blink starts coloured and turns black after 100 ms.
    EXPECT_EQ(w->lblHigh()->palette().color(QPalette::WindowText), QColor(0, 192, 192));
    frame(w, 100);
    EXPECT_EQ(w->lblHigh()->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(sounds().endsWith(QStringLiteral("typewriterding.wav")));
    // 1900 ms more passes the end of the two-second blink, so START returns and the timer stops.
    frame(w, 1900);
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_EQ(w->lblPunkte()->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->bildTaktLaeuft());
    EXPECT_EQ(konto().lies(Kontosatz::KontoHighFliessband).kind(), Satzwert::Kind::Single);
}

TEST_F(BeltWindow, aLevelTextWithoutLettersSaysSoOncePerLoadAndStartStaysOff)
{
    // The level line holds only spaces, so no stone letter can be drawn from it.
    writeLessonOne("1\r\nEinzeiler\r\nLeer\r\nUnterstufe1\r\nTitel\r\n   \r\nHinweis\r\n");
    ConveyorBeltWindow *w = open();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Lektion 1, Stufe 1")));
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_FALSE(w->cmdNeuesSpiel()->isEnabled());
    // With START disabled, neither the space nor a letter starts a game.
    test::typeText(w->form(), QStringLiteral(" a"));
    EXPECT_TRUE(w->game().startShown());

    // A press on the restart picture does not repeat the message; only a fresh load after closing
    // does.
    QTest::mousePress(w->imgNeu(), Qt::LeftButton);
    EXPECT_EQ(messages.size(), 1U);
    QTest::mouseClick(w->imgEnde(), Qt::LeftButton);
    settle();
    open();
    EXPECT_EQ(messages.size(), 2U);
}

TEST_F(BeltWindow, aMissingLessonFileGivesTheReadersMessageAndCreatesNothing)
{
    // Lesson 4 stage 2 is chosen and its plan deleted, so the load must use the reader's own
    // message for that level.
    stelle(4, 2);
    const QString vier = lektionsplanPfad(data.root(), 4);
    ASSERT_TRUE(QFile::remove(vier));
    ConveyorBeltWindow *w = open();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].text, lektionsstufeLesen(data.root(), 4, 2).message());
    EXPECT_FALSE(w->cmdNeuesSpiel()->isEnabled());
    EXPECT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 4 (Stufe 2)"));
    // The failed read must not leave a new plan file behind.
    EXPECT_FALSE(QFile::exists(vier));
}

TEST_F(BeltWindow, aDeletedAccountKeepsItsHighScoreOutOfTheFolder)
{
    ConveyorBeltWindow *w = open();
    QTest::mouseClick(w->cmdNeuesSpiel(), Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        test::typeText(w->form(), dueLetter(w));
    // The account goes away after the group is finished, so the game-over write meets a missing
    // file.
    ASSERT_TRUE(QFile::remove(kontoPfad()));
    while (w->game().phase() == Phase::Running || w->game().phase() == Phase::SlideOut)
        frame(w, 200);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(w->game().phase(), Phase::Waiting);
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_FALSE(QFile::exists(kontoPfad()));
}

// The data folder goes away during a game: its end tells the outage once
// (the set-up after it can't read the account either and says nothing
// more), and the beaten high score is stored by the restart that finds the
// share back.
TEST_F(BeltWindow, anOutageAtTheGameOverIsToldOnceAndTheRestartStoresItsHighScore)
{
    ConveyorBeltWindow *w = open();
    QTest::mouseClick(w->cmdNeuesSpiel(), Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        test::typeText(w->form(), dueLetter(w));
    const QByteArray before = kontoBytes();
    // The file fault makes the game-over write fail; the loop stops at 1000 frames in case the
    // game never reaches Waiting.
    injectFileFault(EIO);
    for (int i = 0; i < 1000 && w->game().phase() != Phase::Waiting; ++i)
        frame(w, 200);
    clearFileFault();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("nicht erreichbar")));
    EXPECT_EQ(kontoBytes(), before);
    // The set-up after the outage cannot read the account either, so START stays off while the
    // kept score still shows.
    EXPECT_FALSE(w->cmdNeuesSpiel()->isEnabled());
    const QString score = w->lblHigh()->text();
    EXPECT_NE(score, QStringLiteral("0"));

    // With the share back, the restart re-enables START and stores the kept score, which reads
    // back as the label's German text.
    QTest::mousePress(w->imgNeu(), Qt::LeftButton);
    EXPECT_TRUE(w->cmdNeuesSpiel()->isEnabled());
    EXPECT_EQ(w->lblHigh()->text(), score);
    EXPECT_EQ(konto().lies(Kontosatz::KontoHighFliessband).toText(QLocale(QLocale::German)), score);
    EXPECT_EQ(messages.size(), 1U);
}

// Anna's game ends while the share is away and she leaves the window: the
// score she earned belongs to the run and goes into her file once the share
// returns, though no one opens the game again; Ben, who opens it next, keeps
// his own high score.
TEST_F(BeltWindow, aScoreKeptFromAnOutageGoesIntoItsOwnAccountNotTheNextChilds)
{
    // Two accounts in one class; Ben's stored 1 must survive Anna's outage.
    ASSERT_EQ(Kinderkonto::anlegen(data.folder(), "3a/", "Anna").ausgang,
              Kontoanlage::Ausgang::Angelegt);
    ASSERT_EQ(Kinderkonto::anlegen(data.folder(), "3a/", "Ben").ausgang,
              Kontoanlage::Ausgang::Angelegt);
    const Kinderkonto anna(data.folder().kinderkonto("3a/", "Anna").path());
    const Kinderkonto ben(data.folder().kinderkonto("3a/", "Ben").path());
    ASSERT_TRUE(ben.schreibe(Kontosatz::KontoHighFliessband, Satzwert::fromSingle(1)).ok());
    const QLocale german(QLocale::German);

    lauf().AktuellesKonto = QStringLiteral("Anna._");
    ConveyorBeltWindow *w = open();
    QTest::mouseClick(w->cmdNeuesSpiel(), Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        test::typeText(w->form(), dueLetter(w));
    injectFileFault(EIO);
    for (int i = 0; i < 1000 && w->game().phase() != Phase::Waiting; ++i)
        frame(w, 200);
    ASSERT_EQ(messages.size(), 1U);
    const QString score = w->lblHigh()->text();
    ASSERT_NE(score, QStringLiteral("0"));
    ASSERT_NE(score, QStringLiteral("1"));
    // Leaving the window while the write is pending hands the score to the shared background
    // writer.
    QTest::mouseClick(w->imgEnde(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(w->isLoaded());

    // The unstored list names the pending write by the game's title.
    EXPECT_EQ(BackgroundWriter::shared().unstored(),
              QStringList{QStringLiteral("dein High-Score im Spiel \"Spiel: Fließband\"")});

    clearFileFault();
    // The writer's next try, which it makes on its own.
    BackgroundWriter::shared().againNow();
    // The wait is bounded so a write that never finishes fails the test instead of hanging it.
    ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
    EXPECT_EQ(anna.lies(Kontosatz::KontoHighFliessband).toText(german), score);
    // The window reopened for Ben reads his own file, so Anna's kept score cannot reach his label
    // or his account.
    lauf().AktuellesKonto = QStringLiteral("Ben._");
    w = open();
    EXPECT_EQ(w->lblName()->text(), QStringLiteral("Ben"));
    EXPECT_EQ(w->lblHigh()->text(), QStringLiteral("1"));
    EXPECT_EQ(ben.lies(Kontosatz::KontoHighFliessband).toText(german), QStringLiteral("1"));
    EXPECT_EQ(anna.lies(Kontosatz::KontoHighFliessband).toText(german), score);
}

} // namespace
} // namespace tpx
