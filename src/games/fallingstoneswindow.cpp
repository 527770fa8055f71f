/*
 * Builds and refreshes the falling-stones window. hintergrund and pfeil paint its own pictures.
 * buildGame lays out the shaft widget, the labels and arrows, and the common score, high-score,
 * lesson and START controls, and records in Controls the ones it must update. showState copies the
 * game's state into those controls each time it runs. The controls exist only between buildGame
 * and formUnload, which drops them before the common unload; outside that span the accessors
 * answer nullptr.
 */
#include "games/fallingstoneswindow.h"

#include "forms/artwork.h"
#include "forms/fonts.h"
#include "games/fallingstoneswidget.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace tpx {
namespace {

const QColor kBackground(236, 207, 200);
// The score labels are centred in boxes of the window's design; the common
// part sizes the high score to its text, so the box is put back after it.
const QRect kScoreBox(21, 322, 225, 50);
const QRect kHighBox(21, 434, 225, 43);

// A centred label that lets mouse clicks pass through to whatever lies under it; the form owns it
// as its parent.
QLabel *transparentLabel(QWidget &form, const QString &objectName, const QString &text,
                         const QFont &font, const QRect &geometry)
{
    auto *label = new QLabel(text, &form);
    label->setObjectName(objectName);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

QPixmap FallingStonesWindow::hintergrund()
{
    QPixmap picture(800, 600);
    picture.fill(kBackground);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The shaft's wall: dark red bricks round the 10 × 23 cells.
    const QRect shaft = FallingStonesWidget::cellRect(1, FallingStones::kVisibleRows)
                            .united(FallingStonesWidget::cellRect(FallingStones::kColumns, 1));
    // The wall follows the shaft's corner cells, cellRect(1, 23) at the top left and cellRect(10,
    // 1) at the bottom right. It is 9 pixels wider on each side and below, and 3 pixels higher
    // above.
    const QRect wall = shaft.adjusted(-9, -3, 9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 70, 60));
    p.drawRoundedRect(wall, 4, 4);
    p.setPen(QPen(QColor(200, 130, 115), 1));
    // Mortar lines every 12 pixels across the 8-pixel strips on both sides, then joints every 24
    // pixels along the bottom strip.
    for (int y = wall.top() + 12; y < wall.bottom(); y += 12) {
        p.drawLine(wall.left(), y, wall.left() + 8, y);
        p.drawLine(wall.right() - 8, y, wall.right(), y);
    }
    for (int x = wall.left() + 12; x < wall.right(); x += 24)
        p.drawLine(x, wall.bottom() - 8, x, wall.bottom());
    // Light panels behind the score, the high score and the preview.
    p.setPen(QPen(QColor(205, 160, 150), 2));
    p.setBrush(QColor(246, 228, 223));
    p.drawRoundedRect(QRect(14, 292, 239, 92), 10, 10);
    p.drawRoundedRect(QRect(14, 398, 239, 88), 10, 10);
    p.drawRoundedRect(QRect(560, 398, 211, 118), 10, 10);
    return picture;
}

QPixmap FallingStonesWindow::pfeil(bool links)
{
    QPixmap picture(100, 91);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The left arrow is the right one mirrored: x becomes 100 − x within the 100-pixel width.
    if (links) {
        p.translate(100, 0);
        p.scale(-1, 1);
    }
    // A broad arrow to the right; the letter stands on its shaft.
    QPainterPath arrow;
    arrow.moveTo(4, 24);
    arrow.lineTo(58, 24);
    arrow.lineTo(58, 4);
    arrow.lineTo(96, 45.5);
    arrow.lineTo(58, 87);
    arrow.lineTo(58, 67);
    arrow.lineTo(4, 67);
    arrow.closeSubpath();
    QLinearGradient face(0, 0, 0, 91);
    face.setColorAt(0, QColor(255, 240, 160));
    face.setColorAt(1, QColor(240, 180, 70));
    p.setPen(QPen(QColor(170, 100, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(face);
    p.drawPath(arrow);
    return picture;
}

FallingStonesWindow::FallingStonesWindow(const Clock &clock, Random &random)
    : GameWindowFor(games::Tetris, DritterKnopf::NeustartKlick, art::uebungHintergrund, clock,
                    random)
{
}

// Filled by buildGame and dropped by formUnload. showState uses it without checking, so it runs
// only while the form is loaded.
struct FallingStonesWindow::Controls {
    FallingStonesWidget *shaft = nullptr;
    QLabel *lblScore = nullptr;
    QLabel *lblLinks = nullptr;
    QLabel *lblRechts = nullptr;
};

FallingStonesWindow::~FallingStonesWindow() = default;

FallingStonesWidget *FallingStonesWindow::shaft() const
{
    return ui_ ? ui_->shaft : nullptr;
}

QLabel *FallingStonesWindow::lblScore() const
{
    return ui_ ? ui_->lblScore : nullptr;
}

QLabel *FallingStonesWindow::lblLinks() const
{
    return ui_ ? ui_->lblLinks : nullptr;
}

QLabel *FallingStonesWindow::lblRechts() const
{
    return ui_ ? ui_->lblRechts : nullptr;
}

void FallingStonesWindow::buildGame(QWidget &form)
{
    // The background picture becomes the form's window brush, so it shows behind every transparent
    // control.
    Controls &ui = ui_.build();
    QPalette palette = form.palette();
    palette.setBrush(QPalette::Window, hintergrund());
    form.setPalette(palette);

    // The widget keeps a reference to the game's board and reads it on each paint.
    ui.shaft = new FallingStonesWidget(game_.board(), &form);
    transparentLabel(form, QStringLiteral("Label4"), QStringLiteral("Nächstes Teil"),
                     courierNew(18, true), QRect(553, 406, 225, 25));

    for (const bool links : {true, false}) {
        auto *arrow = new QLabel(&form);
        arrow->setObjectName(QStringLiteral("imgPfeil%1").arg(links ? 1 : 0));
        arrow->setPixmap(pfeil(links));
        arrow->setGeometry(links ? QRect(175, 14, 100, 91) : QRect(525, 14, 100, 91));
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ui.lblLinks = transparentLabel(form, QStringLiteral("lblLinks"), {}, courierNew(21.75, true),
                                   QRect(217, 42, 50, 36));
    ui.lblRechts = transparentLabel(form, QStringLiteral("lblRechts"), {}, courierNew(21.75, true),
                                    QRect(532, 42, 57, 43));

    transparentLabel(form, QStringLiteral("Label1"), QStringLiteral("Punkte"), courierNew(18, true),
                     QRect(21, 301, 225, 25));
    // buildScoreLabel only places the label at a point; the resize gives it the whole box to
    // centre its text in.
    ui.lblScore = buildScoreLabel(form, QStringLiteral("lblScore"), kScoreBox.topLeft());
    ui.lblScore->resize(kScoreBox.size());
    transparentLabel(form, QStringLiteral("Label2"), QStringLiteral("High-Score"),
                     courierNew(18, true), QRect(21, 406, 225, 25));
    buildHighScoreLabel(form, kHighBox.topLeft());
    buildLessonLabel(form, QPoint(245, 574));
    // START lies over the middle of the shaft.
    buildStartButton(form, QRect(217, 182, 365, 81))->raise();
}

void FallingStonesWindow::formUnload()
{
    ui_.drop();
    GameWindow::formUnload();
}

void FallingStonesWindow::showState()
{
    showCommonState();
    lblHigh()->setGeometry(kHighBox);
    const FallingStones &board = game_.board();
    // START shows only while the game waits for it; during a run or a blink it is hidden.
    cmdNeuesSpiel()->setVisible(game_.startShown());
    ui_->lblScore->setText(board.scoreText());
    ui_->lblLinks->setText(board.lblLinks());
    ui_->lblRechts->setText(board.lblRechts());
    // Taking the changed cells empties the board's set, so each call repaints only what changed
    // since the previous one.
    ui_->shaft->repaintCells(game_.takeChangedCells());
}

} // namespace tpx
