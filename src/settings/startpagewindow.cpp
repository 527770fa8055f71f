/*
 * Builds the start page of the settings mode: a heading and three picture buttons, each with a
 * bold red caption below, all laid out from the static table knoepfe(). createForm() fills the
 * loaded controls ui_, storing each button by its index less one and the captions in label1 slots
 * 1 to 3, with slot 0 for the heading. A click passes the button's index to cmdClick(), which
 * looks it up in the same table and asks the frame to open the window it names. formUnload() drops
 * the controls, after which the header's accessors give nullptr.
 */
#include "settings/startpagewindow.h"

#include "forms/fonts.h"
#include "forms/picturebuttonwidget.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"

#include <QLabel>

namespace tpx {

namespace {

// One start-page button: index is its number 1 to 3 (object name cmdN, slot N-1 in ui_->cmd),
// fenster the window it opens, bild its picture resource, at the top-left corner of the 60x60
// button, and caption and label the text and rectangle of the caption under it.
struct Knopf {
    int index;
    QString fenster;
    QString bild;
    QPoint at;
    QString caption;
    QRect label;
};

// Positions in twips / 15; the indices don't follow the order on screen.
const std::array<Knopf, 3> &knoepfe()
{
    // Function-local static, built once on first use and shared by createForm() and cmdClick(), so
    // a click is looked up in the same list the buttons were made from.
    static const std::array<Knopf, 3> list{{
        {1, einst::Tastatur, QStringLiteral(":/art/einst_konten.png"), QPoint(42, 77),
         // Eleven characters are a little wider than the design's label in
         // this font: the label grows about its centre, so the word stays whole.
         QStringLiteral("Kurs-Konten"), QRect(8, 140, 132, 22)},
        {3, einst::Allgemein, QStringLiteral(":/art/einst_allgemein.png"), QPoint(203, 77),
         QStringLiteral("Allgemeine Einstellungen"), QRect(161, 140, 148, 50)},
        {2, einst::Texte, QStringLiteral(":/art/einst_texte.png"), QPoint(364, 77),
         QStringLiteral(" Eigene Texte"), QRect(343, 140, 106, 43)},
    }};
    return list;
}

// A wrapped, top-centred label in Courier New 14.25 pt, used for the heading (not bold) and for
// the three captions (bold).
QLabel *beschriftung(QWidget *parent, const QString &text, const QRect &geometry, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(courierNew(14.25, bold));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

StartPageWindow::StartPageWindow() : SettingsChildWindow(einst::Haupt) {}

QWidget *StartPageWindow::createForm()
{
    ui_.build();
    QWidget *form = newForm(QStringLiteral("Hauptmenü"), 458, 198);
    ui_->label1[0] =
        beschriftung(form, QStringLiteral("Wofür möchten Sie Einstellungen vornehmen?"),
                     QRect(42, 14, 372, 50), false);
    // Only the heading is also centred vertically in its 50-pixel-high box.
    ui_->label1[0]->setAlignment(Qt::AlignCenter);
    // Caption slot counter. It starts at 1 because slot 0 holds the heading, so the captions fill
    // label1[1..3] in table order, not in button index order.
    int label = 1;
    for (const Knopf &knopf : knoepfe()) {
        auto *button = new PictureButtonWidget(knopf.bild, QString(), form);
        button->setObjectName(QStringLiteral("cmd%1").arg(knopf.index));
        button->setGeometry(QRect(knopf.at, QSize(60, 60)));
        // Index 1..3 maps to cmd[0..2]; the middle button, index 3, lands in cmd[2].
        ui_->cmd[std::size_t(knopf.index - 1)] = button;
        // The index is captured by value, so each lambda keeps its own button's number.
        connect(button, &PictureButtonWidget::clicked, this,
                [this, index = knopf.index] { cmdClick(index); });

        QLabel *caption = beschriftung(form, knopf.caption, knopf.label, true);
        caption->setObjectName(QStringLiteral("Label1_%1").arg(label));
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, QColor(204, 102, 102));
        caption->setPalette(palette);
        ui_->label1[std::size_t(label++)] = caption;
    }
    return form;
}

void StartPageWindow::formUnload()
{
    ui_.drop();
}

// Linear search of the table; an index that is not in it opens nothing.
void StartPageWindow::cmdClick(int index)
{
    for (const Knopf &knopf : knoepfe()) {
        // Unloaden closes this page too; nothing of it is used afterwards.
        if (knopf.index == index)
            frame().oeffnen(knopf.fenster);
    }
}

} // namespace tpx
