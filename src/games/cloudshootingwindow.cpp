/*
 * Shows the cloud-shooting game in its window. The constructor passes the game's identity, the
 * restart button mode and the exercise background to GameWindowFor. buildGame creates the painted
 * sky, the captions, the counters and the trees' letter labels in one Controls record held by ui_.
 * formUnload drops that record before the base class unloads. showState copies the game's letters,
 * time, colour and score into the labels and asks the sky to repaint what moved.
 */
#include "games/cloudshootingwindow.h"

#include "forms/artwork.h"
#include "forms/fonts.h"
#include "games/cloudskywidget.h"

#include <QLabel>
#include <QPushButton>

namespace tpx {
namespace {

using Game = CloudShooting;

// "Zeit", "Punkte" and "High-Score" above their counters.
QLabel *caption(QWidget &form, const QString &text, const QPoint &topLeft)
{
    // A plain caption: bold 18 pt Courier New, sized to its text, and clicks pass through it to
    // the window.
    auto *label = new QLabel(text, &form);
    label->setFont(courierNew(18, true));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->move(topLeft);
    label->adjustSize();
    return label;
}

} // namespace

CloudShootingWindow::CloudShootingWindow(const Clock &clock, Random &random)
    : GameWindowFor(games::Wolken, DritterKnopf::NeustartKlick, art::uebungHintergrund, clock,
                    random)
{
}

// Built only by buildGame and dropped in formUnload, so every pointer here is valid only between
// those two calls.
struct CloudShootingWindow::Controls {
    CloudSkyWidget *himmel = nullptr;
    QLabel *lblLinks = nullptr;
    QLabel *lblRechts = nullptr;
    QLabel *lblZeit = nullptr;
    QLabel *lblPunkte = nullptr;
};

CloudShootingWindow::~CloudShootingWindow() = default;

// These accessors can be used while unloaded; they then return nullptr instead of reading a
// dropped record.
CloudSkyWidget *CloudShootingWindow::himmel() const
{
    return ui_ ? ui_->himmel : nullptr;
}

QLabel *CloudShootingWindow::lblLinks() const
{
    return ui_ ? ui_->lblLinks : nullptr;
}

QLabel *CloudShootingWindow::lblRechts() const
{
    return ui_ ? ui_->lblRechts : nullptr;
}

QLabel *CloudShootingWindow::lblZeit() const
{
    return ui_ ? ui_->lblZeit : nullptr;
}

QLabel *CloudShootingWindow::lblPunkte() const
{
    return ui_ ? ui_->lblPunkte : nullptr;
}

void CloudShootingWindow::buildGame(QWidget &form)
{
    Controls &ui = ui_.build();
    // The painted sky is the window's background, beneath every control.
    ui.himmel = new CloudSkyWidget(game_, &form);
    ui.himmel->setGeometry(0, 0, Breite, Hoehe);
    // lower() puts the sky below every sibling created after it.
    ui.himmel->lower();
    caption(form, QStringLiteral("Zeit"), QPoint(25, 0));
    caption(form, QStringLiteral("Punkte"), QPoint(329, 0));
    caption(form, QStringLiteral("High-Score"), QPoint(637, 0));
    ui.lblZeit = buildScoreLabel(form, QStringLiteral("lblZeit"), QPoint(24, 21));
    ui.lblPunkte = buildScoreLabel(form, QStringLiteral("lblPunkte"), QPoint(360, 21));
    buildHighScoreLabel(form, QPoint(649, 21));
    // The trees' letters keep their size: their text is centred in it.
    ui.lblLinks = buildScoreLabel(form, QStringLiteral("lblLinks"),
                                  QPoint(Game::kLeftTreeLeft, Game::kTreeLabelTop));
    ui.lblLinks->resize(Game::kLeftTreeWidth, Game::kTreeLabelHeight);
    ui.lblRechts = buildScoreLabel(form, QStringLiteral("lblRechts"),
                                   QPoint(Game::kRightTreeLeft, Game::kTreeLabelTop));
    ui.lblRechts->resize(Game::kRightTreeWidth, Game::kTreeLabelHeight);
    buildLessonLabel(form, QPoint(245, 574));
    // raise() keeps START above the tree labels and counters created before it.
    buildStartButton(form, QRect(218, 308, 365, 81))->raise();
}

void CloudShootingWindow::formUnload()
{
    // The record is dropped before the base class unloads the form.
    ui_.drop();
    GameWindow::formUnload();
}

// Any key's release unlatches the game, so the key code is not needed.
GameEvents CloudShootingWindow::keyReleased(int)
{
    return game_.keyRelease();
}

void CloudShootingWindow::showState()
{
    showCommonState();
    cmdNeuesSpiel()->setVisible(game_.startShown());
    ui_->lblLinks->setText(game_.leftLetter());
    ui_->lblRechts->setText(game_.rightLetter());
    showText(*ui_->lblZeit, game_.timeText());
    setTextColour(*ui_->lblZeit, game_.timeRed() ? kTimeRed : QColor(Qt::black));
    // The score is shown in German number format.
    showText(*ui_->lblPunkte, game_.score().toText(QLocale(QLocale::German)));
    ui_->himmel->showGame();
}

} // namespace tpx
