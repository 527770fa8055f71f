/*
 * Builds the information panel of the title page as plain child widgets at fixed positions inside
 * a panel sized to the frame. It holds a logo box, a link label, three text lines made by zeile,
 * and a return button whose click is passed on as okGeklickt. The panel filters the link label's
 * mouse events itself and turns a full left click on it into linkGeklickt.
 */
#include "shell/infopanel.h"

#include "forms/artwork.h"
#include "forms/fonts.h"
#include "forms/picturebuttonwidget.h"
#include "shell/programinfo.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace tpx {

namespace {

// Each line starts at x 35 at the given top and is sized to its text by adjustSize, so longer
// texts widen the label to the right.
QLabel *zeile(QWidget *parent, const QString &name, const QString &text, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(courierNew(9.75));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->move(35, top);
    label->adjustSize();
    return label;
}

} // namespace

InfoPanel::InfoPanel(QWidget *frame) : QWidget(frame)
{
    setObjectName(QStringLiteral("frmInfoInhalt"));
    setGeometry(frame->rect());

    // The logo in a white box with a single border, 434 x 59 inside.
    auto *image4 = new QLabel(this);
    image4->setObjectName(QStringLiteral("Image4"));
    image4->setGeometry(35, 42, 436, 61);
    image4->setFrameShape(QFrame::Box);
    image4->setLineWidth(1);
    image4->setAlignment(Qt::AlignCenter);
    image4->setAutoFillBackground(true);
    QPalette white = image4->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    image4->setPalette(white);
    // KeepAspectRatio fits the logo within 434 x 59 without distortion; any room left over stays
    // white, and AlignCenter keeps the picture in the middle.
    image4->setPixmap(
        QPixmap(art::logo).scaled(434, 59, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    link_ = new QLabel(herstellerAdresse, this);
    link_->setObjectName(QStringLiteral("Label4_0"));
    link_->setFont(courierNew(9.75, true));
    QPalette blue = link_->palette();
    blue.setColor(QPalette::WindowText, QColor(60, 136, 172));
    link_->setPalette(blue);
    link_->setCursor(Qt::PointingHandCursor);
    link_->move(35, 101);
    link_->adjustSize();
    // The panel sees every event of the link before the label does; eventFilter below decides
    // which ones go through.
    link_->installEventFilter(this);

    programmName_ =
        zeile(this, QStringLiteral("Label4_8"), QStringLiteral("Programm-Name: Tippomatix"), 147);
    version_ = zeile(this, QStringLiteral("Label4_2"),
                     QStringLiteral("Versionsnummer: ") + versionsnummer(), 182);
    datum_ =
        zeile(this, QStringLiteral("Label4_4"), QStringLiteral("Datum: ") + releaseDatum(), 217);

    cmdInfoOk_ = new PictureButtonWidget(art::knopfZurueck, QString(), this);
    cmdInfoOk_->setObjectName(QStringLiteral("cmdInfoOk"));
    cmdInfoOk_->setGeometry(413, 231, 60, 60);
    connect(cmdInfoOk_, &PictureButtonWidget::clicked, this, &InfoPanel::okGeklickt);
}

bool InfoPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any other watched object go to the base class unchanged.
    if (watched != link_)
        return QWidget::eventFilter(watched, event);
    // A click is a press and a release of the left button on the link.
    if (event->type() == QEvent::MouseButtonPress) {
        // The press is consumed and only remembered: only a left-button press counts toward a
        // click.
        linkGedrueckt_ = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A click needs a left press, then a left release while the pointer is still inside the
        // label (position is in the label's own coordinates). Pressing on the link, dragging off
        // and releasing gives no signal.
        const bool klick = linkGedrueckt_ && mouse->button() == Qt::LeftButton &&
                           link_->rect().contains(mouse->position().toPoint());
        // Cleared on every release, so a later release without a new press is never taken for a
        // click.
        linkGedrueckt_ = false;
        if (klick)
            emit linkGeklickt();
        return true;
    }
    // Other events of the link, such as hover or paint, are not consumed, so the label handles
    // them as usual.
    return false;
}

} // namespace tpx
