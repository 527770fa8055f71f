#pragma once

#include "keyboard/guidancetable.h"
#include "keyboard/textlayout.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <array>

namespace tpx {

// The character cell that the guidance reads.
struct GuidanceCell {
    QString
        caption; // one character; "" for an empty cell (a line feed, the cell after a short line)
    CellKind kind = CellKind::Text;
};

// What the guidance reads of a cell of a laid-out text: a paragraph mark is
// a mark, every other cell shows its text.
GuidanceCell guidanceCellAt(const TextLayout &layout, int position);

// How the fingertip character is drawn: in the text font of the cells, or in
// the symbol font (filled mark, Backspace arrow, the resting arrow).
enum class GlyphKind {
    Text,
    Symbol,
};

struct Fingertip {
    QString caption;
    GlyphKind kind = GlyphKind::Text;
    QPointF place; // top left, window pixels
};

// What the finger guidance shows on the keyboard of one window: the visible
// fingers, the glow frame around the key to press and the character on the
// fingertip. It keeps what a call showed until the next call changes it; a
// character outside the table leaves the fingertip where it was.
class KeyboardModel final {
  public:
    explicit KeyboardModel(GuidanceForm form);

    GuidanceForm form() const { return form_; }

    // FingerLeuchten of the one-line level window: position is the 1-based
    // cell of a line of zeilenlaenge characters, cell what that cell shows.
    // The cell after the last character is where Enter is due, however long
    // the line is.
    void fingerLeuchten(int position, int zeilenlaenge, const GuidanceCell &cell);

    // FingerLeuchten of the flowing-text level window and the text exercise:
    // while a wrong key waits for Backspace, the guidance shows Backspace.
    void fingerLeuchten(const GuidanceCell &cell, bool fehlerOffen);

    bool fingerVisible(int finger) const;
    bool frameVisible() const { return frameVisible_; }
    QRect frameRect() const { return frameRect_; }
    const Fingertip &fingertip() const { return fingertip_; }
    QRectF fingertipRect() const;

    // The flowing-text window and the text exercise colour the current cell
    // this grey; the one-line window leaves its cells alone.
    bool marksCurrentCell() const { return form_ != GuidanceForm::OneLine; }

  private:
    void hideFingers();
    void show(int finger);
    void frameKey(int key);
    void applyRow(const GuidanceCell &cell);
    void placeFingertip();

    GuidanceForm form_;
    std::array<bool, fingers::Count> fingers_{};
    bool frameVisible_ = true;
    QRect frameRect_;
    Fingertip fingertip_;
};

} // namespace tpx
