/*
 * Builds the teacher code window: a boxed label with the current code, a digit-only input for a
 * new one, a button to take it over, and an arrow painted behind them. formLoad() fills the label
 * from angezeigterCode() and empties the input each time the window is shown. The button hands the
 * input to codeUebernehmen(): a stored code replaces the label text, an ignored one changes
 * nothing, and a failed store shows the message and ends the program.
 */
#include "settings/teachercodewindow.h"

#include "forms/fonts.h"
#include "forms/keyfilter.h"
#include "forms/messagedialog.h"
#include "forms/programend.h"
#include "records/teachercode.h"
#include "settings/settingswindows.h"
#include "settings/teachercodesetting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace tpx {

namespace {

// The arrow from the current code down to the button, drawn on the form
// behind the controls (Line1(0..2), three lines 3 pixels wide).
class Pfeil final : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // Form coordinates: a shaft at x 126 from y 91 to 224, and two 14-pixel strokes meeting at its
    // tip (126, 225) to form the head.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(126, 91, 126, 224);
        painter.drawLine(126, 225, 140, 211);
        painter.drawLine(112, 211, 126, 225);
    }
};

// The background fill makes the box opaque, so the arrow behind it is hidden where the two cross.
QLabel *kasten(QWidget *parent, const QString &text, const QRect &geometry, Qt::Alignment lage)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(lage);
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

TeacherCodeWindow::TeacherCodeWindow() : SettingsChildWindow(einst::Code) {}

QWidget *TeacherCodeWindow::createForm()
{
    // Positions in twips / 15.
    QWidget *form = newForm(QStringLiteral("Code für den Einstellungsmodus"), 249, 325);
    (new Pfeil(form))->setGeometry(form->rect());

    // The arrow widget made just above is the form's first child, so this box and every later
    // control stack over it.
    kasten(form, QStringLiteral("Aktueller Lehrkraft-Code"), QRect(42, 21, 162, 71),
           Qt::AlignHCenter | Qt::AlignTop)
        ->setObjectName(QStringLiteral("Label2_0"));
    // LblPin lies inside the first box (x 84..162 within 42..204) and is made after it, so it
    // draws on top.
    c_.lblPin = kasten(form, QString(), QRect(84, 49, 78, 22), Qt::AlignCenter);
    c_.lblPin->setObjectName(QStringLiteral("LblPin"));
    kasten(form, QStringLiteral("Neuer Lehrkraft-Code"), QRect(42, 119, 162, 71),
           Qt::AlignHCenter | Qt::AlignTop)
        ->setObjectName(QStringLiteral("Label2_1"));

    c_.textPin = new QLineEdit(form);
    c_.textPin->setObjectName(QStringLiteral("textPin"));
    c_.textPin->setGeometry(84, 147, 78, 20);
    c_.textPin->setFont(arial(8.25, true));
    c_.textPin->setAlignment(Qt::AlignCenter);
    // The maximum length and the key filter both cap the input at Codelaenge characters.
    c_.textPin->setMaxLength(Codelaenge);
    // The title page's keypad types digits only: a code with another
    // character could never be typed there again.
    new KeyFilter(c_.textPin, KeyFilter::Ziffern, Codelaenge);

    c_.cmdPinOk = new QPushButton(QStringLiteral("Code übernehmen"), form);
    c_.cmdPinOk->setObjectName(QStringLiteral("cmdPinOk"));
    c_.cmdPinOk->setGeometry(42, 231, 162, 71);
    c_.cmdPinOk->setFont(arial(8.25, true));
    connect(c_.cmdPinOk, &QPushButton::clicked, this, &TeacherCodeWindow::cmdPinOkClick);
    return form;
}

void TeacherCodeWindow::formLoad()
{
    c_.lblPin->setText(angezeigterCode());
    c_.textPin->clear();
}

void TeacherCodeWindow::formUnload()
{
    // Every pointer is reset to nullptr; the widgets are children of the form.
    c_ = Controls{};
}

void TeacherCodeWindow::cmdPinOkClick()
{
    const QString code = c_.textPin->text();
    const Result<Codeuebernahme> uebernommen = codeUebernehmen(code);
    // The failure branch comes first and returns, so value() is read only on success.
    if (!uebernommen) {
        meldungZeigen(form(), Meldungssymbol::Information, QStringLiteral("Hinweis"),
                      uebernommen.message());
        programmBeenden();
        return;
    }
    // Ignoriert leaves the old code in the label; the input is not cleared in either case.
    if (uebernommen.value() == Codeuebernahme::Gespeichert)
        c_.lblPin->setText(code);
}

} // namespace tpx
