#pragma once

#include "platform/random.h"
#include "records/satzwert.h"

#include <QChar>
#include <QColor>
#include <QString>
#include <array>
#include <bitset>
#include <functional>
#include <utility>
#include <vector>

namespace tpx {

// The rules of the falling-stones game `Tetris`, without a timer: the shaft
// of 10 × 25 cells, the seven pieces with their rotations, the preview of the
// next piece, the gravity step of every tick, the keys (two letters move the
// piece, Space turns it, Enter drops it), the scoring of a landing with the
// clearing of full rows, and the test that ends the game. Reading the
// account, the high score and the timer belong to the game around it.
//
// Columns x = 1 to 10 from the left, rows y = 1 to 25 from the bottom; rows 24
// and 25 are never shown, a new piece comes in there. Every cell keeps its own
// fill colour: the clearing of a row moves the colours down with the stones.
//
// Decisions where the original was unsafe or open:
//  - A new piece ends the game when it meets any stone, of its own colour too:
//    painting over a stone of its colour would leave a stone that can no
//    longer be seen but still blocks.
//  - Clearing a row empties the hidden top row; copying it down would double
//    any stones lying there.
//  - A landed piece (after Enter, until the next tick) no longer moves
//    sideways: its stones are in the shaft already and would stay behind
//    unseen. The key still clicks, as against a wall.
//  - The fall interval stops at kFastestFallzeitMs.
class FallingStones final {
  public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 25;
    static constexpr int kVisibleRows = 23;
    static constexpr int kPreviewColumns = 4;
    static constexpr int kPreviewRows = 3;
    static constexpr int kPieceTypes = 7;

    static constexpr int kStartFallzeitMs = 1000;
    static constexpr int kFallzeitStepMs = 10;
    static constexpr int kFastestFallzeitMs = 10;
    static constexpr int kBonusStart = 20;
    static constexpr int kRowBonusFactor = 10;
    // The score after a set-up: the first tick of a game lands the empty
    // piece and adds the countdown's 19, so the first piece starts at 0.
    static constexpr qint16 kStartScore = -19;

    static constexpr QRgb kFree = qRgb(255, 255, 255);
    static constexpr QRgb kBorder = qRgb(224, 224, 224);
    static constexpr QRgb kPreviewEmpty = qRgb(224, 224, 224);
    static constexpr QRgb kPreviewBorder = qRgb(255, 255, 255);

    static inline const QChar kDrehTaste = QLatin1Char(' ');
    static inline const QChar kFallTaste = QChar(13);

    // A cell of the 4 × 4 frame a piece is described in: column i from the
    // left, row j from the top, both 1 to 4.
    struct FrameCell {
        int i;
        int j;
        friend bool operator==(const FrameCell &, const FrameCell &) = default;
    };
    using Shape = std::array<FrameCell, 4>;

    // The colour of piece type 1 to 7.
    static QRgb farbe(int typ);
    // How many rotation states type 1 to 7 has (1, 2 or 4).
    static int drehstufen(int typ);
    // The cells of type 1 to 7 in rotation state 1 to drehstufen(typ).
    static const Shape &form(int typ, int drehstufe);

    enum class Tick {
        Fell,     // the piece came down one row, or stands on its place
        Landed,   // a piece landed and the next one came in
        GameOver, // the new piece met a stone; the game waits for a set-up
    };

    // Draws the two steering letters (left, right) for `NeueTasten`.
    using LetterSource = std::function<std::pair<QChar, QChar>()>;

    FallingStones(Random &random, LetterSource letters);

    // The board's part of `Startaufstellung`: shaft and preview cleared, score
    // −19 (shown "0"), `Fallzeit` 1000, latch off, and `Nyfig` with the empty
    // piece falling and the first piece in the preview. Letters stay.
    void startaufstellung();
    // START: both letter labels are emptied until the first tick.
    void start();
    // `Timer1_Timer`: the countdown, then `Fallen`.
    Tick tick();
    // `Form_KeyPress`: true when the key clicks ("knopf.wav").
    bool keyPress(QChar character);
    // `Form_KeyUp`: any released key opens the latch.
    void keyRelease() { sperre_ = false; }

    bool stone(int x, int y) const;
    QRgb cellColour(int x, int y) const;
    // Preview cell c (1 to 4 from the left), r (1 to 3 from the top).
    QRgb previewColour(int c, int r) const;

    int figurtyp() const { return figurtyp_; }
    int naechsterTyp() const { return naechsterTyp_; }
    int figurX() const { return figurX_; }
    int figurY() const { return figurY_; }
    int drehstufe() const { return drehstufe_; }
    QRgb figurfarbe() const { return figurfarbe_; }
    bool figurHat(int i, int j) const;
    // The board cells of the falling piece, in frame order.
    std::vector<std::pair<int, int>> figurZellen() const;

    int fallzeit() const { return fallzeit_; }
    int bonuszaehler() const { return bonuszaehler_; }
    bool gesperrt() const { return sperre_; }
    const Satzwert &punktestand() const { return punktestand_; }
    // `lblScore`: "0" after a set-up, then the score.
    const QString &scoreText() const { return scoreText_; }
    const QString &linksTaste() const { return linksTaste_; }
    const QString &rechtsTaste() const { return rechtsTaste_; }
    // `lblLinks`, `lblRechts`.
    const QString &lblLinks() const { return lblLinks_; }
    const QString &lblRechts() const { return lblRechts_; }
    // Rows cleared in this game, for the window's eyes only.
    int rowsCleared() const { return rowsCleared_; }

    // Cells whose colour changed since the last call: board cells by index
    // (y − 1) × 10 + x − 1, then the 12 preview cells; the window repaints
    // only these.
    static constexpr int kTrackedCells = kColumns * kRows + kPreviewColumns * kPreviewRows;
    std::bitset<kTrackedCells> takeChangedCells();

    // For tests and replays: puts stones of `colour` on the cells given.
    void legeSteine(const std::vector<std::pair<int, int>> &cells, QRgb colour);

  private:
    using Frame = std::array<std::array<bool, 4>, 4>;

    static bool inFrame(const Frame &frame, int i, int j);
    static bool onBoard(int x, int y);
    // A stone or the edge of the shaft: where no cell of a piece may go.
    bool blocked(int x, int y) const;
    void fill(int x, int y, QRgb colour);
    void setStone(int x, int y, bool on);
    void fillPreview(int c, int r, QRgb colour);
    void showScore();

    void nyfig();
    void landingTest();
    Tick fallen();
    void rotera();
    void move(int dx);
    void drop();
    void ner();
    void neueTasten();
    void clearFullRows();

    Random &random_;
    LetterSource letters_;

    std::array<bool, kColumns * kRows> spielfeld_{};
    std::array<QRgb, kColumns * kRows> farben_{};
    std::array<QRgb, kPreviewColumns * kPreviewRows> vorschau_{};
    std::bitset<kTrackedCells> changed_;

    Frame figur_{};
    Frame naechsteFigur_{};
    int figurtyp_ = 0;
    int naechsterTyp_ = 0;
    QRgb figurfarbe_ = kFree;
    QRgb naechsteFarbe_ = kFree;
    int figurX_ = 4;
    int figurY_ = 26;
    int drehstufe_ = 1;
    int fallzeit_ = kStartFallzeitMs;
    int bonuszaehler_ = kBonusStart;
    bool sperre_ = false;
    // The new piece met a stone: nothing moves until the next set-up.
    bool over_ = false;
    int rowsCleared_ = 0;

    Satzwert punktestand_ = Satzwert::fromInteger(kStartScore);
    QString scoreText_ = QStringLiteral("0");
    // Empty until the first `NeueTasten` of the window's life: no key acts.
    QString linksTaste_;
    QString rechtsTaste_;
    QString drehTaste_;
    QString fallTaste_;
    QString lblLinks_;
    QString lblRechts_;
};

} // namespace tpx
