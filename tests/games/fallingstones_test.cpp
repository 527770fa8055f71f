/*
 * Tests the falling-stones board model on its own. PieceScript scripts the piece types, and the
 * fixture's letter callback fixes the left and right letters to f and j. Each test first calls
 * setUp or startGame: these queue the types, call startaufstellung and start, and run the first
 * tick that brings the previewed piece in. The test then drives the board with press and tick. It
 * reads the board back through piece, stones and coloured as sets of (column, row) cells. Rows
 * count upward from 1 at the floor, and pieces come in at row 25, the hidden top row.
 */
#include "games/fallingstones.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace tpx {

namespace {

using Cells = std::set<std::pair<int, int>>;
using Tick = FallingStones::Tick;

// Chance by script: every draw takes the next piece type of the list.
class PieceScript final : public Random {
  public:
    // Appends behind the types already queued, so setUp's first type is drawn before its then
    // list.
    void add(std::initializer_list<int> types) { types_.insert(types_.end(), types); }
    // For bound 7 this gives the scripted type less one: type 5 makes unit() return 4.5/7, and
    // int(4.5/7 × 7) = 4.
    int below(int bound) override { return int(unit() * bound); }
    double unit() override
    {
        if (types_.empty())
            return 0.5 / 7; // a square when the script says nothing more
        const int type = types_.front();
        types_.pop_front();
        // The half-step offset puts the value in the middle of the type's seventh of [0, 1), so
        // truncating after scaling by 7 lands on type − 1 without edge trouble.
        return (type - 0.5) / 7;
    }

  private:
    // Types still to draw, front first; each unit() call, and so each below() call, consumes one.
    std::deque<int> types_;
};

class FallingStonesTest : public testing::Test {
  protected:
    // The only letters the fixture's callback returns; the tests show f moving the piece left and
    // j moving it right.
    static constexpr QChar kLinks = u'f';
    static constexpr QChar kRechts = u'j';

    // A set-up whose preview shows `first`; `then` follow it in this order.
    void setUp(int first, std::initializer_list<int> then = {})
    {
        // The next draw is startaufstellung's preview draw, so first becomes naechsterTyp and the
        // then types follow as later previews.
        random.add({first});
        random.add(then);
        model.startaufstellung();
    }

    // START and the first tick: the first piece is in, letters shown.
    void startGame(int first, std::initializer_list<int> then = {})
    {
        setUp(first, then);
        model.start();
        // The first tick after start reports Landed although nothing was placed; it brings the
        // previewed piece in and draws the letters.
        ASSERT_EQ(model.tick(), Tick::Landed);
    }

    // Releases after every press, because the model ignores presses until a release; returns
    // whether the press clicked.
    bool press(QChar c)
    {
        const bool click = model.keyPress(c);
        model.keyRelease();
        return click;
    }

    Cells piece() const
    {
        const auto cells = model.figurZellen();
        return {cells.begin(), cells.end()};
    }

    // Scans the whole shaft, hidden top row included, for settled stones; the falling piece is not
    // among them.
    Cells stones() const
    {
        Cells found;
        for (int y = 1; y <= FallingStones::kRows; ++y) {
            for (int x = 1; x <= FallingStones::kColumns; ++x) {
                if (model.stone(x, y))
                    found.emplace(x, y);
            }
        }
        return found;
    }

    // Every cell whose colour is not kFree, which takes in both settled stones and the falling
    // piece.
    Cells coloured() const
    {
        Cells found;
        for (int y = 1; y <= FallingStones::kRows; ++y) {
            for (int x = 1; x <= FallingStones::kColumns; ++x) {
                if (model.cellColour(x, y) != FallingStones::kFree)
                    found.emplace(x, y);
            }
        }
        return found;
    }

    // A row full of stones except the columns given.
    static std::vector<std::pair<int, int>> rowWithout(int y, std::initializer_list<int> gaps)
    {
        std::vector<std::pair<int, int>> cells;
        for (int x = 1; x <= FallingStones::kColumns; ++x) {
            if (std::find(gaps.begin(), gaps.end(), x) == gaps.end())
                cells.emplace_back(x, y);
        }
        return cells;
    }

    // Counts ticks up to and including the one that reports Landed; 100 bounds the loop so a piece
    // that never lands fails the test instead of hanging it.
    int ticksUntilLanded()
    {
        for (int n = 1; n <= 100; ++n) {
            if (model.tick() == Tick::Landed)
                return n;
        }
        ADD_FAILURE() << "the piece never landed";
        return -1;
    }

    // Declared before model so it is constructed first, before model's initialiser hands it to the
    // board.
    PieceScript random;
    // Counts calls of the letter callback; the first-tick test shows one per landing.
    int letterDraws = 0;
    FallingStones model{random, [this] {
                            ++letterDraws;
                            return std::pair{kLinks, kRechts};
                        }};
};

// Colour for stones the tests place, distinct from the piece colour it is compared against.
const QRgb kGrey = qRgb(10, 20, 30);

TEST_F(FallingStonesTest, everyPieceComesInOnItsStartCellsInItsColour)
{
    struct Case {
        int type;
        Cells cells;
    };
    const std::vector<Case> cases{
        {1, {{5, 24}, {6, 24}, {5, 23}, {6, 23}}}, {2, {{4, 24}, {5, 24}, {6, 24}, {7, 24}}},
        {3, {{5, 25}, {6, 25}, {6, 24}, {6, 23}}}, {4, {{5, 25}, {6, 25}, {5, 24}, {5, 23}}},
        {5, {{6, 25}, {5, 24}, {6, 24}, {6, 23}}}, {6, {{5, 25}, {5, 24}, {6, 24}, {6, 23}}},
        {7, {{6, 25}, {5, 24}, {6, 24}, {5, 23}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        startGame(c.type);
        EXPECT_EQ(model.figurtyp(), c.type);
        // figurY is the top row of the form grid, 25 for every type, even where the shape itself
        // starts lower, as for the square and the lying bar.
        EXPECT_EQ(model.figurY(), 25);
        EXPECT_EQ(piece(), c.cells);
        EXPECT_EQ(coloured(), c.cells);
        for (const auto &[x, y] : c.cells)
            EXPECT_EQ(model.cellColour(x, y), FallingStones::farbe(c.type));
        // A piece coming in is not yet a stone.
        EXPECT_TRUE(stones().empty());
    }
}

TEST_F(FallingStonesTest, firstTickAfterStartPlacesNothingScoresNothingAndBringsThePreview)
{
    setUp(5, {3});
    EXPECT_EQ(model.figurtyp(), 0);
    EXPECT_EQ(model.naechsterTyp(), 5);
    EXPECT_EQ(model.scoreText(), QStringLiteral("0"));
    // -19 before the first tick: that tick scores the countdown 20 − 1 = 19, so the score reads 0
    // once the game runs; the text shows 0 meanwhile.
    EXPECT_EQ(model.punktestand().number(), -19);
    // The preview shows the T in its colour, the rest white.
    EXPECT_EQ(model.previewColour(3, 1), FallingStones::farbe(5));
    EXPECT_EQ(model.previewColour(2, 2), FallingStones::farbe(5));
    EXPECT_EQ(model.previewColour(1, 1), FallingStones::kFree);
    EXPECT_EQ(model.previewColour(4, 3), FallingStones::kFree);

    model.start();
    EXPECT_EQ(model.lblLinks(), QString());
    EXPECT_EQ(letterDraws, 0);
    EXPECT_EQ(model.tick(), Tick::Landed);

    EXPECT_EQ(model.figurtyp(), 5);
    EXPECT_EQ(model.naechsterTyp(), 3);
    EXPECT_EQ(model.previewColour(2, 1), FallingStones::farbe(3));
    EXPECT_TRUE(stones().empty());
    EXPECT_EQ(model.punktestand().number(), 0);
    EXPECT_EQ(model.scoreText(), QStringLiteral("0"));
    // One landing so far, the first tick's, which takes 10 ms off the 1000 ms interval.
    EXPECT_EQ(model.fallzeit(), 990);
    // Letters are drawn at the landing, not at start.
    EXPECT_EQ(letterDraws, 1);
    EXPECT_EQ(model.lblLinks(), QStringLiteral("f"));
    EXPECT_EQ(model.lblRechts(), QStringLiteral("j"));
}

TEST_F(FallingStonesTest, rotationStatesCycleAndTheSquareNeverTurns)
{
    struct Case {
        int type;
        std::vector<int> states; // after each Space
    };
    const std::vector<Case> cases{
        {1, {1, 1}},          {2, {2, 1, 2}},       {3, {2, 3, 4, 1}},
        {4, {2, 3, 4, 1}},    {5, {2, 3, 4, 1}},    {6, {2, 1}},
        {7, {2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        startGame(c.type);
        model.tick(); // one row down, clear of the top
        for (int state : c.states) {
            // Only the square, type 1, gives no click and keeps state 1.
            EXPECT_EQ(press(u' '), c.type > 1) << "the square turns silently not at all";
            EXPECT_EQ(model.drehstufe(), state);
            Cells expected;
            for (const auto &cell : FallingStones::form(c.type, state))
                expected.emplace(model.figurX() + cell.i - 1, model.figurY() - cell.j + 1);
            EXPECT_EQ(piece(), expected);
            EXPECT_EQ(coloured(), expected);
        }
    }
}

TEST_F(FallingStonesTest, rotationThatWouldLeaveTheShaftOrMeetAStoneDoesNothing)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, int>> stones;
        int moveRight; // columns to the right after turning upright
        int column;    // where the upright bar stands then
    };
    // The upright bar stands in frame column 2; turning it back needs the
    // columns from one left of it to two right of it, on row 24.
    const std::vector<Case> cases{
        {"bar on column 9 would reach column 11", {}, 4, 9},
        {"stone where the bar would lie, though a shift would fit", {{4, 24}}, 0, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startGame(2);
        // Upright first, so the turn under test is the one back to lying.
        ASSERT_TRUE(press(u' '));
        // Placed after the first turn so the stone cannot block it.
        model.legeSteine(c.stones, kGrey);
        for (int n = 0; n < c.moveRight; ++n)
            ASSERT_TRUE(press(kRechts));
        // Case one: 4 moves put the bar on column 9, where lying needs columns 8 to 11, and 11 is
        // past the wall; case two: lying on column 5 needs 4 to 7, and (4,24) is taken.
        ASSERT_EQ(model.figurX() + 1, c.column);
        const Cells before = coloured();
        // Empties the changed-cell set so the check below sees only what the blocked turn marked.
        model.takeChangedCells();

        EXPECT_TRUE(press(u' ')) << "the key clicks all the same";
        EXPECT_EQ(model.drehstufe(), 2);
        EXPECT_EQ(model.figurX() + 1, c.column);
        EXPECT_EQ(coloured(), before);
        EXPECT_TRUE(model.takeChangedCells().none());
    }
}

TEST_F(FallingStonesTest, rotationRepaintsOnlyTheCellsThatDiffer)
{
    startGame(5);
    model.tick();
    model.takeChangedCells();
    press(u' '); // T state 1 to 2: (3,3) goes, (4,2) comes
    const auto changed = model.takeChangedCells();
    EXPECT_EQ(changed.count(), 2u);
    const int y = model.figurY();
    const int x = model.figurX();
    // Changed cells are indexed (row − 1) × 10 + (column − 1): form cell (3,3) sits at column
    // figurX + 2, row figurY − 2, giving (figurY − 3) × 10 + figurX + 1.
    EXPECT_TRUE(changed.test(std::size_t((y - 3) * 10 + x + 1)));
    EXPECT_TRUE(changed.test(std::size_t((y - 2) * 10 + x + 2)));
}

TEST_F(FallingStonesTest, restingPieceLandsOnTheNextTickWithoutMoving)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, int>> stones;
        int ticksToRest; // the square's lower row comes in on row 23
        Cells resting;
        int score; // 20 less the ticks it took, landing tick included
    };
    const std::vector<Case> cases{
        {"on the floor", {}, 22, {{5, 1}, {6, 1}, {5, 2}, {6, 2}}, 0},
        {"on a stone", {{6, 8}}, 14, {{5, 9}, {6, 9}, {5, 10}, {6, 10}}, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A bar is queued next, so figurtyp 2 after the landing shows the next piece came in.
        startGame(1, {2});
        model.legeSteine(c.stones, kGrey);
        for (int n = 0; n < c.ticksToRest; ++n)
            ASSERT_EQ(model.tick(), Tick::Fell);
        ASSERT_EQ(piece(), c.resting);
        EXPECT_TRUE(stones().size() == c.stones.size()) << "resting is not landed yet";

        EXPECT_EQ(model.tick(), Tick::Landed);
        Cells expected = c.resting;
        expected.insert(c.stones.begin(), c.stones.end());
        EXPECT_EQ(stones(), expected);
        EXPECT_EQ(model.figurtyp(), 2);
        // Stone case: 14 falls plus the landing tick make 15, and 20 − 15 = 5; the floor case
        // takes 23 ticks and scores 0, so the countdown stops at zero.
        EXPECT_EQ(model.punktestand().number(), c.score);
    }
}

TEST_F(FallingStonesTest, newPieceOnAnyStoneEndsTheGame)
{
    struct Case {
        const char *name;
        QRgb colour;
    };
    // A stone of the square's own colour would be painted over in the
    // original and then block unseen: it ends the game like any other.
    const std::vector<Case> cases{{"stone of another colour", kGrey},
                                  {"stone of the piece's own colour", FallingStones::farbe(1)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUp(1);
        model.start();
        // Placed before the first tick, on (5,23), a cell the incoming square needs.
        model.legeSteine({{5, 23}}, c.colour);
        EXPECT_EQ(model.tick(), Tick::GameOver);
        EXPECT_EQ(model.cellColour(5, 24), FallingStones::farbe(1)) << "painted up to the stone";
        EXPECT_EQ(model.cellColour(5, 23), c.colour);
        EXPECT_EQ(model.tick(), Tick::GameOver) << "nothing moves after the end";
        EXPECT_FALSE(press(kLinks));
    }
}

TEST_F(FallingStonesTest, scoringOfALanding)
{
    // Two rows at countdown 12: 12 + 10 × 12 + 10 × 12.
    startGame(2);
    // Rows 1 and 2 are full except for column 5, which the upright bar fills.
    model.legeSteine(rowWithout(1, {5}), kGrey);
    model.legeSteine(rowWithout(2, {5}), kGrey);
    ASSERT_TRUE(press(u' ')); // upright over column 5
    // Seven falls, Enter, then the landing tick make 8 ticks: countdown 20 − 8 = 12, and each of
    // the two cleared rows adds 10 × 12.
    for (int n = 0; n < 7; ++n)
        ASSERT_EQ(model.tick(), Tick::Fell);
    ASSERT_TRUE(press(u'\r'));
    EXPECT_EQ(model.tick(), Tick::Landed);
    EXPECT_EQ(model.punktestand().number(), 252);
    EXPECT_EQ(model.punktestand().kind(), Satzwert::Kind::Integer);
    EXPECT_EQ(model.scoreText(), QStringLiteral("252"));
    EXPECT_EQ(model.rowsCleared(), 2);
    // Only the bar's upper two cells are left, moved down two rows.
    EXPECT_EQ(stones(), (Cells{{5, 1}, {5, 2}}));
}

TEST_F(FallingStonesTest, dropBeforeTheFirstTickScoresNineteenAndAFreeFallNothing)
{
    startGame(6, {6});
    // Enter straight after the first tick places the piece as stones at once and leaves figurtyp 0
    // until the next tick.
    ASSERT_TRUE(press(u'\r'));
    EXPECT_EQ(model.figurtyp(), 0);
    EXPECT_EQ(stones(), (Cells{{5, 3}, {5, 2}, {6, 2}, {6, 1}}));
    // That tick scores 20 − 1 = 19 and brings the next piece.
    EXPECT_EQ(model.tick(), Tick::Landed);
    EXPECT_EQ(model.punktestand().number(), 19);
    EXPECT_EQ(stones(), (Cells{{5, 3}, {5, 2}, {6, 2}, {6, 1}})) << "the drop placed them";

    // The next skew falls to the first stones unhindered: far more than 20 ticks.
    EXPECT_GT(ticksUntilLanded(), 20);
    EXPECT_EQ(model.punktestand().number(), 19);
    // Three landings so far (the first tick, the drop and the free fall) at 10 ms each: 1000 − 30.
    EXPECT_EQ(model.fallzeit(), 970);
}

TEST_F(FallingStonesTest, enterOnARestingPieceDoesNotMoveIt)
{
    startGame(1);
    model.legeSteine({{5, 20}}, kGrey);
    // Two falls take the square from rows 23–24 to rows 21–22, resting on the stone at (5,20).
    model.tick();
    model.tick();
    const Cells resting = piece();
    // Enter still clicks on a resting piece.
    ASSERT_TRUE(press(u'\r'));
    EXPECT_EQ(piece(), resting);
    EXPECT_EQ(coloured(), (Cells{{5, 20}, {5, 21}, {6, 21}, {5, 22}, {6, 22}}));
}

TEST_F(FallingStonesTest, clearedRowsThreeAndFourBringTheRowsAboveDownByTwo)
{
    const QRgb blue = qRgb(0, 0, 200);
    const QRgb green = qRgb(0, 200, 0);
    startGame(1);
    // The square drops onto (5,2) and (6,2), fills the gaps in rows 3 and 4, and completes both
    // rows.
    model.legeSteine({{5, 2}, {6, 2}, {1, 1}}, kGrey);
    model.legeSteine(rowWithout(3, {5, 6}), kGrey);
    model.legeSteine(rowWithout(4, {5, 6}), kGrey);
    model.legeSteine({{1, 5}}, blue);
    model.legeSteine({{10, 6}, {10, 7}}, green);
    ASSERT_TRUE(press(u'\r'));
    EXPECT_EQ(model.tick(), Tick::Landed);

    EXPECT_EQ(model.rowsCleared(), 2);
    EXPECT_EQ(stones(), (Cells{{1, 1}, {5, 2}, {6, 2}, {1, 3}, {10, 4}, {10, 5}}));
    EXPECT_EQ(model.cellColour(1, 3), blue);
    EXPECT_EQ(model.cellColour(10, 4), green);
    EXPECT_EQ(model.cellColour(10, 5), green);
    EXPECT_EQ(model.cellColour(1, 5), FallingStones::kFree);
    EXPECT_EQ(model.cellColour(10, 7), FallingStones::kFree);
    // A drop at countdown 19: 19, plus 10 × 19 for each of the two rows.
    EXPECT_EQ(model.punktestand().number(), 19 + 2 * 190);
}

TEST_F(FallingStonesTest, clearingEmptiesTheHiddenTopRow)
{
    startGame(2);
    // The lying bar covers columns 4 to 7 and completes row 1 on its own.
    model.legeSteine(rowWithout(1, {4, 5, 6, 7}), kGrey);
    model.legeSteine({{1, 25}, {10, 24}}, kGrey);
    ASSERT_TRUE(press(u'\r'));
    EXPECT_EQ(model.tick(), Tick::Landed);
    EXPECT_EQ(model.rowsCleared(), 1);
    EXPECT_EQ(stones(), (Cells{{1, 24}, {10, 23}})) << "moved down once, not copied";
    // Nothing lies above row 25 to pull down, so it is left empty.
    EXPECT_EQ(model.cellColour(1, 25), FallingStones::kFree);
}

TEST_F(FallingStonesTest, heldLetterMovesOnceUntilAKeyIsReleased)
{
    startGame(1);
    const int x = model.figurX();
    // Auto-repeat sends presses without releases.
    EXPECT_TRUE(model.keyPress(kLinks));
    // Neither the same letter nor any other key acts until a release.
    EXPECT_FALSE(model.keyPress(kLinks));
    EXPECT_FALSE(model.keyPress(u' '));
    EXPECT_EQ(model.figurX(), x - 1);
    model.keyRelease();
    EXPECT_TRUE(model.keyPress(kLinks));
    EXPECT_EQ(model.figurX(), x - 2);
    EXPECT_EQ(coloured(), (Cells{{3, 24}, {4, 24}, {3, 23}, {4, 23}}))
        << "the cells left behind are white";
}

TEST_F(FallingStonesTest, lettersCompareExactly)
{
    startGame(1);
    const Cells before = coloured();
    EXPECT_FALSE(press(u'F'));
    EXPECT_FALSE(press(u'J'));
    EXPECT_FALSE(press(u'x'));
    EXPECT_EQ(coloured(), before);
    // Unmatched keys leave gesperrt false, so the next press still acts.
    EXPECT_FALSE(model.gesperrt());
    EXPECT_TRUE(press(kRechts));
    EXPECT_NE(coloured(), before);
}

TEST_F(FallingStonesTest, blockedMovesClickButDoNotMove)
{
    struct Case {
        const char *name;
        QChar key;
        std::vector<std::pair<int, int>> stones;
        int freeMoves;
    };
    const std::vector<Case> cases{
        {"left wall", kLinks, {}, 4},
        {"right wall", kRechts, {}, 4},
        {"stone on the left", kLinks, {{2, 23}}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startGame(1);
        model.legeSteine(c.stones, kGrey);
        for (int n = 0; n < c.freeMoves; ++n)
            ASSERT_TRUE(press(c.key));
        const int x = model.figurX();
        const Cells before = coloured();
        EXPECT_TRUE(press(c.key));
        EXPECT_EQ(model.figurX(), x);
        EXPECT_EQ(coloured(), before);
    }
}

TEST_F(FallingStonesTest, keysBeforeTheFirstTickHaveNoEffect)
{
    // A window's first game: no letters yet, no key acts or clicks.
    setUp(2);
    model.start();
    for (QChar c : {kLinks, kRechts, QChar(u' '), QChar(u'\r')})
        EXPECT_FALSE(press(c));

    // A later game: the last game's letters click on the empty piece, and
    // neither they nor Space and Enter change the board or the score.
    ASSERT_EQ(model.tick(), Tick::Landed);
    // A second game on the same model keeps the f and j of the last one.
    setUp(2);
    model.start();
    EXPECT_FALSE(press(u' '));
    EXPECT_FALSE(press(u'\r'));
    EXPECT_TRUE(press(kLinks));
    EXPECT_TRUE(press(kRechts));
    EXPECT_TRUE(coloured().empty());
    EXPECT_EQ(model.punktestand().number(), -19);
    EXPECT_EQ(model.tick(), Tick::Landed);
    // The bar comes in at column 4, unmoved by the presses made while no piece was in.
    EXPECT_EQ(model.figurX(), 4);
    // -19 until the first tick, which scores 19.
    EXPECT_EQ(model.punktestand().number(), 0);
}

TEST_F(FallingStonesTest, landedPieceNoLongerMovesSideways)
{
    // The upright bar is the one piece that its own stones would not stop.
    startGame(2);
    ASSERT_TRUE(press(u' '));
    // Upright over column 5, then dropped at once onto the floor.
    ASSERT_TRUE(press(u'\r'));
    const Cells landed = stones();
    ASSERT_EQ(landed, (Cells{{5, 1}, {5, 2}, {5, 3}, {5, 4}}));
    EXPECT_TRUE(press(kLinks)) << "clicks as against a wall";
    EXPECT_TRUE(press(kRechts));
    EXPECT_EQ(stones(), landed);
    EXPECT_EQ(coloured(), landed);
    // This is the drop's landing tick; the stones stay where the drop put them.
    EXPECT_EQ(model.tick(), Tick::Landed);
    EXPECT_EQ(stones(), landed);
}

TEST_F(FallingStonesTest, fallIntervalShrinksByTenToItsFloor)
{
    // Squares dropped side by side: every five fill two rows, which clear,
    // so the game runs on as long as we like.
    setUp(1);
    model.start();
    // Offsets from columns 5–6 that put five squares on columns 1–2, 3–4, 5–6, 7–8 and 9–10.
    const std::array<int, 5> moves{-4, -2, 0, 2, 4};
    for (int n = 1; n <= 120; ++n) {
        ASSERT_EQ(model.tick(), Tick::Landed) << n;
        // Tick n is landing n, so the interval is 1000 − 10n, reaching its floor of 10 at n = 99.
        ASSERT_EQ(model.fallzeit(), std::max(1000 - 10 * n, 10)) << n;
        const int dx = moves[std::size_t(n - 1) % moves.size()];
        for (int m = 0; m < std::abs(dx); ++m)
            ASSERT_TRUE(press(dx < 0 ? kLinks : kRechts));
        ASSERT_TRUE(press(u'\r'));
    }
    // Tick n lands the drop made after tick n − 1, so 119 drops have landed: 119 / 5 = 23 full
    // sets of five, each clearing two rows.
    EXPECT_EQ(model.rowsCleared(), 2 * (119 / 5));
}

} // namespace

} // namespace tpx
