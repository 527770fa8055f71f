// Draws Tippomatix's own pictures: the title page and exercise backgrounds,
// the picture buttons, the logo and the program symbol. The PNG files it
// writes are kept in art/; run it again after a change here:
//   QT_QPA_PLATFORM=offscreen tippomatix_artwork art
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

QString outDir;

// Builds the path by joining `name` onto `outDir`, so `main` must set `outDir` first. A failed
// write is reported on stderr and returned as false rather than stopping, so `main` can still draw
// the remaining pictures.
bool save(const QImage &image, const QString &name)
{
    const QString path = QDir(outDir).filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The size is set in pixels, not points, so text keeps the same size relative to the image
// whatever the screen's resolution.
QFont boldFont(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// A cloud of overlapping circles around its centre.
void cloud(QPainter &p, QPointF c, qreal s, const QColor &colour)
{
    // Every offset and radius is a multiple of `s`. Example: s = 10 at (30, 24) gives a base
    // rounded rectangle from x 17 to 43 and y 24 to 29, and the leftmost puff is centred at (21,
    // 25).
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c + QPointF(-0.9 * s, 0.1 * s), 0.55 * s, 0.45 * s);
    p.drawEllipse(c + QPointF(-0.3 * s, -0.25 * s), 0.6 * s, 0.6 * s);
    p.drawEllipse(c + QPointF(0.4 * s, -0.1 * s), 0.55 * s, 0.5 * s);
    p.drawEllipse(c + QPointF(0.95 * s, 0.15 * s), 0.45 * s, 0.38 * s);
    p.drawRoundedRect(QRectF(c.x() - 1.3 * s, c.y(), 2.6 * s, 0.5 * s), 0.25 * s, 0.25 * s);
}

// A key cap with a letter, as on the keyboard the children learn.
void keyCap(QPainter &p, const QRectF &r, const QColor &colour, const QString &letter)
{
    // The corner radius is 18% of the width. The darker copy is drawn first, shifted down by 8% of
    // the height, so the face drawn over it leaves a lip showing below. For a 22 px cap the shift
    // is 1.76 px.
    const qreal radius = r.width() * 0.18;
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(140));
    p.drawRoundedRect(r.translated(0, r.height() * 0.08), radius, radius);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, colour.lighter(125));
    face.setColorAt(1, colour);
    p.setBrush(face);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(Qt::white);
    // The letter is 62% of the cap height; an empty `letter` leaves a plain cap.
    p.setFont(boldFont(qRound(r.height() * 0.62)));
    p.drawText(r, Qt::AlignCenter, letter);
}

// A 60 x 60 picture button: a rounded tile in the button's colour, with its
// sign drawn in white on top.
QImage button(const QColor &colour, const std::function<void(QPainter &)> &sign)
{
    // Layers are painted back to front: shadow, bordered face with gradient, white gloss band, and
    // finally the sign. Signs therefore draw in this 0 to 60 button space.
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is the face moved 1 px right and 3 px down. The face spans y 1 to 56; the shadow
    // ends at 59.
    p.drawRoundedRect(QRectF(3, 4, 56, 55), 13, 13);
    QLinearGradient g(0, 1, 0, 57);
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour.darker(115));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(150), 2));
    p.drawRoundedRect(QRectF(2, 1, 55, 55), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(QRectF(7, 4, 45, 14), 7, 7);
    // The sign inherits the painter as left here (no pen, translucent white brush), so the sign
    // functions set their own pen and brush before drawing.
    sign(p);
    return image;
}

QPen whitePen(qreal width)
{
    // Round caps and joins give thick strokes rounded ends instead of square ones.
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void signKeyboard(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(9, 18, 41, 25), 4, 4);
    p.setBrush(QColor(40, 90, 200));
    // Draws three rows of six keys on a 6 px pitch, with the middle row shifted 2 px. The widest
    // row ends at x 48.5, inside the white plate that runs to 50.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 6; ++col)
            p.drawRoundedRect(QRectF(12 + col * 6.0 + (row == 1 ? 2 : 0), 21 + row * 6.0, 4.5, 4.5),
                              1, 1);
    }
    // The space bar sits below the third row.
    p.drawRoundedRect(QRectF(19, 38, 21, 3), 1, 1);
}

void signText(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath sheet;
    // The top-right corner is cut from (37, 9) to (45, 17), giving the sheet a folded look.
    sheet.moveTo(15, 9);
    sheet.lineTo(37, 9);
    sheet.lineTo(45, 17);
    sheet.lineTo(45, 51);
    sheet.lineTo(15, 51);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.setPen(QPen(QColor(30, 140, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(20, 21 + i * 6.5), QPointF(i == 4 ? 32 : 40, 21 + i * 6.5));
}

void signClouds(QPainter &p)
{
    cloud(p, QPointF(30, 24), 10, Qt::white);
    p.setPen(QPen(QColor(255, 230, 60), 4, Qt::SolidLine, Qt::RoundCap));
    // The yellow stroke runs up from the green ellipse to under the cloud. The ellipse is drawn
    // afterwards, so it covers the stroke's lower cap.
    p.drawLine(QPointF(30, 52), QPointF(30, 36));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 80));
    p.drawEllipse(QPointF(30, 52), 6, 4);
}

void signBlocks(QPainter &p)
{
    // The lambda captures the painter by reference; each block is outlined in a darker shade of
    // its own colour.
    const auto block = [&p](qreal x, qreal y, const QColor &c) {
        p.setPen(QPen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(x, y, 11, 11), 2, 2);
    };
    // Blocks are 11 px wide on an 11 px pitch, so neighbours touch edge to edge.
    block(24, 8, Qt::white);
    block(24, 19, Qt::white);
    block(35, 19, Qt::white);
    block(11, 41, QColor(255, 240, 120));
    block(22, 41, QColor(255, 240, 120));
    block(33, 41, QColor(120, 220, 255));
    block(44, 41, QColor(120, 220, 255));
    block(11, 30, QColor(255, 240, 120));
}

void signBelt(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(7, 38, 46, 10), 5, 5);
    p.setBrush(QColor(120, 70, 170));
    // Draws four rollers 11.3 px apart, at x 13, 24.3, 35.6 and 46.9, inside the belt that spans 7
    // to 53.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(13 + i * 11.3, 43), 2.5, 2.5);
    const QString letters = QStringLiteral("abc");
    for (int i = 0; i < 3; ++i) {
        // The boxes sit at x 8, 23 and 38 and end at y 36, just above the belt's top at 38.
        const QRectF box(8 + i * 15.0, 22, 13, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 220, 120));
        p.drawRoundedRect(box, 2, 2);
        p.setPen(QColor(90, 50, 20));
        p.setFont(boldFont(11));
        p.drawText(box, Qt::AlignCenter, letters.mid(i, 1));
    }
}

void signLock(QPainter &p)
{
    p.setPen(QPen(Qt::white, 5));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the ellipse,
    // forming the shackle. The two straight lines continue its ends from the ellipse's mid-height
    // (y 23) down into the body, which starts at 27.
    p.drawArc(QRectF(19, 11, 22, 24), 0, 180 * 16);
    p.drawLine(QPointF(19, 23), QPointF(19, 28));
    p.drawLine(QPointF(41, 23), QPointF(41, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(13, 27, 34, 24), 4, 4);
    // The keyhole is a circle with a bar below it, both grey on the white body.
    p.setBrush(QColor(120, 120, 120));
    p.drawEllipse(QPointF(30, 36), 3.5, 3.5);
    p.drawRect(QRectF(28.5, 37, 3, 8));
}

void signAccount(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 34, 9, 15));
    p.drawRect(QRectF(25, 26, 9, 23));
    // The bars rise left to right, with tops at 34, 26 and 18. The last bar is centred at x 42.5,
    // where the star is placed.
    p.drawRect(QRectF(38, 18, 9, 31));
    p.setPen(whitePen(2.5));
    p.drawLine(QPointF(10, 51), QPointF(50, 51));
    // a small star above the highest bar
    QPainterPath star;
    // Builds ten points that alternate between radius 6 (tips) and 2.6 (notches), 36 degrees
    // apart. Since y grows downwards, starting at -90 degrees puts the first tip straight up.
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? 2.6 : 6;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(42.5 + r * qCos(a), 10 + r * qSin(a));
        // The first point starts the path and the rest extend it.
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 200));
    p.drawPath(star);
}

void signBack(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath arrow;
    // The tip is at (10, 30), the head spans y 13 to 47, and the shaft (y 23 to 37) runs to x 49.
    arrow.moveTo(10, 30);
    arrow.lineTo(28, 13);
    arrow.lineTo(28, 23);
    arrow.lineTo(49, 23);
    arrow.lineTo(49, 37);
    arrow.lineTo(28, 37);
    arrow.lineTo(28, 47);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void signEnd(QPainter &p)
{
    // an open door with an arrow going out
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 10, 24, 41));
    p.setBrush(QColor(200, 60, 50));
    QPainterPath door;
    // The door's left edge runs from 12 to 49 and its right edge from 16 to 51, so it looks turned
    // open inside the white frame.
    door.moveTo(14, 12);
    door.lineTo(28, 16);
    door.lineTo(28, 51);
    door.lineTo(14, 49);
    door.closeSubpath();
    p.drawPath(door);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(25, 33), 1.8, 1.8);
    p.setPen(whitePen(4));
    // The arrow starts at the frame's right edge (x 36). Its two head strokes meet the shaft's end
    // at (51, 30).
    p.drawLine(QPointF(36, 30), QPointF(50, 30));
    p.drawLine(QPointF(44, 23), QPointF(51, 30));
    p.drawLine(QPointF(44, 37), QPointF(51, 30));
}

void signHelp(QPainter &p)
{
    p.setPen(Qt::white);
    p.setFont(boldFont(40));
    p.drawText(QRectF(0, 2, 60, 56), Qt::AlignCenter, QStringLiteral("?"));
}

void signRestart(QPainter &p)
{
    p.setPen(whitePen(6));
    p.setBrush(Qt::NoBrush);
    // Qt counts positive angles anticlockwise, so starting at 100 degrees and sweeping 290 ends at
    // 30. This leaves a gap at the upper right, and the triangle's point sits at the circle's top.
    p.drawArc(QRectF(15, 15, 30, 30), 100 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath head;
    head.moveTo(26, 6);
    head.lineTo(37, 15);
    head.lineTo(26, 24);
    head.closeSubpath();
    p.drawPath(head);
}

void signTeacher(QPainter &p)
{
    // a cog wheel: the settings
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 8; ++i) {
        // Each tooth is drawn in a frame rotated about the centre. `save` and `restore` stop the
        // rotations from piling up across the eight turns.
        p.save();
        p.translate(30, 30);
        p.rotate(i * 45);
        p.drawRoundedRect(QRectF(-4.5, -21, 9, 12), 2, 2);
        p.restore();
    }
    // The disc of radius 15 covers the inner parts of the teeth (radius 9 to 21), leaving 6 px of
    // each sticking out.
    p.drawEllipse(QPointF(30, 30), 15, 15);
    p.setBrush(QColor(60, 80, 160));
    p.drawEllipse(QPointF(30, 30), 6, 6);
}

void signInfo(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(30, 15), 5, 5);
    p.drawRoundedRect(QRectF(25, 24, 10, 26), 3, 3);
    p.drawRoundedRect(QRectF(20, 24, 10, 5), 2, 2);
    p.drawRoundedRect(QRectF(20, 46, 20, 5), 2, 2);
}

// Three children's heads and shoulders: the accounts of a group.
void signAccounts(QPainter &p)
{
    p.setPen(Qt::NoPen);
    // Each figure is a head of radius 5.5 * s with a rounded body starting 7 * s below the head's
    // centre.
    const auto child = [&p](qreal x, qreal y, qreal s, const QColor &c) {
        p.setBrush(c);
        p.drawEllipse(QPointF(x, y), 5.5 * s, 5.5 * s);
        p.drawRoundedRect(QRectF(x - 9 * s, y + 7 * s, 18 * s, 13 * s), 6 * s, 6 * s);
    };
    child(16, 24, 0.85, QColor(255, 255, 255, 190));
    child(44, 24, 0.85, QColor(255, 255, 255, 190));
    // The larger, opaque middle figure is drawn last so it overlaps the two side figures.
    child(30, 20, 1.1, Qt::white);
}

// A list with ticks and a cross: exercises released and withheld.
void signReleases(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(11, 8, 38, 44), 4, 4);
    for (int i = 0; i < 3; ++i) {
        // Builds three rows 12 px apart, at y 18, 30 and 42; only the middle row gets the red
        // cross.
        const qreal y = 18 + i * 12.0;
        p.setPen(QPen(QColor(200, 120, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(29, y), QPointF(43, y));
        if (i == 1) {
            p.setPen(QPen(QColor(200, 50, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(16, y - 3), QPointF(22, y + 3));
            p.drawLine(QPointF(22, y - 3), QPointF(16, y + 3));
        } else {
            p.setPen(QPen(QColor(40, 150, 60), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(15, y), QPointF(18, y + 3), QPointF(23, y - 4)}));
        }
    }
}

// A sheet with a pencil: the own texts.
void signOwnTexts(QPainter &p)
{
    signText(p);
    p.save();
    // Turning the frame 45 degrees about (40, 36) makes the pencil's local downward direction
    // point down-left, so the tip at local y 13 points at the sheet. `restore` removes the turn
    // again.
    p.translate(40, 36);
    p.rotate(45);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 60));
    p.drawRect(QRectF(-3.5, -16, 7, 22));
    p.setBrush(QColor(250, 220, 180));
    QPainterPath tip;
    tip.moveTo(-3.5, 6);
    tip.lineTo(3.5, 6);
    tip.lineTo(0, 13);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}

// The settings mode's window symbol: the teacher's cog on a slate tile.
QImage settingsSymbol(int size)
{
    // Draws the 60 px button and scales it down. The source is square, so the result is `size` by
    // `size`.
    QImage image = button(QColor(70, 80, 110), signTeacher);
    return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Gives one colour per letter of the ten-letter name in `logoLetters`, which indexes this array by
// letter position. A longer name would read past its end.
const QColor keyColours[] = {QColor(232, 80, 70),  QColor(245, 150, 40), QColor(240, 200, 40),
                             QColor(90, 185, 70),  QColor(40, 170, 200), QColor(70, 110, 220),
                             QColor(150, 90, 210), QColor(225, 90, 160), QColor(232, 80, 70),
                             QColor(245, 150, 40)};

// The name on key caps of many colours.
void logoLetters(QPainter &p, const QRectF &area)
{
    const QString name = QStringLiteral("TIPPOMATIX");
    // For the logo's 388 x 55 area: gap = 4.66, so w = (388 - 9 * 4.66) / 10 = 34.61. h =
    // min(48.4, 36.34) = 36.34, so the cap width limits the height here.
    const qreal gap = area.width() * 0.012;
    const qreal w = (area.width() - gap * (name.size() - 1)) / name.size();
    const qreal h = qMin(area.height() * 0.88, w * 1.05);
    for (int i = 0; i < name.size(); ++i) {
        // Even letters are lowered by 4% of the area's height (2.2 px in the logo), giving the row
        // a bounce.
        const qreal bounce = (i % 2) ? 0 : area.height() * 0.04;
        keyCap(p, QRectF(area.left() + i * (w + gap), area.top() + bounce, w, h), keyColours[i],
               name.mid(i, 1));
    }
}

QImage logo()
{
    QImage image(400, 63, QImage::Format_ARGB32_Premultiplied);
    // The logo has an opaque white background, unlike the transparent symbol and buttons.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    logoLetters(p, QRectF(6, 4, 388, 55));
    return image;
}

QImage symbol(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin is 6% of the size, and the cap stops at 84% of the size, leaving room for
    // `keyCap`'s shadow. For size 32 the cap ends at 26.88 and its shadow at about 28.9.
    const qreal m = size * 0.06;
    keyCap(p, QRectF(m, m, size - 2 * m, size * 0.84 - m), QColor(40, 150, 220),
           QStringLiteral("T"));
    return image;
}

// Only the hill edges follow `width` and `height`. The curve points are fixed for an 800 x 600
// page. The lighter far hill is drawn first and the darker near hill over it.
void hills(QPainter &p, int width, int height)
{
    p.setPen(Qt::NoPen);
    QPainterPath far;
    far.moveTo(0, height);
    far.lineTo(0, 470);
    far.cubicTo(160, 420, 300, 470, 420, 455);
    far.cubicTo(560, 435, 680, 420, width, 450);
    far.lineTo(width, height);
    far.closeSubpath();
    p.setBrush(QColor(140, 205, 110));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, height);
    near.lineTo(0, 505);
    near.cubicTo(200, 480, 420, 525, 560, 500);
    near.cubicTo(660, 485, 740, 490, width, 500);
    near.lineTo(width, height);
    near.closeSubpath();
    p.setBrush(QColor(95, 175, 80));
    p.drawPath(near);
}

void sky(QPainter &p, int width, int height)
{
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(120, 190, 245));
    // Beyond the 0.75 stop, the gradient keeps the last colour down to the bottom.
    g.setColorAt(0.75, QColor(205, 235, 255));
    p.fillRect(0, 0, width, height, g);
    QRadialGradient sun(QPointF(735, 70), 55);
    sun.setColorAt(0, QColor(255, 240, 120));
    sun.setColorAt(0.7, QColor(255, 215, 60));
    // The sun's edge fades to full transparency, so the disc has a soft rim.
    sun.setColorAt(1, QColor(255, 215, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(735, 70), 55, 55);
}

// The bar at the bottom carries the name labels and the picture buttons.
void bottomBar(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    // The bar covers only the left 244 px, from y 526 to 596.
    p.drawRoundedRect(QRectF(2, 526, 244, 70), 10, 10);
}

// The grass under an exercise, with the bar on it.
void grassAndBar(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 185, 95));
    // The grass fills from y 520 to the bottom, and a darker 4 px line marks its top edge.
    p.drawRect(0, 520, 800, 80);
    p.setBrush(QColor(95, 170, 80));
    p.drawRect(0, 520, 800, 4);
    bottomBar(p);
}

QImage titlePage()
{
    // The image's memory is not cleared, so `sky` must paint every pixel first. The hills are
    // drawn after the clouds and lie over them.
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, 800, 600);
    // The clouds keep to the open sky: none behind the logo letters or the
    // back button at (665, 154), where a peeking edge looks like a smudge.
    cloud(p, QPointF(90, 150), 26, QColor(255, 255, 255, 230));
    cloud(p, QPointF(725, 300), 22, QColor(255, 255, 255, 220));
    cloud(p, QPointF(60, 62), 16, QColor(255, 255, 255, 200));
    hills(p, 800, 600);
    // The name of the program above the panels, and the keys below them.
    logoLetters(p, QRectF(130, 40, 540, 80));
    p.setPen(QColor(40, 70, 120));
    p.setFont(boldFont(20));
    p.drawText(QRectF(100, 126, 600, 30), Qt::AlignCenter,
               QStringLiteral("Zehn Finger - viele Buchstaben"));
    // a panel shadow, so that the grey panel sits on the page
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(QRectF(141, 162, 512, 316), 14, 14);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(QRectF(139, 160, 514, 318), 12, 12);
    const QString home = QStringLiteral("ASDF JKLÖ");
    // The space is skipped but still advances the index, leaving a gap. Keys sit at x 282, 308,
    // 334 and 360, then 412 to 490.
    for (int i = 0; i < home.size(); ++i) {
        if (home[i] == QLatin1Char(' '))
            continue;
        // The cap is drawn without a letter, since `keyCap` would make the letter white and large.
        // The label follows in small dark type, and every second cap is slightly darker.
        keyCap(p, QRectF(282 + i * 26.0, 488, 22, 22),
               QColor(240, 240, 235).darker(i % 2 ? 105 : 100), QString());
        p.setPen(QColor(60, 60, 60));
        p.setFont(boldFont(13));
        p.drawText(QRectF(282 + i * 26.0, 488, 22, 22), Qt::AlignCenter, home.mid(i, 1));
    }
    bottomBar(p);
    return image;
}

QImage exerciseBackground()
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 600);
    g.setColorAt(0, QColor(225, 240, 252));
    g.setColorAt(1, QColor(200, 228, 245));
    p.fillRect(0, 0, 800, 600, g);
    cloud(p, QPointF(80, 40), 14, QColor(255, 255, 255, 200));
    cloud(p, QPointF(720, 60), 12, QColor(255, 255, 255, 200));
    grassAndBar(p);
    return image;
}

// The hall of the conveyor-belt game: windows onto the sky, boards for the
// two scores, and the stand the belt runs on (the belt itself, its wheels
// and its ends are painted by the game over this picture).
QImage beltHall()
{
    // `wall` and `floor` together paint every pixel down to y 520, and `grassAndBar` covers the
    // rest.
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 0, 420);
    wall.setColorAt(0, QColor(250, 240, 215));
    wall.setColorAt(1, QColor(236, 222, 190));
    p.fillRect(0, 0, 800, 420, wall);
    // Three windows high on the wall, between the two score boards.
    for (int i = 0; i < 3; ++i) {
        // Windows sit at x 205, 340 and 475, 110 px wide, staying clear of the boards that end at
        // 188 and begin at 612.
        const QRectF frame(205 + i * 135, 30, 110, 80);
        p.setPen(QPen(QColor(150, 120, 90), 4));
        QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
        sky.setColorAt(0, QColor(130, 195, 245));
        sky.setColorAt(1, QColor(205, 235, 255));
        p.setBrush(sky);
        p.drawRoundedRect(frame, 6, 6);
        // The cloud's offset (-10, -2, 6) changes per window, so the three views differ.
        cloud(p, frame.center() + QPointF(i * 8 - 10, -6), 9, QColor(255, 255, 255, 230));
        p.setPen(QPen(QColor(150, 120, 90), 3));
        // A vertical bar through each window's centre divides it into two panes.
        p.drawLine(QPointF(frame.center().x(), frame.top()), QPointF(frame.center().x(), frame.bottom()));
    }
    // Boards behind "Punkte" and "High-Score", so the big numbers read well.
    p.setPen(QPen(QColor(150, 120, 90), 2));
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawRoundedRect(QRectF(8, 4, 180, 92), 12, 12);
    p.drawRoundedRect(QRectF(612, 4, 180, 92), 12, 12);
    // The floor, and the stand under the belt.
    QLinearGradient floor(0, 420, 0, 520);
    floor.setColorAt(0, QColor(190, 170, 140));
    floor.setColorAt(1, QColor(165, 145, 115));
    p.fillRect(0, 420, 800, 100, floor);
    p.setPen(QPen(QColor(150, 130, 100), 1));
    for (int x = 0; x < 800; x += 50)
        p.drawLine(QPointF(x, 420), QPointF(x - 30, 520));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 130, 150));
    for (int x : {110, 290, 470, 650})
        p.drawRoundedRect(QRectF(x, 372, 14, 70), 3, 3);
    p.setBrush(QColor(140, 150, 170));
    p.drawRoundedRect(QRectF(60, 374, 680, 10), 4, 4);
    p.setBrush(QColor(0, 0, 0, 40));
    for (int x : {110, 290, 470, 650})
        p.drawEllipse(QRectF(x - 8, 436, 30, 10));
    grassAndBar(p);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when `QGuiApplication` is constructed, so this must come first. A
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // `QGuiApplication` removes the Qt options it recognises from `argc`/`argv`, so only the
    // folder argument is counted here.
    if (argc != 2) {
        std::fprintf(stderr, "usage: tippomatix_artwork <folder>\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    // `mkpath` creates missing parent folders and succeeds if the folder already exists.
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // `&=` does not short-circuit, so every picture is still drawn and written after a failure,
    // and the exit code is 1 if any write failed.
    bool ok = true;
    ok &= save(titlePage(), QStringLiteral("titelseite.png"));
    ok &= save(exerciseBackground(), QStringLiteral("uebung.png"));
    ok &= save(beltHall(), QStringLiteral("fliessband.png"));
    ok &= save(logo(), QStringLiteral("logo.png"));
    // Each size is drawn at its own resolution rather than scaled, so caps and letters stay sharp
    // at both 32 and 256.
    ok &= save(symbol(32), QStringLiteral("symbol.png"));
    ok &= save(symbol(256), QStringLiteral("symbol256.png"));
    ok &= save(button(QColor(50, 110, 220), signKeyboard), QStringLiteral("knopf_kurs.png"));
    ok &= save(button(QColor(50, 170, 80), signText), QStringLiteral("knopf_text.png"));
    ok &= save(button(QColor(70, 170, 235), signClouds), QStringLiteral("knopf_wolken.png"));
    ok &= save(button(QColor(240, 130, 40), signBlocks), QStringLiteral("knopf_steine.png"));
    ok &= save(button(QColor(140, 80, 200), signBelt), QStringLiteral("knopf_fliessband.png"));
    ok &= save(button(QColor(150, 150, 150), signLock), QStringLiteral("knopf_gesperrt.png"));
    ok &= save(button(QColor(225, 170, 30), signAccount), QStringLiteral("knopf_konto.png"));
    ok &= save(button(QColor(30, 160, 150), signBack), QStringLiteral("knopf_zurueck.png"));
    ok &= save(button(QColor(215, 70, 60), signEnd), QStringLiteral("knopf_ende.png"));
    ok &= save(button(QColor(245, 165, 30), signHelp), QStringLiteral("knopf_hilfe.png"));
    ok &= save(button(QColor(60, 175, 90), signRestart), QStringLiteral("knopf_neustart.png"));
    ok &= save(button(QColor(60, 80, 160), signTeacher), QStringLiteral("knopf_lehrkraft.png"));
    ok &= save(button(QColor(50, 130, 210), signInfo), QStringLiteral("knopf_info.png"));
    ok &= save(button(QColor(30, 150, 170), signAccounts), QStringLiteral("einst_konten.png"));
    ok &= save(button(QColor(225, 150, 50), signReleases), QStringLiteral("einst_allgemein.png"));
    ok &= save(button(QColor(50, 170, 80), signOwnTexts), QStringLiteral("einst_texte.png"));
    // Unlike `symbol`, this one is a scaled-down copy of the 60 px button.
    ok &= save(settingsSymbol(32), QStringLiteral("einst_symbol.png"));
    return ok ? 0 : 1;
}
