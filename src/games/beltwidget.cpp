#include "games/beltwidget.h"

#include "forms/fonts.h"
#include "games/conveyorbelt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace tpx {
namespace {

constexpr int kStonePicture = 36;
constexpr int kWheelSize = 64;
const QRect kRightEnd(ConveyorBelt::kRightEndLeft, 252, 67, 61);
const QRect kLeftEnd(ConveyorBelt::kLeftEndLeft, 252, ConveyorBelt::kLeftEndWidth, 61);
const std::array<QPoint, 2> kWheels{QPoint(14, 309), QPoint(721, 309)};
const QColor kBeltColour(60, 60, 70);

// A transparent picture of `size` with what `draw` paints on it.
QPixmap drawn(const QSize &size, const std::function<void(QPainter &)> &draw)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return picture;
}

QPixmap drawStone(bool typed)
{
    return drawn(QSize(kStonePicture, kStonePicture), [&](QPainter &p) {
        const QRectF box(1, 1, kStonePicture - 2, kStonePicture - 2);
        QLinearGradient face(box.topLeft(), box.bottomRight());
        if (typed) {
            face.setColorAt(0, QColor(150, 225, 130));
            face.setColorAt(1, QColor(70, 165, 70));
        } else {
            face.setColorAt(0, QColor(255, 236, 170));
            face.setColorAt(1, QColor(235, 185, 95));
        }
        p.setPen(QPen(typed ? QColor(40, 110, 40) : QColor(170, 120, 50), 1.5));
        p.setBrush(face);
        p.drawRoundedRect(box, 6, 6);
        // A shine in the upper left corner, as on a polished block.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawEllipse(QRectF(5, 4, 12, 7));
        if (typed) {
            // A tick where the letter stood.
            QPainterPath tick;
            tick.moveTo(9, 19);
            tick.lineTo(15, 26);
            tick.lineTo(27, 10);
            p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
    });
}

// Six spokes: a turn of 20 degrees per frame looks like the wheel rolls on.
QPixmap drawWheel(int frame)
{
    return drawn(QSize(kWheelSize, kWheelSize), [&](QPainter &p) {
        const QPointF centre(kWheelSize / 2.0, kWheelSize / 2.0);
        p.setPen(QPen(QColor(40, 40, 45), 2));
        p.setBrush(QColor(90, 90, 100));
        p.drawEllipse(centre, 29, 29);
        p.setBrush(QColor(210, 210, 220));
        p.drawEllipse(centre, 22, 22);
        p.setPen(QPen(QColor(220, 70, 60), 4, Qt::SolidLine, Qt::RoundCap));
        for (int spoke = 0; spoke < 6; ++spoke) {
            const qreal angle = qDegreesToRadians(spoke * 60.0 + frame * 20.0);
            p.drawLine(centre, centre + QPointF(20 * qCos(angle), 20 * qSin(angle)));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(centre, 6, 6);
    });
}

// The machine at the right end that fills the belt with stones.
QPixmap drawRightEnd()
{
    return drawn(kRightEnd.size(), [&](QPainter &p) {
        p.setPen(QPen(QColor(120, 60, 20), 1.5));
        QLinearGradient body(0, 0, 67, 0);
        body.setColorAt(0, QColor(255, 170, 60));
        body.setColorAt(1, QColor(230, 120, 30));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(1, 1, 65, 59), 8, 8);
        // The opening the stones come out of, and a lamp on top.
        p.setBrush(QColor(60, 45, 40));
        p.drawRoundedRect(QRectF(0, 20, 20, 40), 4, 4);
        p.setBrush(QColor(120, 220, 120));
        p.drawEllipse(QRectF(40, 6, 14, 14));
        p.setBrush(QColor(255, 255, 255, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(43, 8, 5, 4));
    });
}

// The box at the left end that catches a group that got through.
QPixmap drawLeftEnd()
{
    return drawn(kLeftEnd.size(), [&](QPainter &p) {
        p.setPen(QPen(QColor(30, 60, 120), 1.5));
        QLinearGradient body(0, 0, 0, 61);
        body.setColorAt(0, QColor(110, 170, 240));
        body.setColorAt(1, QColor(60, 110, 200));
        p.setBrush(body);
        QPolygonF bin;
        bin << QPointF(1, 12) << QPointF(56, 12) << QPointF(50, 60) << QPointF(7, 60);
        p.drawPolygon(bin);
        p.setPen(QPen(QColor(255, 255, 255, 140), 2));
        for (int x = 16; x <= 40; x += 12)
            p.drawLine(QPointF(x, 22), QPointF(x, 52));
        p.setPen(QPen(QColor(30, 60, 120), 1.5));
        p.setBrush(QColor(80, 130, 215));
        p.drawRoundedRect(QRectF(0, 6, 57, 8), 3, 3);
    });
}

} // namespace

const QPixmap &BeltWidget::stonePicture(bool typed)
{
    static const std::array<QPixmap, 2> pictures{drawStone(false), drawStone(true)};
    return pictures[typed ? 1 : 0];
}

const QPixmap &BeltWidget::wheelPicture(int frame)
{
    static const std::array<QPixmap, 3> pictures{drawWheel(1), drawWheel(2), drawWheel(3)};
    return pictures[std::size_t(qBound(1, frame, 3) - 1)];
}

const QPixmap &BeltWidget::endPicture(bool right)
{
    static const std::array<QPixmap, 2> pictures{drawLeftEnd(), drawRightEnd()};
    return pictures[right ? 1 : 0];
}

BeltWidget::BeltWidget(const ConveyorBelt &belt, QWidget *parent) : QWidget(parent), belt_(belt)
{
    setObjectName(QStringLiteral("Band"));
    setGeometry(kArea);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BeltWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The window's coordinates, in which the game places everything.
    p.translate(-kArea.topLeft());

    // Frame 0, before the first wheel tick, shows the wheel as it stands.
    for (const QPoint &wheel : kWheels)
        p.drawPixmap(wheel, wheelPicture(belt_.wheelFrame()));
    p.setPen(QPen(kBeltColour, 2));
    p.drawLine(42, 313, 751, 313);
    p.drawLine(49, 369, 743, 369);
    p.drawPixmap(kLeftEnd.topLeft(), endPicture(false));

    const QFont letterFont = courierNew(18, true);
    p.setFont(letterFont);
    const auto &stones = belt_.stones();
    for (std::size_t i = 0; i < stones.size(); ++i) {
        const ConveyorBelt::Stone &stone = stones[i];
        if (!stone.visible)
            continue;
        // A one-pixel border around the 36 x 36 picture, on the belt's upper run.
        const QPointF corner(stone.left, ConveyorBelt::kStoneTop);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(corner + QPointF(0.5, 0.5), QSizeF(37, 37)));
        p.drawPixmap(corner + QPointF(1, 1), stonePicture(stone.typed));
        if (!stone.typed) {
            // Stone 4's label sits a pixel lower, as in the window's design.
            const qreal top = i == 3 ? 5 : 4;
            p.setPen(Qt::black);
            p.drawText(QRectF(corner + QPointF(1, 1 + top), QSizeF(36, 29)), Qt::AlignCenter,
                       QString(stone.letter));
        }
    }
    // Stones that run back into the machine disappear inside it.
    p.drawPixmap(kRightEnd.topLeft(), endPicture(true));
}

} // namespace tpx
