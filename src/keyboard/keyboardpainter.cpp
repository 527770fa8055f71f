#include "keyboard/keyboardpainter.h"

#include "keyboard/keyboardlayout.h"
#include "keyboard/keyflash.h"
#include "forms/fonts.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tpx {
namespace {

const QString kArial = QStringLiteral("Arial");
const QString kCourierNew = QStringLiteral("Courier New");
const QString kSymbolFamily = QStringLiteral("DejaVu Sans");

// Point sizes of the design at 96 dots per inch, as pixels.
constexpr int kLegendPx = 16;      // Arial 12 pt bold
constexpr int kSmallLegendPx = 11; // Arial 8.25 pt
constexpr int kSymbolLegendPx = 19;
constexpr int kFingertipPx = 37; // 27.75 pt bold
constexpr double kTipOutline = 5;
// The text exercise's strip begins at 411, inside the keyboard's area.
constexpr double kTipLowest = 410;

const QColor kCaseTop(72, 80, 98);
const QColor kCaseBottom(48, 54, 68);
const QColor kLegendInk(20, 24, 32);
const QColor kSkin(255, 240, 226);
const QColor kSkinLine(214, 186, 164);
const QColor kFlashInk(24, 28, 40);
const QColor kGlow(255, 214, 64);
const QColor kMarkRing(255, 128, 0);

// The halo stays within the 5-pixel gap between keys (2 of it are the ring).
constexpr int kHaloWidth = 3;

QFont pixelFont(const QString &family, int px, bool bold)
{
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The fingertip is drawn at every step; its fonts and their metrics are made once.
const QFont &fingertipFont(GlyphKind kind);

QRectF keyFace(const QRect &r, bool pressed)
{
    // The cap's top face sits above a darker rim; a pressed key sinks onto it.
    const QRectF outer(r);
    return pressed ? outer.adjusted(1.5, 3.5, -1.5, -0.5) : outer.adjusted(1.5, 1.0, -1.5, -3.5);
}

void paintLegends(QPainter &p, const KeyCap &cap, const QRectF &face)
{
    const QRectF inner = face.adjusted(5, 2, -5, -2);
    for (const KeyLegend &legend : cap.legends) {
        p.setPen(kLegendInk);
        if (legend.kind == LegendKind::Symbol) {
            p.setFont(pixelFont(kSymbolFamily, kSymbolLegendPx, true));
            p.drawText(face, Qt::AlignCenter, legend.text);
            continue;
        }
        switch (legend.place) {
        case LegendPlace::Centre: {
            const bool word = legend.text.size() > 1;
            p.setFont(pixelFont(kArial, word ? kLegendPx - 3 : kLegendPx + 1, true));
            // A lone letter sits upper left as on a real key; a word is centred.
            p.drawText(inner, word ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop), legend.text);
            break;
        }
        case LegendPlace::Upper:
            p.setFont(pixelFont(kArial, kLegendPx - 1, true));
            p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, legend.text);
            break;
        case LegendPlace::Lower:
            p.setFont(pixelFont(kArial, kLegendPx - 1, true));
            p.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, legend.text);
            break;
        case LegendPlace::AltGr:
            p.setFont(pixelFont(kArial, kSmallLegendPx + 1, false));
            p.setPen(QColor(40, 48, 88));
            p.drawText(inner, Qt::AlignRight | Qt::AlignBottom, legend.text);
            break;
        }
    }
}

void paintKey(QPainter &p, const KeyCap &cap, bool lit, bool marked, bool faded)
{
    QColor face = faceColour(cap.face);
    if (faded)
        face = QColor((face.red() + 2 * 236) / 3, (face.green() + 2 * 238) / 3,
                      (face.blue() + 2 * 242) / 3);
    const QRectF outer = QRectF(cap.rect).adjusted(0.5, 0.5, -0.5, -0.5);

    // Rim, then the top face with a soft light from above.
    p.setPen(Qt::NoPen);
    p.setBrush(face.darker(150));
    p.drawRoundedRect(outer, 6, 6);
    const QRectF top = keyFace(cap.rect, lit);
    QLinearGradient shade(top.topLeft(), top.bottomLeft());
    shade.setColorAt(0.0, face.lighter(118));
    shade.setColorAt(1.0, face);
    p.setBrush(shade);
    p.drawRoundedRect(top, 5, 5);

    if (cap.homeKey) {
        // The bump that lets the fingers find their home row.
        p.setBrush(face.darker(160));
        p.drawEllipse(QPointF(top.center().x(), top.bottom() - 7), 3.5, 3.5);
    }

    paintLegends(p, cap, top);

    if (lit) {
        // The flash: a thin dark border round the pressed key.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kFlashInk, 2));
        p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 6, 6);
    }
    if (marked) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kMarkRing, 3));
        p.drawRoundedRect(outer.adjusted(-1, -1, 1, 1), 7, 7);
    }
}

void paintCase(QPainter &p)
{
    const QRectF body(41, 39, 724, 248);
    // A soft shadow lifts the keyboard off the window.
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 22));
        p.drawRoundedRect(body.translated(0, i).adjusted(-i / 2.0, 0, i / 2.0, i / 2.0), 11, 11);
    }
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0.0, kCaseTop);
    g.setColorAt(1.0, kCaseBottom);
    p.setPen(QPen(QColor(34, 38, 48), 1));
    p.setBrush(g);
    p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void paintGlowFrame(QPainter &p, const QRect &frame)
{
    // A warm halo makes the ring easy to find; the ring itself stands 2
    // pixels out from the key, white with a single line round it.
    p.setPen(Qt::NoPen);
    for (int i = kHaloWidth; i >= 1; --i) {
        QColor halo = kGlow;
        halo.setAlpha(70 + (kHaloWidth - i) * 50);
        p.setBrush(halo);
        p.drawRoundedRect(QRectF(frame).adjusted(-i, -i, i, i), 8 + i, 8 + i);
    }
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
}

// A finger rises from the bottom edge with a rounded tip and a nail.
QPainterPath fingerPath(const QRect &r)
{
    const qreal w = r.width() * 0.74;
    const QRectF body(r.center().x() - w / 2 + 0.5, r.top() + 1, w, r.height() + 8);
    QPainterPath path;
    path.addRoundedRect(body, w / 2, w / 2);
    return path;
}

void paintFinger(QPainter &p, const QRect &r, const QColor &fill, const QColor &line, bool shown)
{
    const QPainterPath path = fingerPath(r);
    p.setPen(QPen(line, shown ? 2 : 1.2));
    if (shown) {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0.0, fill.lighter(112));
        g.setColorAt(1.0, fill.darker(108));
        p.setBrush(g);
    } else {
        p.setBrush(fill);
    }
    p.drawPath(path);

    const qreal w = r.width() * 0.74;
    const QRectF nail(r.center().x() - w * 0.28 + 0.5, r.top() + 6, w * 0.56, w * 0.62);
    p.setPen(Qt::NoPen);
    p.setBrush(shown ? QColor(255, 255, 255, 150) : QColor(255, 255, 255, 200));
    p.drawRoundedRect(nail, nail.width() / 2, nail.width() / 2.4);

    // Two knuckle lines.
    p.setPen(QPen(line.lighter(shown ? 100 : 110), 1));
    const qreal kx = w * 0.22;
    for (qreal y : {r.top() + r.height() * 0.48, r.top() + r.height() * 0.70}) {
        if (y < r.bottom() - 6)
            p.drawLine(QPointF(r.center().x() - kx, y), QPointF(r.center().x() + kx, y));
    }
}

// The hands: the palms and every finger, or (onlyShown) just the fingers
// the guidance shows, drawn over hands already painted.
void paintHands(QPainter &p, const KeyboardScene &s, bool onlyShown)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    if (!onlyShown) {
        // The palms, from which the fingers rise; they run off the bottom edge.
        p.setPen(QPen(kSkinLine, 1.2));
        p.setBrush(kSkin);
        p.drawRoundedRect(QRectF(100, 386, 203, 40), 16, 16);
        p.drawRoundedRect(QRectF(507, 386, 201, 40), 16, 16);
    }

    for (int f : {1, 2, 3, 4, 7, 8, 9, 10}) {
        const QRect r = fingerRect(f, s.form);
        const QColor zone = faceColour(fingerFace(f));
        if (s.fingers[static_cast<std::size_t>(f)])
            paintFinger(p, r, zone, zone.darker(165), true);
        else if (!onlyShown)
            paintFinger(p, r, kSkin, kSkinLine, false);
    }

    // The thumb between the hands, with its round marker.
    const QRect thumb = fingerRect(fingers::Thumb, s.form);
    const bool thumbShown = s.fingers[fingers::Thumb];
    const QColor grey = faceColour(KeyFace::Grey);
    const QRectF thumbBody = QRectF(thumb).adjusted(1, 1, -1, 12);
    if (thumbShown) {
        QLinearGradient g(thumbBody.topLeft(), thumbBody.topRight());
        g.setColorAt(0.0, grey.lighter(125));
        g.setColorAt(1.0, grey.darker(112));
        p.setPen(QPen(grey.darker(190), 2));
        p.setBrush(g);
        p.drawRoundedRect(thumbBody, 24, 24);
    } else if (!onlyShown) {
        p.setPen(QPen(kSkinLine, 1.2));
        p.setBrush(kSkin);
        p.drawRoundedRect(thumbBody, 24, 24);
    }
    if (s.fingers[fingers::ThumbMarker]) {
        const QRect m = fingerRect(fingers::ThumbMarker, s.form);
        QRadialGradient g(QPointF(m.center()) - QPointF(3, 3), m.width() / 1.6);
        g.setColorAt(0.0, grey.lighter(125));
        g.setColorAt(1.0, grey.darker(135));
        p.setPen(QPen(grey.darker(180), 1.5));
        p.setBrush(g);
        p.drawEllipse(QRectF(m).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

// The fingertip character is centred in its box, but lifted where its ink and
// outline would reach below kTipLowest: low on the thumb, the text strip under
// the keyboard would cut off its tail. How far, for the tip at its place.
double tipLift(const Fingertip &tip)
{
    if (tip.caption.trimmed().isEmpty())
        return 0;
    const QRectF ink = QFontMetricsF(fingertipFont(tip.kind)).tightBoundingRect(tip.caption);
    const double bottom = tip.place.y() + kFingertipHeight / 2 + ink.height() / 2 + kTipOutline / 2;
    return std::max(0.0, std::ceil(bottom - kTipLowest));
}

void paintFingertip(QPainter &p, const Fingertip &tip, double lift)
{
    if (tip.caption.trimmed().isEmpty())
        return;
    const QFont &font = fingertipFont(tip.kind);
    const QRectF box(tip.place, QSizeF(kFingertipWidth, kFingertipHeight));
    // Outlined in white, so that the character reads on any finger colour.
    QPainterPath path;
    const QFontMetricsF fm(font);
    const QRectF ink = fm.tightBoundingRect(tip.caption);
    const QPointF origin(box.center().x() - ink.center().x(),
                         box.center().y() - ink.center().y() - lift);
    path.addText(origin, font, tip.caption);
    p.setPen(QPen(Qt::white, kTipOutline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 10, 10));
    p.drawPath(path);
}

const QFont &fingertipFont(GlyphKind kind)
{
    static const QFont symbol = pixelFont(kSymbolFamily, kFingertipPx - 6, true);
    static const QFont text = pixelFont(kCourierNew, kFingertipPx, true);
    return kind == GlyphKind::Symbol ? symbol : text;
}

void ensureFonts()
{
    static const bool substituted = [] {
        installFontSubstitutions();
        return true;
    }();
    Q_UNUSED(substituted);
}

// How far each kept picture reaches: the ring and halo round a frame, a
// finger's pen and rounded tip, the fingertip character's picture, a marked
// key's ring.
QRect glowBounds(const QRect &frame)
{
    return frame.adjusted(-kHaloWidth, -kHaloWidth, kHaloWidth, kHaloWidth);
}

QRect fingerBounds(int finger, GuidanceForm form)
{
    return fingerRect(finger, form).adjusted(-3, -3, 3, 14);
}

constexpr int kTipMargin = 10;

QRect tipBounds(const Fingertip &tip)
{
    const QPoint whole(int(std::floor(tip.place.x())), int(std::floor(tip.place.y())));
    return QRect(whole - QPoint(kTipMargin, kTipMargin),
                 QSize(int(kFingertipWidth) + 2 * kTipMargin + 1,
                       int(kFingertipHeight) + 2 * kTipMargin + 1));
}

bool tipShown(const KeyboardScene &s)
{
    return s.fingertipVisible && !s.fingertip.caption.trimmed().isEmpty();
}

} // namespace

KeyboardScene sceneOf(const KeyboardModel &model, const KeyFlash *flash)
{
    KeyboardScene s;
    s.form = model.form();
    for (int f = 1; f <= fingers::Count; ++f)
        s.fingers[static_cast<std::size_t>(f)] = model.fingerVisible(f);
    s.frameVisible = model.frameVisible();
    s.frame = model.frameRect();
    s.fingertipVisible = true;
    s.fingertip = model.fingertip();
    if (flash) {
        for (int k = 1; k <= keys::Count; ++k)
            s.lit[static_cast<std::size_t>(k)] = flash->isLit(k);
    }
    return s;
}

void paintKeyboard(QPainter &p, const KeyboardScene &s)
{
    ensureFonts();
    p.save();
    // The hands run on below the area; the window's text starts there.
    p.setClipRect(kKeyboardArea, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    paintCase(p);
    if (s.frameVisible)
        paintGlowFrame(p, s.frame);
    bool anyMarked = false;
    for (bool m : s.marked)
        anyMarked = anyMarked || m;
    for (int k = 1; k <= keys::Count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        paintKey(p, keyCap(k), s.lit[i], s.marked[i], anyMarked && !s.marked[i]);
    }
    paintHands(p, s, false);
    if (s.fingertipVisible)
        paintFingertip(p, s.fingertip, tipLift(s.fingertip));
    p.restore();
}

namespace {

// Qt's raster engine hands a blit of more than about a hundred rows to its
// thread pool in pieces; on a single key the waking of those threads costs
// more than the copying. Bands of fewer rows stay on this thread.
constexpr int kBandRows = 64;

void putDown(QPainter &p, const QRect &target, const QImage &image, const QRectF &source)
{
    const qreal scale = source.height() / target.height();
    for (int top = 0; top < target.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, target.height() - top);
        p.drawImage(
            QRect(target.left(), target.top() + top, target.width(), rows), image,
            QRectF(source.left(), source.top() + top * scale, source.width(), rows * scale));
    }
}

} // namespace

void KeyboardPainter::fillInBands(QPainter &p, const QRegion &region, const QBrush &brush)
{
    for (const QRect &r : region) {
        for (int top = 0; top < r.height(); top += kBandRows)
            p.fillRect(
                QRect(r.left(), r.top() + top, r.width(), std::min(kBandRows, r.height() - top)),
                brush);
    }
}

namespace {

void putDown(QPainter &p, const QPoint &at, const QImage &image)
{
    const QSize size = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
    putDown(p, QRect(at, size), image, QRectF(QPointF(0, 0), QSizeF(image.size())));
}

} // namespace

KeyboardPainter::KeyboardPainter(GuidanceForm form) : form_(form) {}

const QImage &KeyboardPainter::sprite(int id, const QRect &bounds, qreal dpr,
                                      const std::function<void(QPainter &)> &draw)
{
    auto it = sprites_.find(id);
    if (it == sprites_.end()) {
        QImage image(bounds.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter sp(&image);
        sp.setRenderHint(QPainter::Antialiasing, true);
        sp.setRenderHint(QPainter::TextAntialiasing, true);
        sp.translate(-bounds.topLeft());
        draw(sp);
        sp.end();
        it = sprites_.insert(id, image);
    }
    return it.value();
}

void KeyboardPainter::paint(QPainter &p, const KeyboardScene &s, const QRegion &dirty)
{
    ensureFonts();
    // The keyboard at rest (no frame, no flash, no finger shown) is drawn
    // once, and so is each key and finger in its other looks; a repaint puts
    // these pictures down where they meet the dirty part, and draws only the
    // fingertip character anew.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (baseRatio_ != dpr) {
        sprites_.clear();
        tips_.clear();
        baseRatio_ = dpr;
    }
    const auto needed = [&dirty](const QRect &r) { return dirty.isEmpty() || dirty.intersects(r); };
    p.save();
    p.setClipRect(kKeyboardArea, Qt::IntersectClip);
    const QImage &base = sprite(0, kKeyboardArea, dpr, [this](QPainter &bp) {
        KeyboardScene rest;
        rest.form = form_;
        paintKeyboard(bp, rest);
    });
    if (dirty.isEmpty()) {
        putDown(p, kKeyboardArea.topLeft(), base);
    } else {
        for (const QRect &r : dirty & kKeyboardArea) {
            const QRectF source(QPointF(r.topLeft() - kKeyboardArea.topLeft()) * dpr,
                                QSizeF(r.size()) * dpr);
            putDown(p, r, base, source);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // The frame lies beneath the keys, so its key is put down again over it;
    // the halo stays within the gap and leaves the neighbours alone.
    const QRect glowReach = s.frameVisible ? glowBounds(s.frame) : QRect();
    if (s.frameVisible && needed(glowReach)) {
        const QRect frame = s.frame;
        putDown(p, glowReach.topLeft(),
                sprite(1'000'000 + frame.x() * 1000 + frame.y(), glowReach, dpr,
                       [frame](QPainter &gp) { paintGlowFrame(gp, frame); }));
    }
    for (int k = 1; k <= keys::Count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (s.marked[i]) {
            paintKey(p, keyCap(k), s.lit[i], true, false);
        } else if ((s.lit[i] || keyRect(k).intersects(glowReach)) && needed(keyRect(k))) {
            const QRect bounds = keyRect(k);
            const bool lit = s.lit[i];
            putDown(p, bounds.topLeft(),
                    sprite(100 + 2 * k + (lit ? 1 : 0), bounds, dpr,
                           [k, lit](QPainter &kp) { paintKey(kp, keyCap(k), lit, false, false); }));
        }
    }
    // The marker lies on the thumb, so the thumb goes down first.
    for (int f : {1, 2, 3, 4, 6, 5, 7, 8, 9, 10}) {
        const QRect bounds = fingerBounds(f, s.form);
        if (!s.fingers[static_cast<std::size_t>(f)] || !needed(bounds))
            continue;
        putDown(p, bounds.topLeft(), sprite(300 + f, bounds, dpr, [f, &s](QPainter &fp) {
                    KeyboardScene one;
                    one.form = s.form;
                    one.fingers[static_cast<std::size_t>(f)] = true;
                    paintHands(fp, one, true);
                }));
    }
    if (tipShown(s) && needed(tipBounds(s.fingertip))) {
        // The character is drawn once per caption, look and half pixel of its
        // place, then put down at a whole pixel.
        const QRect bounds = tipBounds(s.fingertip);
        const QPointF fraction =
            s.fingertip.place - QPointF(bounds.topLeft() + QPoint(kTipMargin, kTipMargin));
        const double lift = tipLift(s.fingertip);
        const QString id = QStringLiteral("%1|%2|%3|%4|")
                               .arg(int(s.fingertip.kind))
                               .arg(fraction.x())
                               .arg(fraction.y())
                               .arg(lift) +
                           s.fingertip.caption;
        auto it = tips_.find(id);
        if (it == tips_.end()) {
            if (tips_.size() > 512)
                tips_.clear(); // a text of many different characters
            QImage image(bounds.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            QPainter tp(&image);
            tp.setRenderHint(QPainter::Antialiasing, true);
            Fingertip atOrigin = s.fingertip;
            atOrigin.place = QPointF(kTipMargin, kTipMargin) + fraction;
            paintFingertip(tp, atOrigin, lift);
            tp.end();
            it = tips_.insert(id, image);
        }
        putDown(p, bounds.topLeft(), it.value());
    }
    p.restore();
}

QRegion KeyboardPainter::changedArea(const KeyboardScene &a, const KeyboardScene &b)
{
    if (a.form != b.form)
        return QRegion(kKeyboardArea);
    QRegion changed;
    const QRect glowA = a.frameVisible ? glowBounds(a.frame) : QRect();
    const QRect glowB = b.frameVisible ? glowBounds(b.frame) : QRect();
    for (int k = 1; k <= keys::Count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // A key put down from its own picture differs a little at its
        // rounded edge from the same key in the picture at rest, so a key
        // that changes between the two is repainted whole.
        const bool ownA = a.lit[i] || keyRect(k).intersects(glowA);
        const bool ownB = b.lit[i] || keyRect(k).intersects(glowB);
        if (a.marked[i] != b.marked[i])
            changed += keyRect(k).adjusted(-3, -3, 3, 3);
        else if (a.lit[i] != b.lit[i] || ownA != ownB)
            changed += keyRect(k);
    }
    if (a.frameVisible != b.frameVisible || (a.frameVisible && a.frame != b.frame)) {
        // The keys under a frame are put down again with it.
        if (a.frameVisible)
            changed += glowBounds(a.frame);
        if (b.frameVisible)
            changed += glowBounds(b.frame);
    }
    for (int f = 1; f <= fingers::Count; ++f) {
        if (a.fingers[static_cast<std::size_t>(f)] != b.fingers[static_cast<std::size_t>(f)])
            changed += fingerBounds(f, a.form);
    }
    const bool tipA = tipShown(a);
    const bool tipB = tipShown(b);
    if (tipA != tipB || (tipA && (a.fingertip.caption != b.fingertip.caption ||
                                  a.fingertip.kind != b.fingertip.kind ||
                                  a.fingertip.place != b.fingertip.place))) {
        if (tipA)
            changed += tipBounds(a.fingertip);
        if (tipB)
            changed += tipBounds(b.fingertip);
    }
    return changed & kKeyboardArea;
}

QTransform lessonPictureTransform()
{
    const QSizeF area = kLessonPictureArea.size();
    const double scale = (area.height() - kLessonPictureBarRows) / area.height();
    QTransform t;
    t.translate((area.width() - area.width() * scale) / 2.0, 0);
    t.scale(scale, scale);
    t.translate(-kLessonPictureArea.left(), -kLessonPictureArea.top());
    return t;
}

QImage lessonPicture(int lesson, const QString &newCharacters)
{
    KeyboardScene s;
    s.form = GuidanceForm::OneLine;
    for (QChar c : newCharacters) {
        if (const auto row = guidanceRowFor(GuidanceForm::OneLine, QString(c), CellKind::Text)) {
            s.marked[static_cast<std::size_t>(row->key)] = true;
            s.fingers[static_cast<std::size_t>(row->finger)] = true;
            if (row->secondFinger != 0)
                s.fingers[static_cast<std::size_t>(row->secondFinger)] = true;
        }
    }

    QImage image(kLessonPictureArea.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setTransform(lessonPictureTransform());
    // What lies outside the area (the case's lower edge) stays out of the
    // rows above the bar too.
    p.setClipRect(kLessonPictureArea);
    paintKeyboard(p, s);

    // The lesson number on a badge in the gap between the left hand and the thumb.
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF badge(316, 300, 174, 44);
    p.setPen(QPen(kMarkRing.darker(130), 2));
    p.setBrush(QColor(255, 244, 214));
    p.drawRoundedRect(badge, 22, 22);
    p.setPen(QColor(150, 60, 0));
    p.setFont(pixelFont(kArial, 24, true));
    p.drawText(badge, Qt::AlignCenter, QStringLiteral("Lektion %1").arg(lesson));
    p.end();
    return image;
}

} // namespace tpx
