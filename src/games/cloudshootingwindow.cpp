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
    auto *label = new QLabel(text, &form);
    label->setFont(courierNew(18, true));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->move(topLeft);
    label->adjustSize();
    return label;
}

void showText(QLabel &label, const QString &text)
{
    if (label.text() == text)
        return;
    label.setText(text);
    label.adjustSize();
}

} // namespace

CloudShootingWindow::CloudShootingWindow(const Clock &clock, Random &random)
    : GameWindow(games::Wolken, DritterKnopf::NeustartKlick, art::uebungHintergrund, clock),
      game_(clock, random, GameFiles::ofRun(games::Wolken))
{
}

CloudShootingWindow::~CloudShootingWindow() = default;

void CloudShootingWindow::buildControls(QWidget &form)
{
    // The painted sky is the window's background, beneath every control.
    himmel_ = new CloudSkyWidget(game_, &form);
    himmel_->setGeometry(0, 0, Breite, Hoehe);
    himmel_->lower();
    caption(form, QStringLiteral("Zeit"), QPoint(25, 0));
    caption(form, QStringLiteral("Punkte"), QPoint(329, 0));
    caption(form, QStringLiteral("High-Score"), QPoint(637, 0));
    lblZeit_ = buildScoreLabel(form, QStringLiteral("lblZeit"), QPoint(24, 21));
    lblPunkte_ = buildScoreLabel(form, QStringLiteral("lblPunkte"), QPoint(360, 21));
    buildHighScoreLabel(form, QPoint(649, 21));
    // The trees' letters keep their size: their text is centred in it.
    lblLinks_ = buildScoreLabel(form, QStringLiteral("lblLinks"),
                                QPoint(Game::kLeftTreeLeft, Game::kTreeLabelTop));
    lblLinks_->resize(Game::kLeftTreeWidth, Game::kTreeLabelHeight);
    lblRechts_ = buildScoreLabel(form, QStringLiteral("lblRechts"),
                                 QPoint(Game::kRightTreeLeft, Game::kTreeLabelTop));
    lblRechts_->resize(Game::kRightTreeWidth, Game::kTreeLabelHeight);
    buildLessonLabel(form, QPoint(245, 574));
    buildStartButton(form, QRect(218, 308, 365, 81))->raise();
}

void CloudShootingWindow::eigeneEinrichtung()
{
    form()->setFocus();
    apply(game_.load());
}

void CloudShootingWindow::startaufstellung()
{
    apply(game_.startaufstellung());
}

void CloudShootingWindow::formUnload()
{
    himmel_ = nullptr;
    lblLinks_ = nullptr;
    lblRechts_ = nullptr;
    lblZeit_ = nullptr;
    lblPunkte_ = nullptr;
    GameWindow::formUnload();
}

GameEvents CloudShootingWindow::keyReleased(int)
{
    return game_.keyRelease();
}

bool CloudShootingWindow::needsTime() const
{
    return game_.phase() != Game::Phase::Waiting;
}

void CloudShootingWindow::showState()
{
    showCommonState();
    cmdNeuesSpiel()->setVisible(game_.startShown());
    lblLinks_->setText(game_.leftLetter());
    lblRechts_->setText(game_.rightLetter());
    showText(*lblZeit_, game_.timeText());
    const QColor timeColour = game_.timeRed() ? kTimeRed : QColor(Qt::black);
    if (lblZeit_->palette().color(QPalette::WindowText) != timeColour) {
        QPalette palette = lblZeit_->palette();
        palette.setColor(QPalette::WindowText, timeColour);
        lblZeit_->setPalette(palette);
    }
    showText(*lblPunkte_, game_.score().toText(QLocale(QLocale::German)));
    himmel_->showGame();
}

} // namespace tpx
