/*
 * Builds the yes/no panel of the end question: two picture buttons at fixed pixel positions inside
 * a panel sized to the frame, their clicks passed on as the panel's jaGeklickt and neinGeklickt
 * signals.
 */
#include "shell/endpanel.h"

#include "forms/picturebuttonwidget.h"

namespace tpx {

namespace {
const QString knopfJa = QStringLiteral(":/art/knopf_ja.png");
const QString knopfNein = QStringLiteral(":/art/knopf_nein.png");
} // namespace

EndPanel::EndPanel(QWidget *frame) : QWidget(frame)
{
    setObjectName(QStringLiteral("frmEndeInhalt"));
    // Sized once to the frame's rect as it is now; no layout is set, so the panel does not follow
    // later resizes of the frame.
    setGeometry(frame->rect());

    cmdJa_ = new PictureButtonWidget(knopfJa, QString(), this);
    cmdJa_->setObjectName(QStringLiteral("cmdJa"));
    cmdJa_->setGeometry(154, 119, 60, 60);
    connect(cmdJa_, &PictureButtonWidget::clicked, this, &EndPanel::jaGeklickt);

    cmdNein_ = new PictureButtonWidget(knopfNein, QString(), this);
    cmdNein_->setObjectName(QStringLiteral("cmdNein"));
    cmdNein_->setGeometry(287, 119, 60, 60);
    connect(cmdNein_, &PictureButtonWidget::clicked, this, &EndPanel::neinGeklickt);
}

} // namespace tpx
