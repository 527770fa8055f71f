#include "shell/helpwindow.h"

#include "forms/centring.h"
#include "forms/exerciseframewindow.h"
#include "forms/fonts.h"
#include "records/sharedstate.h"
#include "shell/helptexts.h"

#include <QLabel>
#include <QWidget>

namespace tpx {

HelpWindow::HelpWindow() : PopupWindow(QStringLiteral("Hilfe")) {}

struct HelpWindow::Controls {
    QLabel *lblUebung = nullptr;
    QLabel *label1 = nullptr;
};

HelpWindow::~HelpWindow() = default;

QLabel *HelpWindow::lblUebung() const
{
    return ui_ ? ui_->lblUebung : nullptr;
}

QLabel *HelpWindow::label1() const
{
    return ui_ ? ui_->label1 : nullptr;
}

QWidget *HelpWindow::createForm()
{
    Controls &ui = ui_.build();
    // Above the others as the evaluation sheet is, since it is opened over
    // the exercise while the sheet may stay open: shown later, it lies on
    // top of the sheet rather than hidden beneath it until the sheet closes.
    auto *form = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    form->setObjectName(QStringLiteral("Hilfe"));
    form->setWindowTitle(QStringLiteral("Hilfe"));
    form->setFixedSize(610, 473);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::WindowText, Qt::black);
    form->setPalette(palette);
    form->setAutoFillBackground(true);

    ui.lblUebung = new QLabel(form);
    ui.lblUebung->setObjectName(QStringLiteral("lblÜbung"));
    ui.lblUebung->setGeometry(7, 7, 596, 29);
    ui.lblUebung->setFont(courierNew(18, true));
    ui.lblUebung->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ui.lblUebung->setAutoFillBackground(true);
    QPalette titlePalette = ui.lblUebung->palette();
    titlePalette.setColor(QPalette::Window, QColor(224, 224, 224));
    ui.lblUebung->setPalette(titlePalette);

    ui.label1 = new QLabel(form);
    ui.label1->setObjectName(QStringLiteral("Label1"));
    ui.label1->setGeometry(7, 42, 597, 418);
    ui.label1->setFont(courierNew(14.25, true));
    ui.label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui.label1->setWordWrap(true);
    return form;
}

void HelpWindow::formLoad()
{
    // Shown without an owner, it opens in the middle of the screen, over the
    // centred exercise.
    QWidget *window = form();
    zentrieren(*window);
}

void HelpWindow::formActivate()
{
    const QString &titel = lauf().UebungsTitel;
    hilfetext_.clear();
    ui_->lblUebung->setText(hilfeTitelzeile(titel));
    hilfetext_ = hilfetextAnzeige(titel);
    ui_->label1->setText(hilfetext_);
}

void HelpWindow::formUnload()
{
    ui_.drop();
}

} // namespace tpx
