#include "forms/exercises.h"
#include "forms/messagedialog.h"
#include "forms/picturebuttonwidget.h"
#include "games/cloudshootingwindow.h"
#include "games/cloudskywidget.h"
#include "games/gameswindows.h"
#include "records/fileseams.h"
#include "records/safefiles.h"
#include "support/accountwindowtesting.h"
#include "support/typing.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cerrno>

namespace tpx {
namespace {

using namespace tpx::testing;
using Game = CloudShooting;

// The cloud window of Lena's account on the real lessons, its time and
// chance in the test's hand.
class CloudWindow : public AccountWindowTest {
  protected:
    void registerWindows() override
    {
        registerGamesWindows(*registry, clock, random);
        stub(QStringLiteral("Lern1"));
        stub(QStringLiteral("Hilfe"));
    }
    CloudShootingWindow *open()
    {
        auto *w = registry->window<CloudShootingWindow>(uebungNummer(3)->fenster);
        w->show();
        settle();
        return w;
    }
    // One frame of the screen timer after `ms`.
    void frame(CloudShootingWindow *w, qint64 ms)
    {
        clock.advance(ms);
        w->bildTakt();
    }
    static void startGame(CloudShootingWindow *w)
    {
        QTest::mouseClick(w->cmdNeuesSpiel(), Qt::LeftButton);
    }
    // `time`: X's timestamp, 0 for an event without one.
    static void sendKey(QWidget *form, QEvent::Type type, QChar c, bool autoRepeat,
                        quint64 time = 0)
    {
        QKeyEvent event(type, c.toUpper().unicode(), Qt::NoModifier, QString(c), autoRepeat);
        event.setTimestamp(time);
        QApplication::sendEvent(form, &event);
    }
    static QColor textColour(const QLabel *label)
    {
        return label->palette().color(QPalette::WindowText);
    }

    ManualClock clock;
    SeededRandom random{7};
};

TEST_F(CloudWindow, waitsWithStartThenMovesAndShootsWithTheTreesLetters)
{
    CloudShootingWindow *w = open();
    EXPECT_EQ(w->name(), QStringLiteral("Tastatur3"));
    EXPECT_EQ(w->lblUeb()->text(), QStringLiteral("Spiel: Wolken treffen"));
    EXPECT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 1 (Stufe 1)"));
    EXPECT_EQ(w->lblZeit()->text(), QStringLiteral("60"));
    EXPECT_EQ(w->lblPunkte()->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lblHigh()->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_FALSE(w->bildTaktLaeuft());
    const QString right = w->lblRechts()->text();
    ASSERT_EQ(right.size(), 1);
    ASSERT_EQ(w->lblLinks()->text().size(), 1);
    EXPECT_NE(w->lblLinks()->text(), right);

    // Waiting: the trees' letters do nothing.
    test::typeText(w->form(), right);
    EXPECT_EQ(w->game().figureLeft(), 476);
    EXPECT_TRUE(sounds().isEmpty());

    startGame(w);
    EXPECT_FALSE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_TRUE(w->bildTaktLaeuft());
    test::typeText(w->form(), right);
    EXPECT_EQ(w->game().figureLeft(), 496);
    EXPECT_EQ(sounds(), (QStringList{QStringLiteral("knopf.wav"), QStringLiteral("knopf.wav")}));

    test::typeText(w->form(), QStringLiteral(" "));
    ASSERT_TRUE(w->game().beam());
    const int x = w->game().beam()->x;
    EXPECT_EQ(x, 536);
    const QImage sky = w->himmel()->grab().toImage();
    // The beam, 2 px of #CC6666, stands above the figure.
    const bool beamPainted = sky.pixelColor(x - 1, 440) == CloudSkyWidget::kBeamColour ||
                             sky.pixelColor(x, 440) == CloudSkyWidget::kBeamColour;
    EXPECT_TRUE(beamPainted);
    EXPECT_TRUE(sounds().endsWith(QStringLiteral("kv_Schieben.wav")));
    frame(w, Game::kBeamMs);
    EXPECT_FALSE(w->game().beam());
    // Flitz is green, as the help text says.
    EXPECT_EQ(CloudSkyWidget::figurePicture().toImage().pixelColor(40, 40),
              CloudSkyWidget::kFigureGreen);
}

// X11 sends a release before every repeat (Windows does not), as a pair
// with one timestamp that Qt flags as auto-repeat, or not always.
TEST_F(CloudWindow, heldKeyMovesOnceThroughAutoRepeatUntilReleased)
{
    for (const bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "flagged" : "as X pairs");
        CloudShootingWindow *w = open();
        startGame(w);
        const QChar right = w->lblRechts()->text().at(0);
        QWidget *form = w->form();
        sendKey(form, QEvent::KeyPress, right, false, 100);
        for (quint64 time = 700; time < 800; time += 33) {
            sendKey(form, QEvent::KeyRelease, right, flagged, time);
            sendKey(form, QEvent::KeyPress, right, flagged, time);
        }
        EXPECT_EQ(w->game().figureLeft(), 496);
        sendKey(form, QEvent::KeyRelease, right, false, 850);
        sendKey(form, QEvent::KeyPress, right, false, 900);
        EXPECT_EQ(w->game().figureLeft(), 516);
        sendKey(form, QEvent::KeyRelease, right, false, 950);
        QTest::mouseClick(w->imgEnde(), Qt::LeftButton);
        settle();
    }
}

TEST_F(CloudWindow, restartDuringAGameStoresNothingAndKeepsTheRedTime)
{
    ASSERT_TRUE(konto().schreibe(Kontosatz::KontoHighWolken, Satzwert::fromLong(5)).ok());
    CloudShootingWindow *w = open();
    EXPECT_EQ(w->lblHigh()->text(), QStringLiteral("5"));
    startGame(w);
    while (clock.msecs() < 55000)
        frame(w, 50);
    EXPECT_EQ(w->lblZeit()->text(), QStringLiteral("5"));
    EXPECT_EQ(textColour(w->lblZeit()), CloudShootingWindow::kTimeRed);
    const QByteArray before = kontoBytes();
    player.clear();

    QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("knopf.wav")});
    EXPECT_EQ(kontoBytes(), before);
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_FALSE(w->bildTaktLaeuft());
    EXPECT_EQ(w->lblZeit()->text(), QStringLiteral("60"));
    EXPECT_EQ(textColour(w->lblZeit()), CloudShootingWindow::kTimeRed);
    EXPECT_EQ(w->lblHigh()->text(), QStringLiteral("5"));
}

TEST_F(CloudWindow, newLoadAfterTheEndButtonPutsTheFigureBack)
{
    CloudShootingWindow *w = open();
    startGame(w);
    const QString right = w->lblRechts()->text();
    test::typeText(w->form(), right);
    test::typeText(w->form(), w->lblRechts()->text());
    ASSERT_EQ(w->game().figureLeft(), 516);
    QTest::mouseClick(w->imgEnde(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(w->isLoaded());

    w = open();
    EXPECT_EQ(w->game().figureLeft(), 476);
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
}

TEST_F(CloudWindow, spaceStillShootingAtTheGamesEndLeavesStartForASecond)
{
    ASSERT_TRUE(konto().schreibe(Kontosatz::KontoHighWolken, Satzwert::fromLong(1000)).ok());
    CloudShootingWindow *w = open();
    startGame(w);
    const auto space = [w](bool autoRepeat) {
        sendKey(w->form(), QEvent::KeyPress, u' ', autoRepeat);
    };
    while (w->game().phase() != Game::Phase::Waiting) {
        frame(w, 50);
        // The shot held down as the time runs out.
        space(clock.msecs() > 59000);
    }
    ASSERT_TRUE(w->cmdNeuesSpiel()->isVisible());
    space(true);
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    clock.advance(GameCore::kStartGuardMs - 1);
    space(false);
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    clock.advance(1);
    space(false);
    EXPECT_FALSE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_EQ(w->game().phase(), Game::Phase::Running);
}

// Space held across the game's end as X repeats it: release/press pairs with
// one timestamp, none flagged as auto-repeat. START stays until Space is
// released and pressed again, and not within a second of the end.
TEST_F(CloudWindow, spaceHeldAcrossTheGamesEndAsXRepeatsItStartsNoGame)
{
    ASSERT_TRUE(konto().schreibe(Kontosatz::KontoHighWolken, Satzwert::fromLong(1000)).ok());
    CloudShootingWindow *w = open();
    startGame(w);
    QWidget *form = w->form();
    // X's time runs with the clock; the key repeats at every frame.
    const auto xTime = [this] { return quint64(clock.msecs()) + 1; };
    while (clock.msecs() < 58000)
        frame(w, 50);
    sendKey(form, QEvent::KeyPress, u' ', false, xTime());
    const auto holdFor = [&](qint64 ms) {
        for (const qint64 until = clock.msecs() + ms; clock.msecs() < until;) {
            frame(w, 50);
            sendKey(form, QEvent::KeyRelease, u' ', false, xTime());
            sendKey(form, QEvent::KeyPress, u' ', false, xTime());
        }
    };
    while (w->game().phase() != Game::Phase::Waiting && clock.msecs() < 70000)
        holdFor(50);
    ASSERT_EQ(w->game().phase(), Game::Phase::Waiting);
    const qint64 end = clock.msecs();
    holdFor(3000);
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_EQ(w->game().phase(), Game::Phase::Waiting);

    // Let go and pressed again: that starts the next game.
    sendKey(form, QEvent::KeyRelease, u' ', false, xTime());
    clock.advance(100);
    ASSERT_GE(clock.msecs() - end, GameCore::kStartGuardMs);
    sendKey(form, QEvent::KeyPress, u' ', false, xTime());
    EXPECT_FALSE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_EQ(w->game().phase(), Game::Phase::Running);
}

// The share goes away as a game ends: the window keeps the lesson and high
// score it read, and sets itself up again on its own once the share answers.
// A data folder that vanishes during a game (moved away, or a share
// unmounted, which leaves it without its own folders) is an outage, not an
// account or lesson file that is missing: the window keeps the lesson it
// read, says the data folder can't be reached, and offers START again once
// the folder is back.
TEST_F(CloudWindow, aDataFolderThatVanishesIsAnOutageAndTheGameComesBackWithIt)
{
    const QString root = data.path(QString()).chopped(1);
    for (const QString &folder : {root, data.path(QStringLiteral("Gruppen"))}) {
        SCOPED_TRACE(folder.toStdString());
        std::vector<Meldung> messages;
        ScopedMeldungsAnzeige recorder([&](const Meldung &m) { messages.push_back(m); });
        stelle(5, 2);
        CloudShootingWindow *w = open();
        ASSERT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 5 (Stufe 2)"));
        startGame(w);
        const QString weg = folder + QStringLiteral("-weg");
        ASSERT_TRUE(QDir().rename(folder, weg));
        while (w->game().phase() != Game::Phase::Waiting)
            frame(w, 50);
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("nicht erreichbar")))
            << messages[0].text.toStdString();
        // Only what happened: a read failed, which stores nothing (a high
        // score may just have gone in through the folder held open).
        EXPECT_FALSE(messages[0].text.contains(QStringLiteral("nichts gespeichert")))
            << messages[0].text.toStdString();
        EXPECT_FALSE(w->cmdNeuesSpiel()->isEnabled());
        EXPECT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 5 (Stufe 2)"));
        EXPECT_TRUE(w->ausfallTaktLaeuft());
        w->ausfallTakt();
        EXPECT_FALSE(w->cmdNeuesSpiel()->isEnabled());

        ASSERT_TRUE(QDir().rename(weg, folder));
        w->ausfallTakt();
        EXPECT_TRUE(w->cmdNeuesSpiel()->isEnabled());
        EXPECT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 5 (Stufe 2)"));
        EXPECT_FALSE(w->ausfallTaktLaeuft());
        EXPECT_EQ(messages.size(), 1U);
        w->unload();
        settle();
    }
}

TEST_F(CloudWindow, afterAnOutageAtTheGamesEndTheWindowSetsItselfUpOnceTheShareAnswers)
{
    std::vector<Meldung> messages;
    ScopedMeldungsAnzeige recorder([&](const Meldung &m) { messages.push_back(m); });
    stelle(1, 3);
    ASSERT_TRUE(konto().schreibe(Kontosatz::KontoHighWolken, Satzwert::fromLong(1000)).ok());
    CloudShootingWindow *w = open();
    ASSERT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 1 (Stufe 3)"));
    startGame(w);
    injectFileFault(EIO);
    while (w->game().phase() != Game::Phase::Waiting)
        frame(w, 50);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("nicht erreichbar")));
    EXPECT_FALSE(w->cmdNeuesSpiel()->isEnabled());
    EXPECT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 1 (Stufe 3)"));
    EXPECT_EQ(w->lblHigh()->text(), QStringLiteral("1000"));
    EXPECT_TRUE(w->ausfallTaktLaeuft());
    // Still away: nothing changes, nothing more is said.
    w->ausfallTakt();
    EXPECT_FALSE(w->cmdNeuesSpiel()->isEnabled());
    EXPECT_TRUE(w->ausfallTaktLaeuft());

    clearFileFault();
    w->ausfallTakt();
    EXPECT_TRUE(w->cmdNeuesSpiel()->isEnabled());
    EXPECT_EQ(w->lblLinks()->text().size(), 1);
    EXPECT_EQ(w->lblRechts()->text().size(), 1);
    EXPECT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 1 (Stufe 3)"));
    EXPECT_FALSE(w->ausfallTaktLaeuft());
    EXPECT_EQ(messages.size(), 1U);
}

} // namespace
} // namespace tpx
