/*
 * Paints the cloud game's scene from the model it is given. The background, the cloud and the
 * figure are each drawn once, on first use, into pictures kept in static locals and shared by
 * every instance. showGame collects the rectangles of everything that can move (the clouds, their
 * values, the figure and the beam) and schedules a repaint of the old and the new ones together.
 * paintEvent then copies only the dirty parts of the background and draws the clouds, the values,
 * the figure and the beam over them in that order.
 */
#include "games/cloudskywidget.h"

#include "forms/fonts.h"
#include "games/cloudshooting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QRadialGradient>

namespace tpx {
namespace {

using Game = CloudShooting;

// Sky from 0 to 500, grass from 500 to 525, the grey bar from 525 to the bottom at 600.
constexpr int kGrassTop = 500;
constexpr int kBarTop = 525;

QPixmap transparentPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void paintSky(QPainter &p)
{
    QLinearGradient sky(0, 0, 0, kGrassTop);
    sky.setColorAt(0, QColor(96, 170, 238));
    sky.setColorAt(1, QColor(200, 232, 252));
    p.fillRect(0, 0, Game::kWindowWidth, kGrassTop, sky);
    // A sun low on the right, away from the clouds' heights and the counters.
    QRadialGradient sun(QPointF(560, 420), 44);
    sun.setColorAt(0, QColor(255, 244, 150));
    sun.setColorAt(0.7, QColor(255, 214, 70));
    sun.setColorAt(1, QColor(255, 214, 70, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(560, 420), 44, 44);
}

// edge is the window side and inner the hill's inner foot. With edge 0 and inner 150, the curve
// starts at (0, 440), bends through (75, 425) and (150, 470), and ends at (180, 510). With edge
// 800 and inner 650 it mirrors this and ends at x 620.
void paintHill(QPainter &p, qreal edge, qreal inner)
{
    QPainterPath hill;
    hill.moveTo(edge, kGrassTop + 10);
    hill.lineTo(edge, 440);
    hill.cubicTo(edge + (inner - edge) * 0.5, 425, inner, 470, inner + (inner - edge) * 0.2,
                 kGrassTop + 10);
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 185, 85));
    p.drawPath(hill);
}

// A round little tree on its hill; `x` is the trunk's middle.
void paintTree(QPainter &p, qreal x)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 95, 55));
    p.drawRoundedRect(QRectF(x - 7, 385, 14, 75), 4, 4);
    const QColor leaves(60, 150, 60);
    p.setBrush(leaves);
    p.drawEllipse(QPointF(x - 22, 380), 26, 24);
    p.drawEllipse(QPointF(x + 22, 380), 26, 24);
    p.drawEllipse(QPointF(x, 355), 32, 30);
    p.setBrush(leaves.lighter(125));
    p.drawEllipse(QPointF(x - 10, 348), 12, 10);
    // Two apples, for the children.
    p.setBrush(QColor(220, 50, 40));
    p.drawEllipse(QPointF(x + 18, 372), 5, 5);
    p.drawEllipse(QPointF(x - 20, 390), 5, 5);
}

// The sign that carries the tree's letter: an arrow board pointing to the
// side the letter moves the figure to. `area` is the letter label's place.
void paintArrowSign(QPainter &p, const QRectF &area, bool pointsLeft)
{
    // The board is inset 2 px left and right and 4 px top and bottom inside the label's area, and
    // its tip is 22 px long.
    const QRectF board = area.adjusted(2, 4, -2, -4);
    const qreal tip = 22;
    QPainterPath arrow;
    if (pointsLeft) {
        arrow.moveTo(board.left(), board.center().y());
        arrow.lineTo(board.left() + tip, board.top());
        arrow.lineTo(board.right(), board.top());
        arrow.lineTo(board.right(), board.bottom());
        arrow.lineTo(board.left() + tip, board.bottom());
    } else {
        arrow.moveTo(board.right(), board.center().y());
        arrow.lineTo(board.right() - tip, board.top());
        arrow.lineTo(board.left(), board.top());
        arrow.lineTo(board.left(), board.bottom());
        arrow.lineTo(board.right() - tip, board.bottom());
    }
    arrow.closeSubpath();
    p.setPen(QPen(QColor(150, 100, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 226, 150));
    p.drawPath(arrow);
}

void paintGroundAndBar(QPainter &p)
{
    QLinearGradient grass(0, kGrassTop, 0, kBarTop);
    grass.setColorAt(0, QColor(120, 200, 90));
    grass.setColorAt(1, QColor(75, 150, 60));
    p.fillRect(0, kGrassTop, Game::kWindowWidth, kBarTop - kGrassTop, grass);
    p.setPen(QPen(QColor(70, 140, 55), 2));
    // A short slanted blade every 9 px, from 2 px below the grass edge to 4 px above it.
    for (int x = 4; x < Game::kWindowWidth; x += 9)
        p.drawLine(QPointF(x, kGrassTop + 2), QPointF(x + 3, kGrassTop - 4));
    // The bar is 75 px high and has a 2 px lighter line along its top.
    p.fillRect(0, kBarTop, Game::kWindowWidth, 600 - kBarTop, QColor(192, 192, 192));
    p.fillRect(0, kBarTop, Game::kWindowWidth, 2, QColor(225, 225, 225));
}

QPixmap drawBackground()
{
    // No transparent fill is needed, because the sky, the grass and the bar together cover all 600
    // rows of the full width.
    QPixmap pixmap(Game::kWindowWidth, 600);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paintSky(p);
    paintHill(p, 0, 150);
    paintHill(p, Game::kWindowWidth, Game::kWindowWidth - 150);
    // Tree x is the middle of its letter label: 56.5 on the left, 739 on the right.
    paintTree(p, Game::kLeftTreeLeft + Game::kLeftTreeWidth / 2.0);
    paintTree(p, Game::kRightTreeLeft + Game::kRightTreeWidth / 2.0);
    // The ground comes after the hills and trees and covers their lower parts. The signs come last
    // so they stand over the trunks and the grass.
    paintGroundAndBar(p);
    paintArrowSign(p,
                   QRectF(Game::kLeftTreeLeft, Game::kTreeLabelTop, Game::kLeftTreeWidth,
                          Game::kTreeLabelHeight),
                   true);
    paintArrowSign(p,
                   QRectF(Game::kRightTreeLeft, Game::kTreeLabelTop, Game::kRightTreeWidth,
                          Game::kTreeLabelHeight),
                   false);
    return pixmap;
}

QPixmap drawCloud()
{
    QPixmap pixmap = transparentPixmap(Game::kCloudWidth, Game::kCloudHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath puff;
    // Winding, so that the overlapping puffs merge into one outline.
    puff.setFillRule(Qt::WindingFill);
    puff.addEllipse(QPointF(13, 20), 11, 9);
    puff.addEllipse(QPointF(23, 13), 12, 11);
    puff.addEllipse(QPointF(35, 14), 11, 10);
    puff.addEllipse(QPointF(42, 21), 8, 8);
    puff.addRoundedRect(QRectF(4, 18, 44, 12), 6, 6);
    // simplified() merges the overlapping shapes into one outline, so the pen draws only the
    // cloud's outer edge and no inner lines.
    puff = puff.simplified();
    p.setPen(QPen(QColor(170, 195, 220), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(puff);
    return pixmap;
}

// A small car with a square block on its roof; the beam leaves the block's
// top in the middle.
QPixmap drawFigure()
{
    QPixmap pixmap = transparentPixmap(Game::kFigureWidth, Game::kFigureHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(60, 40, 40), 1.5);
    p.setPen(outline);
    // The block on the roof.
    p.setBrush(QColor(70, 120, 220));
    p.drawRoundedRect(QRectF(29, 1, 22, 20), 3, 3);
    p.setBrush(QColor(255, 230, 90));
    p.drawEllipse(QPointF(40, 9), 4, 4);
    // Cabin and body, a bluish green that stands out from the grass.
    p.setBrush(CloudSkyWidget::kFigureGreen);
    p.drawRoundedRect(QRectF(16, 20, 48, 16), 6, 6);
    p.drawRoundedRect(QRectF(2, 31, 76, 14), 6, 6);
    p.setBrush(QColor(200, 235, 255));
    p.drawRoundedRect(QRectF(21, 23, 16, 9), 2, 2);
    p.drawRoundedRect(QRectF(43, 23, 16, 9), 2, 2);
    // A friendly headlight.
    p.setBrush(QColor(255, 240, 160));
    p.drawEllipse(QPointF(73, 37), 3, 3);
    // Wheels.
    p.setBrush(QColor(45, 45, 45));
    p.drawEllipse(QPointF(19, 46), 8, 8);
    p.drawEllipse(QPointF(61, 46), 8, 8);
    p.setBrush(QColor(190, 190, 190));
    p.drawEllipse(QPointF(19, 46), 3, 3);
    p.drawEllipse(QPointF(61, 46), 3, 3);
    return pixmap;
}

} // namespace

CloudSkyWidget::CloudSkyWidget(const CloudShooting &game, QWidget *parent)
    : QWidget(parent), game_(game)
{
    setObjectName(QStringLiteral("himmel"));
    // paintEvent fills every dirty rectangle from the background picture, so Qt does not need to
    // erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // This is the font of the cloud values drawn in paintEvent.
    setFont(courierNew(20.25, true));
}

// The picture is drawn on the first call and then reused.
const QPixmap &CloudSkyWidget::background()
{
    static const QPixmap picture = drawBackground();
    return picture;
}

const QPixmap &CloudSkyWidget::cloudPicture()
{
    static const QPixmap picture = drawCloud();
    return picture;
}

const QPixmap &CloudSkyWidget::figurePicture()
{
    static const QPixmap picture = drawFigure();
    return picture;
}

// Clouds always sit at their fixed tops. A value's rectangle follows valueTop, which leaves the
// cloud while the value rises. The beam's line is widened by kBeamWidth on every side so its pen
// is covered.
QRegion CloudSkyWidget::scene() const
{
    QRegion region;
    const auto &clouds = game_.clouds();
    for (int i = 0; i < Game::kClouds; ++i) {
        const Game::Cloud &cloud = clouds[std::size_t(i)];
        region += QRect(cloud.left, Game::cloudTop(i), Game::kCloudWidth, Game::kCloudHeight);
        region += QRect(cloud.left, cloud.valueTop, Game::kValueWidth, Game::kValueHeight);
    }
    region += QRect(game_.figureLeft(), Game::kFigureTop, Game::kFigureWidth, Game::kFigureHeight);
    if (const auto &beam = game_.beam())
        region += QRect(beam->x - kBeamWidth, beam->top - kBeamWidth, 2 * kBeamWidth,
                        beam->bottom - beam->top + 2 * kBeamWidth);
    return region;
}

void CloudSkyWidget::showGame()
{
    // A value may change in place, so the places shown now are painted too.
    const QRegion now = scene();
    // The union repaints the old places with background, so nothing is left behind where a sprite
    // was. Including the current places repaints a value that changed without moving.
    update(shown_ + now);
    shown_ = now;
}

void CloudSkyWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // Only the dirty rectangles get background. The sprites below are drawn whole, and Qt clips
    // them to the same region.
    for (const QRect &rect : event->region())
        p.drawPixmap(rect, background(), rect);
    const auto &clouds = game_.clouds();
    for (int i = 0; i < Game::kClouds; ++i)
        p.drawPixmap(clouds[std::size_t(i)].left, Game::cloudTop(i), cloudPicture());
    p.setPen(Qt::black);
    // Values are drawn after all the clouds, so a rising value passes in front of the clouds above
    // it. Each is centred horizontally and sits at the top of its 50 x 29 box.
    for (const Game::Cloud &cloud : clouds) {
        p.drawText(QRect(cloud.left, cloud.valueTop, Game::kValueWidth, Game::kValueHeight),
                   Qt::AlignHCenter | Qt::AlignTop, QString::number(cloud.value));
    }
    // The figure comes after the sky and clouds. The beam comes last, over everything, from the
    // figure's top up to its end.
    p.drawPixmap(game_.figureLeft(), Game::kFigureTop, figurePicture());
    if (const auto &beam = game_.beam()) {
        p.setPen(QPen(kBeamColour, kBeamWidth));
        p.drawLine(beam->x, beam->bottom, beam->x, beam->top);
    }
}

} // namespace tpx
