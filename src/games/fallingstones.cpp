/*
 * Keeps the state of a falling-blocks game and answers its timer and keys. The board has kColumns
 * × kRows cells counted from 1, with y = 1 at the bottom, and each cell holds a stone flag and a
 * colour. The falling piece is a 4 × 4 frame anchored at (figurX_, figurY_), and a preview shows
 * the next piece. tick() lowers the piece a row or lands it, and a landing scores, draws new
 * letter keys, clears full rows and brings the next piece in; keyPress() turns, shifts or drops
 * the piece. Colour changes go through fill() and fillPreview(), which mark the cell in changed_,
 * and takeChangedCells() hands those marks to a painter.
 */
#include "games/fallingstones.h"

#include <QLocale>
#include <algorithm>

namespace tpx {

namespace {

// The rotation states of the seven pieces, state 1 first; state 1 is also
// the shape a piece comes in with. No state 1 uses frame row 4, so the
// preview needs only three rows.
using Shape = FallingStones::Shape;

// Built on first use and shared by every instance. It is indexed by type − 1 and then by rotation
// state − 1, and each state lists its four cells as {i, j}: i is the frame column and j the frame
// row, counted downward from the piece's top.
const std::array<std::vector<Shape>, FallingStones::kPieceTypes> &formen()
{
    static const std::array<std::vector<Shape>, FallingStones::kPieceTypes> table{{
        // 1, the square: never turned.
        {{{{2, 2}, {3, 2}, {2, 3}, {3, 3}}}},
        // 2, the bar.
        {{{{1, 2}, {2, 2}, {3, 2}, {4, 2}}}, {{{2, 1}, {2, 2}, {2, 3}, {2, 4}}}},
        // 3, the L.
        {{{{2, 1}, {3, 1}, {3, 2}, {3, 3}}},
         {{{4, 1}, {2, 2}, {3, 2}, {4, 2}}},
         {{{2, 1}, {2, 2}, {2, 3}, {3, 3}}},
         {{{2, 1}, {3, 1}, {4, 1}, {2, 2}}}},
        // 4, the mirrored L.
        {{{{2, 1}, {3, 1}, {2, 2}, {2, 3}}},
         {{{2, 1}, {3, 1}, {4, 1}, {4, 2}}},
         {{{3, 1}, {3, 2}, {2, 3}, {3, 3}}},
         {{{2, 1}, {2, 2}, {3, 2}, {4, 2}}}},
        // 5, the T.
        {{{{3, 1}, {2, 2}, {3, 2}, {3, 3}}},
         {{{3, 1}, {2, 2}, {3, 2}, {4, 2}}},
         {{{2, 1}, {2, 2}, {3, 2}, {2, 3}}},
         {{{2, 1}, {3, 1}, {4, 1}, {3, 2}}}},
        // 6, the skew.
        {{{{2, 1}, {2, 2}, {3, 2}, {3, 3}}}, {{{3, 1}, {4, 1}, {2, 2}, {3, 2}}}},
        // 7, the mirrored skew.
        {{{{3, 1}, {2, 2}, {3, 2}, {2, 3}}}, {{{2, 1}, {3, 1}, {3, 2}, {4, 2}}}},
    }};
    return table;
}

constexpr std::array<QRgb, FallingStones::kPieceTypes> kFarben{
    qRgb(255, 0, 0),   qRgb(0, 180, 0),   qRgb(255, 150, 0), qRgb(100, 100, 100),
    qRgb(200, 0, 200), qRgb(100, 100, 255), qRgb(0, 200, 200)};

// Row-major from the bottom row, both coordinates from 1: (1, 1) gives 0, and row 2 starts at
// kColumns.
constexpr int index(int x, int y)
{
    return (y - 1) * FallingStones::kColumns + x - 1;
}

} // namespace

// typ runs from 1 to kPieceTypes; at() throws std::out_of_range for anything else, including the 0
// of an empty or landed piece.
QRgb FallingStones::farbe(int typ)
{
    return kFarben.at(std::size_t(typ - 1));
}

// The number of rotation states of a type: 1 for the square, 2 for the bar and the skews, and 4
// for the Ls and the T.
int FallingStones::drehstufen(int typ)
{
    return int(formen().at(std::size_t(typ - 1)).size());
}

const FallingStones::Shape &FallingStones::form(int typ, int drehstufe)
{
    return formen().at(std::size_t(typ - 1)).at(std::size_t(drehstufe - 1));
}

// farben_ and vorschau_ start blank without going through fill(), so no cell counts as changed
// before the first set-up.
FallingStones::FallingStones(Random &random, LetterSource letters)
    : random_(random), letters_(std::move(letters))
{
    farben_.fill(kFree);
    vorschau_.fill(kPreviewEmpty);
}

bool FallingStones::inFrame(const Frame &frame, int i, int j)
{
    // The neighbours of edge cells lie outside the frame and are never part
    // of a piece.
    if (i < 1 || i > 4 || j < 1 || j > 4)
        return false;
    return frame[std::size_t(i - 1)][std::size_t(j - 1)];
}

bool FallingStones::onBoard(int x, int y)
{
    return x >= 1 && x <= kColumns && y >= 1 && y <= kRows;
}

// Off-board counts as blocked, so the walls and the floor stop moves and rotations just as stones
// do. stone() below reads off-board as empty instead, so the landing test needs its own y == 1
// check for the floor.
bool FallingStones::blocked(int x, int y) const
{
    return !onBoard(x, y) || spielfeld_[std::size_t(index(x, y))];
}

bool FallingStones::stone(int x, int y) const
{
    return onBoard(x, y) && spielfeld_[std::size_t(index(x, y))];
}

QRgb FallingStones::cellColour(int x, int y) const
{
    return onBoard(x, y) ? farben_[std::size_t(index(x, y))] : kFree;
}

// Positions outside the preview read as an empty preview cell.
QRgb FallingStones::previewColour(int c, int r) const
{
    if (c < 1 || c > kPreviewColumns || r < 1 || r > kPreviewRows)
        return kPreviewEmpty;
    return vorschau_[std::size_t((r - 1) * kPreviewColumns + c - 1)];
}

bool FallingStones::figurHat(int i, int j) const
{
    return inFrame(figur_, i, j);
}

// Frame column i adds to figurX_ and frame row j counts downward from figurY_. With the piece at
// (4, 25), frame cell (2, 3) is board cell (5, 23). An empty frame gives no cells.
std::vector<std::pair<int, int>> FallingStones::figurZellen() const
{
    std::vector<std::pair<int, int>> cells;
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            if (figurHat(i, j))
                cells.emplace_back(figurX_ + i - 1, figurY_ - j + 1);
        }
    }
    return cells;
}

// Off-board positions are ignored. A cell counts as changed only when its colour really differs,
// so repainting the same colour marks nothing.
void FallingStones::fill(int x, int y, QRgb colour)
{
    if (!onBoard(x, y))
        return;
    QRgb &cell = farben_[std::size_t(index(x, y))];
    if (cell != colour) {
        cell = colour;
        changed_.set(std::size_t(index(x, y)));
    }
}

void FallingStones::setStone(int x, int y, bool on)
{
    if (onBoard(x, y))
        spielfeld_[std::size_t(index(x, y))] = on;
}

// Has no range check, so c and r must lie within the preview. Its change bits follow the board's
// kColumns × kRows bits in changed_.
void FallingStones::fillPreview(int c, int r, QRgb colour)
{
    const auto at = std::size_t((r - 1) * kPreviewColumns + c - 1);
    if (vorschau_[at] != colour) {
        vorschau_[at] = colour;
        changed_.set(std::size_t(kColumns * kRows) + at);
    }
}

// Hands over the changes collected since the last call and leaves an empty set behind.
std::bitset<FallingStones::kTrackedCells> FallingStones::takeChangedCells()
{
    return std::exchange(changed_, {});
}

void FallingStones::legeSteine(const std::vector<std::pair<int, int>> &cells, QRgb colour)
{
    for (const auto &[x, y] : cells) {
        if (!onBoard(x, y))
            continue;
        setStone(x, y, true);
        fill(x, y, colour);
    }
}

void FallingStones::showScore()
{
    scoreText_ = punktestand_.toText(QLocale(QLocale::German));
}

// Resets the board, the preview, the score, the speed and the key lock. The fills mark every cell
// whose colour was not blank already.
void FallingStones::startaufstellung()
{
    for (auto &column : naechsteFigur_)
        column.fill(false);
    spielfeld_.fill(false);
    punktestand_ = Satzwert::fromInteger(kStartScore);
    scoreText_ = QStringLiteral("0");
    for (int r = 1; r <= kPreviewRows; ++r) {
        for (int c = 1; c <= kPreviewColumns; ++c)
            fillPreview(c, r, kPreviewEmpty);
    }
    for (int y = 1; y <= kRows; ++y) {
        for (int x = 1; x <= kColumns; ++x)
            fill(x, y, kFree);
    }
    fallzeit_ = kStartFallzeitMs;
    sperre_ = false;
    naechsterTyp_ = 0;
    over_ = false;
    rowsCleared_ = 0;
    // The next piece is the empty one now: it falls first and lands at the
    // first tick, which draws the first letters.
    nyfig();
}

// Clears only the shown letters; the keys themselves stay as drawn.
void FallingStones::start()
{
    lblLinks_.clear();
    lblRechts_.clear();
}

// The previewed piece becomes the falling one with its colour, a new next type is drawn and the
// preview is redrawn, and the bonus counter restarts at kBonusStart. The draw is unit() ×
// kPieceTypes, truncated, plus 1: 0.5 gives 3 + 1 = 4, the mirrored L, and min() keeps a draw of
// exactly 1 at kPieceTypes.
void FallingStones::nyfig()
{
    bonuszaehler_ = kBonusStart;
    figurtyp_ = naechsterTyp_;
    figurfarbe_ = naechsteFarbe_;
    naechsterTyp_ = std::min(int(random_.unit() * kPieceTypes) + 1, kPieceTypes);
    figurX_ = 4;
    figurY_ = 26;
    drehstufe_ = 1;
    figur_ = std::exchange(naechsteFigur_, {});
    for (const FrameCell &cell : form(naechsterTyp_, 1))
        naechsteFigur_[std::size_t(cell.i - 1)][std::size_t(cell.j - 1)] = true;
    naechsteFarbe_ = farbe(naechsterTyp_);
    // Preview column c matches frame column i and preview row r matches frame row j.
    for (int c = 1; c <= kPreviewColumns; ++c) {
        for (int r = 1; r <= kPreviewRows; ++r)
            fillPreview(c, r, inFrame(naechsteFigur_, c, r) ? naechsteFarbe_ : kFree);
    }
}

// Each tick lowers the bonus counter by one, not below 0, so a piece that lands sooner scores
// more. Once the game is over, every tick reports GameOver and changes nothing.
FallingStones::Tick FallingStones::tick()
{
    if (over_)
        return Tick::GameOver;
    bonuszaehler_ = std::max(bonuszaehler_ - 1, 0);
    return fallen();
}

// Marks the piece as landed by setting figurtyp_ to 0 when any of its cells lies on the bottom row
// or has a stone directly beneath it. A piece with no cells leaves figurtyp_ unchanged.
void FallingStones::landingTest()
{
    for (const auto &[x, y] : figurZellen()) {
        if (y == 1 || stone(x, y - 1))
            figurtyp_ = 0;
    }
}

// A landed piece becomes stones where it lies (its colour is already painted), is scored by ner()
// and is replaced by nyfig(). Either way, the current piece then moves down a row.
FallingStones::Tick FallingStones::fallen()
{
    landingTest();
    const bool landed = figurtyp_ == 0;
    if (!landed) {
        // Only the cells that the step down uncovers turn white; the others
        // keep the piece's colour.
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 4; ++j) {
                if (figurHat(i, j) && !figurHat(i, j - 1))
                    fill(figurX_ + i - 1, figurY_ - j + 1, kFree);
            }
        }
    } else {
        for (const auto &[x, y] : figurZellen())
            setStone(x, y, true);
        ner();
        nyfig();
    }
    // This comes after nyfig(), so a fresh piece first appears at row 25, one below its start row
    // 26.
    --figurY_;
    for (const auto &[x, y] : figurZellen()) {
        // A cell on a stone or off the board ends the game; after a landing, this means the new
        // piece does not fit at the top. Cells checked before the blocked one have already been
        // painted.
        if (blocked(x, y)) {
            over_ = true;
            return Tick::GameOver;
        }
        fill(x, y, figurfarbe_);
    }
    return landed ? Tick::Landed : Tick::Fell;
}

// Scores a landing with the remaining bonus counter and shortens the fall time by kFallzeitStepMs,
// not below kFastestFallzeitMs. It then draws new letter keys and clears full rows, each of which
// adds kRowBonusFactor times the same counter.
void FallingStones::ner()
{
    punktestand_ = punktestand_ + Satzwert::fromInteger(qint16(bonuszaehler_));
    showScore();
    fallzeit_ = std::max(fallzeit_ - kFallzeitStepMs, kFastestFallzeitMs);
    neueTasten();
    clearFullRows();
}

// letters_ supplies the left and the right key; turning and dropping keep the fixed kDrehTaste and
// kFallTaste.
void FallingStones::neueTasten()
{
    const auto [links, rechts] = letters_();
    linksTaste_ = QString(links);
    rechtsTaste_ = QString(rechts);
    lblLinks_ = linksTaste_;
    lblRechts_ = rechtsTaste_;
    drehTaste_ = QString(kDrehTaste);
    fallTaste_ = QString(kFallTaste);
}

void FallingStones::clearFullRows()
{
    // From the top down: a clearing changes only the rows from y upwards,
    // so one pass finds every full row.
    for (int y = kRows; y >= 1; --y) {
        bool full = true;
        for (int x = 1; x <= kColumns && full; ++x)
            full = stone(x, y);
        if (!full)
            continue;
        punktestand_ =
            punktestand_ + Satzwert::fromInteger(qint16(kRowBonusFactor * bonuszaehler_));
        showScore();
        ++rowsCleared_;
        // Row y goes by copying every row above it down by one, stones and colours alike, and then
        // blanking the top row.
        for (int x = 1; x <= kColumns; ++x) {
            for (int r = y; r < kRows; ++r) {
                setStone(x, r, stone(x, r + 1));
                fill(x, r, cellColour(x, r + 1));
            }
            setStone(x, kRows, false);
            fill(x, kRows, kFree);
        }
    }
}

// Keys are compared as one-character strings in this order: turn, left or right, drop. Each
// handled key sets sperre_, and while sperre_ is set or the game is over every key is refused.
// Turning needs a type above 1, so the square and an empty or landed piece never turn. A left or
// right key counts as handled even when move() finds no room.
bool FallingStones::keyPress(QChar character)
{
    if (sperre_ || over_)
        return false;
    const QString c(character);
    if (c == drehTaste_ && figurtyp_ > 1) {
        sperre_ = true;
        rotera();
        return true;
    }
    if (c == linksTaste_ || c == rechtsTaste_) {
        sperre_ = true;
        // If both letter keys are the same character, the piece moves left.
        move(c == linksTaste_ ? -1 : 1);
        return true;
    }
    if (c == fallTaste_ && figurtyp_ > 0) {
        sperre_ = true;
        drop();
        return true;
    }
    return false;
}

// Steps to the next rotation state and wraps back to 1, so the bar goes from 2 to 1.
void FallingStones::rotera()
{
    int neueDrehstufe = drehstufe_ + 1;
    if (neueDrehstufe > drehstufen(figurtyp_))
        neueDrehstufe = 1;
    Frame drehfigur{};
    for (const FrameCell &cell : form(figurtyp_, neueDrehstufe))
        drehfigur[std::size_t(cell.i - 1)][std::size_t(cell.j - 1)] = true;
    // No shift makes a rotation fit: it happens in place or not at all.
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            if (inFrame(drehfigur, i, j) && blocked(figurX_ + i - 1, figurY_ - j + 1))
                return;
        }
    }
    drehstufe_ = neueDrehstufe;
    // Only the cells that differ between the old and the new state are repainted.
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            const bool neu = inFrame(drehfigur, i, j);
            if (neu != figurHat(i, j))
                fill(figurX_ + i - 1, figurY_ - j + 1, neu ? figurfarbe_ : kFree);
        }
    }
    figur_ = drehfigur;
}

// Nothing moves unless every cell of the piece has room one column over.
void FallingStones::move(int dx)
{
    if (figurtyp_ == 0)
        return;
    for (const auto &[x, y] : figurZellen()) {
        if (blocked(x + dx, y))
            return;
    }
    figurX_ += dx;
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            if (!figurHat(i, j))
                continue;
            const int x = figurX_ + i - 1;
            const int y = figurY_ - j + 1;
            // The cell left behind is white unless the piece's neighbour on
            // the far side moves into it.
            if (!figurHat(i - dx, j))
                fill(x - dx, y, kFree);
            fill(x, y, figurfarbe_);
        }
    }
}

// Blanks the piece, lowers it until the landing test stops it, then paints it and sets its stones.
// It leaves figurtyp_ at 0 and neither scores nor brings a new piece. The next tick() finds the
// piece landed, sets its stones again and, after one more bonus decrement, runs ner() and nyfig().
void FallingStones::drop()
{
    for (const auto &[x, y] : figurZellen())
        fill(x, y, kFree);
    for (;;) {
        landingTest();
        if (figurtyp_ == 0)
            break;
        --figurY_;
    }
    for (const auto &[x, y] : figurZellen()) {
        fill(x, y, figurfarbe_);
        setStone(x, y, true);
    }
}

} // namespace tpx
