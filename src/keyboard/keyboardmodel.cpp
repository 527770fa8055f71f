#include "keyboard/keyboardmodel.h"

#include "keyboard/keyboardlayout.h"

namespace tpx {

namespace {

// The resting picture shows an arrow on the fingertip until the first guidance.
constexpr QChar kRestingSymbol{0x2B07};

void copyCell(Fingertip &tip, const GuidanceCell &cell)
{
    if (cell.kind == CellKind::Mark) {
        tip.caption = QString(kMarkSymbol);
        tip.kind = GlyphKind::Symbol;
    } else {
        tip.caption = cell.caption;
        tip.kind = GlyphKind::Text;
    }
}

} // namespace

GuidanceCell guidanceCellAt(const TextLayout &layout, int position)
{
    const TextCell &cell = layout.cell(position);
    if (cell.kind == TextCellKind::ParagraphMark)
        return {TextLayout::displayText(cell), CellKind::Mark};
    return {TextLayout::displayText(cell), CellKind::Text};
}

KeyboardModel::KeyboardModel(GuidanceForm form)
    : form_(form),
      frameRect_(kRestingFrameRect), fingertip_{QString(kRestingSymbol), GlyphKind::Symbol,
                                                kRestingFingertipPlace}
{
    fingers_.fill(true);
}

bool KeyboardModel::fingerVisible(int finger) const
{
    if (finger < 1 || finger > fingers::Count)
        return false;
    return fingers_[static_cast<std::size_t>(finger - 1)];
}

QRectF KeyboardModel::fingertipRect() const
{
    return QRectF(fingertip_.place, QSizeF(kFingertipWidth, kFingertipHeight));
}

void KeyboardModel::hideFingers()
{
    fingers_.fill(false);
}

void KeyboardModel::show(int finger)
{
    fingers_[static_cast<std::size_t>(finger - 1)] = true;
}

void KeyboardModel::frameKey(int key)
{
    frameVisible_ = true;
    frameRect_ = glowFrameRect(key);
}

void KeyboardModel::applyRow(const GuidanceCell &cell)
{
    if (const auto row = guidanceRowFor(form_, cell.caption, cell.kind)) {
        show(row->finger);
        if (row->secondFinger != 0)
            show(row->secondFinger);
        frameKey(row->key);
    }
}

void KeyboardModel::placeFingertip()
{
    // Over the lowest-numbered finger shown (the thumb marker for the space);
    // with no finger shown the character stays where the last one stood.
    for (int f = 1; f <= fingers::Count; ++f) {
        if (fingerVisible(f)) {
            fingertip_.place = fingertipPlace(f, form_);
            return;
        }
    }
}

void KeyboardModel::fingerLeuchten(int position, int zeilenlaenge, const GuidanceCell &cell)
{
    // The level windows hide the fingers before every call; doing it here
    // keeps a forgetful caller from leaving a stale finger up.
    hideFingers();
    frameVisible_ = false;
    fingertip_.caption.clear();
    if (position > zeilenlaenge + 1)
        return; // the line is done: nothing more to guide
    if (position == zeilenlaenge + 1) {
        // Enter is due after the last character, whether or not the line is
        // full; a short line's Enter cell is empty, so it is guided by its
        // place, not by what it shows.
        fingertip_.caption = QString(kMarkSymbol);
        fingertip_.kind = GlyphKind::Symbol;
        show(fingers::RightLittle);
        frameKey(keys::Enter);
    } else {
        copyCell(fingertip_, cell);
        applyRow(cell);
    }
    placeFingertip();
}

void KeyboardModel::fingerLeuchten(const GuidanceCell &cell, bool fehlerOffen)
{
    hideFingers();
    copyCell(fingertip_, cell);
    frameVisible_ = false;
    if (fehlerOffen) {
        show(fingers::RightLittle);
        frameKey(keys::Backspace);
        fingertip_.caption = QString(kBackspaceSymbol);
        fingertip_.kind = GlyphKind::Symbol;
        placeFingertip();
        return;
    }
    applyRow(cell);
    placeFingertip();
}

} // namespace tpx
