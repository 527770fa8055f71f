/*
 * Builds and fills the evaluation sheet window. createForm makes a top-level form on a painted
 * sheet background with a yellow title label and a read-only text box, keeping the box in the
 * LoadedParts controls. formActivate calls VordergrundSetzen on the form and copies the run's
 * current AuswertungsText into the box. formUnload drops the controls, after which lbl() returns
 * nullptr again.
 */
#include "texttyping/evaluationsheetwindow.h"

#include "forms/centring.h"
#include "forms/exerciseframewindow.h"
#include "forms/fonts.h"
#include "platform/windowfunctions.h"
#include "records/sharedstate.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

namespace tpx {

namespace {

// The sheet's background: the margin line and the two punched holes are
// painted on it, the white paper lies in between.
class SheetBackground final : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(192, 192, 192));
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        // With a one-pixel pen the rectangle covers 372 x 442 pixels, from 7 to 378 and 7 to 448,
        // which leaves the 7-pixel grey border inside the 386 x 456 form.
        p.drawRect(7, 7, 371, 441);
        p.setPen(QColor(192, 192, 192));
        // The margin line runs from row 8 to 447, so it stays between the black frame's top and
        // bottom rows.
        p.drawLine(49, 8, 49, 447);
        // Antialiasing is switched on only now, so the frame and margin line above stay sharp
        // one-pixel lines while the holes get smooth edges.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(21, 149, 15, 15));
        p.drawEllipse(QRectF(21, 303, 15, 15));
    }
};

} // namespace

EvaluationSheetWindow::EvaluationSheetWindow() : FormWindow(Name) {}

struct EvaluationSheetWindow::Controls {
    QPlainTextEdit *lbl = nullptr;
};

EvaluationSheetWindow::~EvaluationSheetWindow() = default;

QPlainTextEdit *EvaluationSheetWindow::lbl() const
{
    return ui_ ? ui_->lbl : nullptr;
}

QWidget *EvaluationSheetWindow::createForm()
{
    Controls &ui = ui_.build();
    // It has no parent; the dialog flags below make it a window of its own.
    auto *form = new SheetBackground(nullptr);
    form->setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    form->setObjectName(Name);
    // The program's own spelling of its name in this caption.
    form->setWindowTitle(QStringLiteral("Tippomaix"));
    form->setFixedSize(Breite, Hoehe);
    zentrieren(*form);
    // Minimised, it would come back only at the next text's end.
    closeBoxOnly(*form);

    auto *titel = new QLabel(QStringLiteral("Auswertungsblatt"), form);
    titel->setObjectName(QStringLiteral("Label1_1"));
    titel->setGeometry(52, 10, 324, 27);
    titel->setFont(courierNew(14.25, true));
    titel->setAlignment(Qt::AlignCenter);
    titel->setAutoFillBackground(true);
    QPalette yellow = titel->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 192));
    yellow.setColor(QPalette::WindowText, Qt::black);
    titel->setPalette(yellow);

    ui.lbl = new QPlainTextEdit(form);
    ui.lbl->setObjectName(QStringLiteral("lbl"));
    // The box starts at x 54, right of the margin line at 49, and at y 49, below the title that
    // ends at 37.
    ui.lbl->setGeometry(54, 49, 322, 386);
    ui.lbl->setFont(courierNew(12));
    ui.lbl->setFrameShape(QFrame::NoFrame);
    ui.lbl->setReadOnly(true);
    // Wrapping at the widget's width with no horizontal bar keeps long sentences inside the
    // 322-pixel sheet.
    ui.lbl->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ui.lbl->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return form;
}

void EvaluationSheetWindow::formActivate()
{
    VordergrundSetzen(form(), true);
    if (ui_) {
        QString text = lauf().AuswertungsText;
        // auswertungsText joins its lines with bare CR, so each CR becomes a newline here; CR CR
        // turns into an empty line between sentences.
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        ui_->lbl->setPlainText(text);
    }
}

void EvaluationSheetWindow::formUnload()
{
    // Once the controls are dropped, lbl() returns nullptr and formActivate leaves the text alone.
    ui_.drop();
}

} // namespace tpx
