#include "forms/keyfilter.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

namespace tpx {

KeyFilter::KeyFilter(QLineEdit *box, const QString &zeichen, int length, Einfuegen einfuegen)
    : QObject(box), box_(box), zeichen_(zeichen), length_(length), einfuegen_(einfuegen)
{
    if (einfuegen_ == Einfuegen::Gesperrt) {
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setAcceptDrops(false);
    }
    // Whatever still inserts text (a paste, a drop) is checked by the box
    // itself, and refused whole when a character does not belong.
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[%1]*").arg(zeichen_)), box));
    box->installEventFilter(this);
}

bool KeyFilter::swallowsKey(const QKeyEvent &event) const
{
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return false;
    default:
        break;
    }
    if (event.matches(QKeySequence::Paste))
        return einfuegen_ == Einfuegen::Gesperrt;
    const QString text = event.text();
    // Keys without a character (arrows, Home, End) edit or move as in any
    // text box.
    if (text.isEmpty())
        return false;
    const QRegularExpression eines(QStringLiteral("^[%1]$").arg(zeichen_));
    if (!eines.match(text).hasMatch())
        return true;
    return box_->text().size() >= length_ && !box_->hasSelectedText();
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != box_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return swallowsKey(*static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The middle button pastes the X11 selection.
        return einfuegen_ == Einfuegen::Gesperrt &&
               static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace tpx
