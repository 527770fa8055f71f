#include "forms/digitfilter.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

namespace tpx {

namespace {

bool swallowsKey(const QKeyEvent &event, const QLineEdit &box, int length)
{
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
        return false;
    if (event.matches(QKeySequence::Paste))
        return true;
    const QString text = event.text();
    // Keys without a character (arrows, Home, End) edit or move as in any
    // text box.
    if (text.isEmpty())
        return false;
    const bool digit = text.size() == 1 && text.front() >= u'0' && text.front() <= u'9';
    if (!digit)
        return true;
    return box.text().size() >= length && !box.hasSelectedText();
}

} // namespace

DigitFilter::DigitFilter(QLineEdit *box, int length) : QObject(box), box_(box), length_(length)
{
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    // Whatever still inserts text (a paste by another way, an input method)
    // is checked by the box itself. Text the program sets is not.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->installEventFilter(this);
}

bool DigitFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != box_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return swallowsKey(*static_cast<QKeyEvent *>(event), *box_, length_);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The middle button pastes the X11 selection.
        return static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace tpx
