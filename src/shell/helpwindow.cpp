#include "shell/helpwindow.h"
#include "forms/centring.h"

#include "forms/exerciseframewindow.h"
#include "forms/fonts.h"
#include "shell/helptexts.h"
#include "records/sharedstate.h"

#include <QLabel>
#include <QWidget>

namespace tpx {

HelpWindow::HelpWindow() : PopupWindow(QStringLiteral("Hilfe")) {}

QWidget *HelpWindow::createForm()
{
    auto *form = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint);
    form->setObjectName(QStringLiteral("Hilfe"));
    form->setWindowTitle(QStringLiteral("Hilfe"));
    form->setFixedSize(610, 473);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::WindowText, Qt::black);
    form->setPalette(palette);
    form->setAutoFillBackground(true);

    lblUebung_ = new QLabel(form);
    lblUebung_->setObjectName(QStringLiteral("lblÜbung"));
    lblUebung_->setGeometry(7, 7, 596, 29);
    lblUebung_->setFont(courierNew(18, true));
    lblUebung_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblUebung_->setAutoFillBackground(true);
    QPalette titlePalette = lblUebung_->palette();
    titlePalette.setColor(QPalette::Window, QColor(224, 224, 224));
    lblUebung_->setPalette(titlePalette);

    label1_ = new QLabel(form);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(7, 42, 597, 418);
    label1_->setFont(courierNew(14.25, true));
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->setWordWrap(true);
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
    lblUebung_->setText(hilfeTitelzeile(titel));
    hilfetext_ = hilfetextAnzeige(titel);
    label1_->setText(hilfetext_);
}

void HelpWindow::formUnload()
{
    lblUebung_ = nullptr;
    label1_ = nullptr;
}

} // namespace tpx
