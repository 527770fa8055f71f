/*
 * Builds the conveyor-belt window on its form and refreshes it from the ConveyorBelt model.
 * buildGame keeps the belt widget and the score label in ui_ while the form is loaded, and
 * formUnload drops them, so the band() and lblPunkte() getters return nullptr outside that span.
 */
#include "games/conveyorbeltwindow.h"

#include "forms/artwork.h"
#include "forms/fonts.h"
#include "games/beltwidget.h"

#include <QLabel>
#include <QPushButton>

namespace tpx {
namespace {

QLabel *caption(QWidget &form, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, &form);
    label->setFont(courierNew(18, true));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    // Clicks pass through the caption to whatever lies beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

ConveyorBeltWindow::ConveyorBeltWindow(const Clock &clock, Random &random)
    : GameWindowFor(games::Fliessband, DritterKnopf::NeustartDruck, art::fliessbandHintergrund,
                    clock, random)
{
}

struct ConveyorBeltWindow::Controls {
    BeltWidget *band = nullptr;
    QLabel *lblPunkte = nullptr;
};

ConveyorBeltWindow::~ConveyorBeltWindow() = default;

BeltWidget *ConveyorBeltWindow::band() const
{
    return ui_ ? ui_->band : nullptr;
}

QLabel *ConveyorBeltWindow::lblPunkte() const
{
    return ui_ ? ui_->lblPunkte : nullptr;
}

void ConveyorBeltWindow::buildGame(QWidget &form)
{
    Controls &ui = ui_.build();
    ui.band = new BeltWidget(game_, &form);
    caption(form, QStringLiteral("Punkte"), QRect(21, 7, 113, 27));
    caption(form, QStringLiteral("High-Score"), QRect(637, 7, 141, 27));
    ui.lblPunkte = buildScoreLabel(form, QStringLiteral("lblPunkte"), QPoint(63, 28));
    buildHighScoreLabel(form, QPoint(651, 28));
    buildLessonLabel(form, QPoint(245, 574));
    // Over the belt, as the button lies over the window in its design.
    buildStartButton(form, QRect(218, 140, 365, 81))->raise();
}

void ConveyorBeltWindow::formUnload()
{
    // The control pointers go before the base class unloads the form, so the getters report
    // nullptr from here on.
    ui_.drop();
    GameWindow::formUnload();
}

void ConveyorBeltWindow::showState()
{
    showCommonState();
    cmdNeuesSpiel()->setVisible(game_.startShown());
    // Reads ui_ without a check, so it may only run while the form is loaded; START shows only in
    // the waiting phase, and the score uses German number format.
    showText(*ui_->lblPunkte, game_.score().toText(QLocale(QLocale::German)));
    ui_->band->update();
}

} // namespace tpx
