/*
 * Tests the falling-stones window as the user meets it, built through the game registry with a
 * ManualClock and a SeededRandom. Keys reach the window's form as Qt key events. Time moves only
 * through frame, which advances the clock and calls bildTakt by hand. What is drawn is checked by
 * grabbing the form and reading the pixel at a cell's centre. The letters come from the lesson and
 * the seeded draws, so tests read them from lblLinks and lblRechts instead of assuming them.
 */
#include "forms/picturebuttonwidget.h"
#include "games/fallingstoneswidget.h"
#include "games/fallingstoneswindow.h"
#include "games/gameswindows.h"
#include "support/accountwindowtesting.h"
#include "support/typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace tpx {
namespace {

using namespace tpx::testing;
using Phase = FallingStonesGame::Phase;

// The falling-stones window of Lena's account on the real lessons, its time
// and chance in the test's hand.
class StonesWindow : public AccountWindowTest {
  protected:
    void registerWindows() override
    {
        // Hands the test's clock and random to the games windows so timing and draws are under the
        // test's control.
        registerGamesWindows(*registry, clock, random);
        stub(QStringLiteral("Lern1"));
        stub(QStringLiteral("Hilfe"));
    }
    FallingStonesWindow *open()
    {
        auto *w = registry->window<FallingStonesWindow>(QStringLiteral("Tetris"));
        w->show();
        settle();
        return w;
    }
    void frame(FallingStonesWindow *w, qint64 ms)
    {
        clock.advance(ms);
        // Calls the frame handler by hand after moving the clock, so ticks happen exactly at the
        // times the test sets.
        w->bildTakt();
    }
    // START by Space and the first tick: the first piece and letters are in.
    void startGame(FallingStonesWindow *w)
    {
        test::typeText(w->form(), u" ");
        // 1000 ms is the first fall interval, so one frame brings the first tick.
        frame(w, 1000);
    }
    // A key press as the keyboard sends it, held keys repeating.
    static void key(QWidget *form, QEvent::Type type, const QString &text, bool autoRepeat)
    {
        // Maps a letter a to z to its Qt key code via its lower case, so upper and lower case
        // share a code; text must start with a letter.
        const int code = Qt::Key_A + (text.at(0).toLower().unicode() - u'a');
        QKeyEvent event(type, code, Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(form, &event);
    }
    static QColor shown(FallingStonesWindow *w, const QRect &cell)
    {
        const QImage image = w->form()->grab().toImage();
        // Reads a fresh grab of the form, so the check sees what was painted rather than the
        // model's state.
        return image.pixelColor(cell.center());
    }

    ManualClock clock;
    // Fixed seed, so letters and pieces repeat from run to run.
    SeededRandom random{5};
};

TEST_F(StonesWindow, waitsWithStartOverTheShaftUntilSpaceStartsTheGame)
{
    ASSERT_TRUE(konto().schreibe(Kontosatz::KontoHighSteine, Satzwert::fromInteger(57)).ok());
    FallingStonesWindow *w = open();
    EXPECT_EQ(w->lblUeb()->text(), QStringLiteral("Spiel: Fallende Steine"));
    EXPECT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 1 (Stufe 1)"));
    EXPECT_EQ(w->lblScore()->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lblHigh()->text(), QStringLiteral("57"));
    EXPECT_EQ(w->lblHigh()->geometry(), QRect(21, 434, 225, 43));
    EXPECT_EQ(w->cmdNeuesSpiel()->geometry(), QRect(217, 182, 365, 81));
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_FALSE(w->bildTaktLaeuft());
    const FallingStones &board = w->game().board();
    const int first = board.naechsterTyp();
    int previewed = 0;
    for (int r = 1; r <= FallingStones::kPreviewRows; ++r) {
        for (int c = 1; c <= FallingStones::kPreviewColumns; ++c) {
            const QColor colour = shown(w, FallingStonesWidget::previewRect(c, r));
            EXPECT_EQ(colour, QColor(board.previewColour(c, r)));
            // Counts preview cells in the first piece's colour; a piece has four.
            previewed += colour == QColor(FallingStones::farbe(first));
        }
    }
    EXPECT_EQ(previewed, 4);

    test::typeText(w->form(), u"a");
    // Only Space starts; a letter neither starts nor sounds.
    EXPECT_TRUE(sounds().isEmpty()) << "letters are not START's";
    test::typeText(w->form(), u" ");
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("knopf.wav")});
    EXPECT_FALSE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_TRUE(w->bildTaktLaeuft());
    // Letters appear only with the first tick.
    EXPECT_EQ(w->lblLinks()->text(), QString());

    frame(w, 1000);
    EXPECT_EQ(board.figurtyp(), first);
    EXPECT_FALSE(w->lblLinks()->text().isEmpty());
    EXPECT_NE(w->lblLinks()->text(), w->lblRechts()->text());
    // Lesson 1's letters are drawn from a, s, d and f.
    EXPECT_TRUE(QStringLiteral("asdf").contains(w->lblLinks()->text()));
    for (const auto &[x, y] : board.figurZellen()) {
        // Rows above kVisibleRows are not drawn.
        if (y <= FallingStones::kVisibleRows) {
            EXPECT_EQ(shown(w, FallingStonesWidget::cellRect(x, y)),
                      QColor(FallingStones::farbe(first)));
        }
    }
    EXPECT_EQ(shown(w, FallingStonesWidget::cellRect(1, 1)), QColor(Qt::white));
}

TEST_F(StonesWindow, aHeldLetterMovesThePieceOneColumnAndTheOtherCaseNone)
{
    FallingStonesWindow *w = open();
    startGame(w);
    player.clear();
    const FallingStones &board = w->game().board();
    const int x = board.figurX();
    const QString links = w->lblLinks()->text();

    // One press, then three auto-repeat release and press pairs as a held key sends them; only the
    // first press acts.
    key(w->form(), QEvent::KeyPress, links, false);
    for (int n = 0; n < 3; ++n) {
        key(w->form(), QEvent::KeyRelease, links, true);
        key(w->form(), QEvent::KeyPress, links, true);
    }
    EXPECT_EQ(board.figurX(), x - 1);
    key(w->form(), QEvent::KeyRelease, links, false);
    // The upper-case letter neither moves nor clicks: the only sound is the first press's.
    test::typeText(w->form(), links.toUpper());
    EXPECT_EQ(board.figurX(), x - 1);
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("knopf.wav")});

    test::typeText(w->form(), links);
    EXPECT_EQ(board.figurX(), x - 2);
}

TEST_F(StonesWindow, enterDropsAndTheNextTickLandsThePiece)
{
    FallingStonesWindow *w = open();
    startGame(w);
    const FallingStones &board = w->game().board();
    const int type = board.figurtyp();
    test::typeText(w->form(), u"\r");
    // The drop leaves figurtyp 0, but the dropped cells are already stones and drawn in the
    // piece's colour.
    EXPECT_EQ(board.figurtyp(), 0);
    const auto cells = board.figurZellen();
    for (const auto &[x, y] : cells) {
        EXPECT_TRUE(board.stone(x, y));
        EXPECT_EQ(shown(w, FallingStonesWidget::cellRect(x, y)), QColor(FallingStones::farbe(type)));
    }
    // 990 ms is the interval after the first landing; this tick scores 19 and brings the next
    // piece.
    frame(w, 990);
    EXPECT_EQ(w->lblScore()->text(), QStringLiteral("19"));
    EXPECT_NE(board.figurtyp(), 0);
}

TEST_F(StonesWindow, restartDuringAGameShowsStartAndStoresNothing)
{
    FallingStonesWindow *w = open();
    startGame(w);
    test::typeText(w->form(), u"\r");
    frame(w, 990);
    ASSERT_EQ(w->lblScore()->text(), QStringLiteral("19"));
    const QByteArray before = kontoBytes();
    player.clear();

    // The picture button for a new game, clicked mid-game.
    QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("knopf.wav")});
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_FALSE(w->bildTaktLaeuft());
    EXPECT_EQ(w->lblScore()->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->lblLinks()->text().isEmpty()) << "the letters stay until START";
    EXPECT_EQ(kontoBytes(), before);
    // The board is cleared, so the dropped piece's cell is white again.
    EXPECT_EQ(shown(w, FallingStonesWidget::cellRect(5, 1)), QColor(Qt::white));
}

TEST_F(StonesWindow, aBeatenHighScoreBlinksBeforeStartComesBack)
{
    FallingStonesWindow *w = open();
    startGame(w);
    // Every piece dropped at once stacks up in the middle until one meets it.
    for (int n = 0; n < 200 && w->game().phase() == Phase::Running; ++n) {
        test::typeText(w->form(), u"\r");
        frame(w, w->game().fallIntervalMs());
    }
    // The score beats the account's stored record, so the game ends in the blink.
    ASSERT_EQ(w->game().phase(), Phase::Blink);
    EXPECT_EQ(w->lblHigh()->text(), w->lblScore()->text());
    EXPECT_EQ(w->lblHigh()->geometry(), QRect(21, 434, 225, 43));
    EXPECT_FALSE(w->cmdNeuesSpiel()->isVisible());
    // The label shows the blink colour first, turns black after 100 ms, and START returns at 2000
    // ms.
    EXPECT_EQ(w->lblHigh()->palette().color(QPalette::WindowText), QColor(0, 192, 192));
    EXPECT_TRUE(sounds().endsWith(QStringLiteral("typewriterding.wav")));
    frame(w, 100);
    EXPECT_EQ(w->lblHigh()->palette().color(QPalette::WindowText), QColor(Qt::black));
    frame(w, 1900);
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_FALSE(w->bildTaktLaeuft());
    EXPECT_EQ(w->lblScore()->text(), QStringLiteral("0"));
    const Satzwert stored = konto().lies(Kontosatz::KontoHighSteine);
    EXPECT_EQ(stored.kind(), Satzwert::Kind::Integer);
    // Stored as an integer that reads the same as the label.
    EXPECT_EQ(stored.toText(QLocale::c()), w->lblHigh()->text());
}

TEST_F(StonesWindow, spaceStillTurningAtTheGamesEndLeavesStartForASecond)
{
    ASSERT_TRUE(konto().schreibe(Kontosatz::KontoHighSteine, Satzwert::fromInteger(30000)).ok());
    FallingStonesWindow *w = open();
    startGame(w);
    for (int n = 0; n < 200 && w->game().phase() == Phase::Running; ++n) {
        test::typeText(w->form(), u"\r");
        frame(w, w->game().fallIntervalMs());
    }
    ASSERT_TRUE(w->cmdNeuesSpiel()->isVisible()) << "no blink below the high score";
    const auto space = [w](bool autoRepeat) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                        autoRepeat);
        QApplication::sendEvent(w->form(), &event);
    };
    // The turn held from the game, then pressed again at once.
    space(true);
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    // The clock has not moved since the game ended, so this is one ms short of the guard, and a
    // fresh press is ignored.
    clock.advance(GameCore::kStartGuardMs - 1);
    space(false);
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_EQ(w->game().phase(), Phase::Waiting);
    clock.advance(1);
    // Past the guard, an auto-repeated Space still does nothing; only the fresh press below starts
    // the game.
    space(true);
    EXPECT_TRUE(w->cmdNeuesSpiel()->isVisible()) << "a held Space never presses START";
    space(false);
    EXPECT_FALSE(w->cmdNeuesSpiel()->isVisible());
    EXPECT_EQ(w->game().phase(), Phase::Running);
}

} // namespace
} // namespace tpx
