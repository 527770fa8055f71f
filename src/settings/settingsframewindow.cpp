/*
 * Builds and runs the settings frame: a main window with a menu bar, a group bar label and an MDI
 * area in which the settings windows open. Loading clears the chosen group, resets the bar, starts
 * the 300 ms timer and shows the group list. The timer drives the bar's blinking through GroupBar
 * and closes the accounts window while no group is chosen. oeffnen and datenablageClick both
 * unload the open children through Unloaden before showing their window. Unloading the frame
 * unloads the children before dropping its controls, and the unloaded signal brings back the title
 * page.
 */
#include "settings/settingsframewindow.h"

#include "forms/centring.h"
#include "forms/exerciseframewindow.h"
#include "forms/fonts.h"
#include "forms/messagedialog.h"
#include "forms/windowregistry.h"
#include "records/satzspeicher.h"
#include "records/sharedstate.h"
#include "settings/settingswindows.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace tpx {

namespace {

// Registry names of windows outside the settings mode: the title page shown again once the frame
// goes, and the data folder dialog.
const QString titelseite = QStringLiteral("Lern1");
const QString datenablageDialog = QStringLiteral("frmPfad");
const QString symbolBild = QStringLiteral(":/art/einst_symbol.png");

// The client area of the design, 14880 x 10185 twips.
constexpr QSize designSize(992, 679);

} // namespace

SettingsFrameWindow::SettingsFrameWindow() : FormWindow(einst::Rahmen)
{
    // The frame goes only by being closed, and the title page comes back
    // once it is gone.
    connect(this, &FormWindow::unloaded, this, [] {
        // The page is looked up when the signal fires; if the registry returns none, nothing is
        // shown.
        if (FormWindow *page = windows().window(titelseite))
            page->show();
    });
}

QWidget *SettingsFrameWindow::createForm()
{
    // ui_ is built first, since the menu actions, label, area and timer made below are stored into
    // it.
    ui_.build();
    // Minimize and Maximize go from the caption bar; Close stays, since
    // closing the frame is the way back to the title page.
    auto *form =
        new QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form->setObjectName(einst::Rahmen);
    form->setWindowTitle(QStringLiteral("Einstellungsmodus"));
    form->setWindowIcon(QIcon(symbolBild));

    QMenuBar *menus = form->menuBar();
    ui_->klassen = menus->addAction(QStringLiteral("Gruppen"));
    ui_->klassen->setObjectName(QStringLiteral("Klassen"));
    ui_->hauptmenue = menus->addAction(QStringLiteral("Hauptmenü"));
    ui_->hauptmenue->setObjectName(QStringLiteral("Hauptmenü"));
    QMenu *daten = menus->addMenu(QStringLiteral("Daten"));
    daten->setObjectName(QStringLiteral("Daten"));
    ui_->code = daten->addAction(QStringLiteral("Code für Einstellungsmodus"));
    ui_->code->setObjectName(QStringLiteral("Code"));
    ui_->datenablage = daten->addAction(QStringLiteral("Datenablage"));
    ui_->datenablage->setObjectName(QStringLiteral("Datenablage"));

    auto *central = new QWidget(form);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *picture1 = new QWidget(central);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFixedHeight(30);
    auto *barLayout = new QVBoxLayout(picture1);
    barLayout->setContentsMargins(0, 0, 0, 4);
    ui_->lblKlasse = new QLabel(picture1);
    ui_->lblKlasse->setObjectName(QStringLiteral("LblKlasse"));
    ui_->lblKlasse->setFixedHeight(26);
    ui_->lblKlasse->setFont(courierNew(18, true));
    ui_->lblKlasse->setAlignment(Qt::AlignCenter);
    ui_->lblKlasse->setAutoFillBackground(true);
    barLayout->addWidget(ui_->lblKlasse);
    layout->addWidget(picture1);

    ui_->area = new QMdiArea(central);
    ui_->area->setObjectName(QStringLiteral("MDIClient"));
    ui_->area->setBackground(QColor(128, 128, 128));
    layout->addWidget(ui_->area, 1);
    form->setCentralWidget(central);

    ui_->timer1 = new QTimer(form);
    // The timer is parented to the form, so it goes with it; it only starts ticking in formLoad.
    ui_->timer1->setInterval(300);

    // Gruppen and Code open their windows directly through oeffnen; Hauptmenü and Datenablage need
    // checks first, so they go to their own handlers.
    connect(ui_->klassen, &QAction::triggered, this, [this] { oeffnen(einst::Klassen); });
    connect(ui_->hauptmenue, &QAction::triggered, this, &SettingsFrameWindow::hauptmenueClick);
    connect(ui_->code, &QAction::triggered, this, [this] { oeffnen(einst::Code); });
    connect(ui_->datenablage, &QAction::triggered, this, &SettingsFrameWindow::datenablageClick);
    connect(ui_->timer1, &QTimer::timeout, this, &SettingsFrameWindow::Timer1_Timer);
    return form;
}

void SettingsFrameWindow::formLoad()
{
    // A write refused for a missing right is the teacher's to mend: while
    // the settings mode is open it is told as that, not as an outage.
    rechteFehlerAnLehrkraft(true);
    // Every opening starts with no group chosen and a fresh bar, while formUnload leaves
    // AktuelleGruppe as it is.
    lauf().AktuelleGruppe.clear();
    bar_ = GroupBar{};
    leisteMalen();
    QWidget *window = form();
    window->resize(designSize);
    // Sized to the design's client area and centred on the screen the form is on.
    window->move(zentriert(window->screen()->geometry(), window->size()));
    ui_->timer1->start();
    // The group list opens with the frame when the registry has it; otherwise the frame opens with
    // no child.
    if (FormWindow *list = windows().window(einst::Klassen))
        list->show();
}

void SettingsFrameWindow::showForm(QWidget &form)
{
    form.showMaximized();
}

bool SettingsFrameWindow::formEvent(QEvent *event)
{
    // The frame can't stay restored or minimized: it is maximized at once.
    if (event->type() == QEvent::WindowStateChange) {
        QWidget *window = form();
        const Qt::WindowStates state = window->windowState();
        // Example: a restored state (no Maximized flag) becomes Maximized, and Minimized|Maximized
        // loses only Minimized. Any other state bits are kept.
        if (!(state & Qt::WindowMaximized) || (state & Qt::WindowMinimized))
            window->setWindowState((state & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    }
    return false;
}

void SettingsFrameWindow::formUnload()
{
    // The children close first, each with its own closing work, so that the
    // title page sees what they stored. AktuelleGruppe keeps its value.
    Unloaden();
    // After this, leisteMalen and the control accessors see no controls;
    // rechteFehlerAnLehrkraft(false) undoes the setting made in formLoad.
    ui_.drop();
    rechteFehlerAnLehrkraft(false);
}

void SettingsFrameWindow::Unloaden()
{
    // The group list goes first and the data folder dialog last; a window that is not loaded is
    // skipped rather than loaded just to be closed.
    const QString order[] = {einst::Klassen,   einst::Code,  einst::Tastatur,  einst::Haupt,
                             einst::Allgemein, einst::Texte, datenablageDialog};
    for (const QString &name : order) {
        if (FormWindow *window = windows().loadedWindow(name))
            window->unload();
    }
}

void SettingsFrameWindow::oeffnen(const QString &name)
{
    // An unregistered name returns before Unloaden, so whatever child is open stays open.
    if (!windows().isRegistered(name))
        return;
    // Every child is unloaded before the next is shown, even when name is the one already open;
    // that window goes through its closing work and is then shown again.
    Unloaden();
    windows().window(name)->show();
}

void SettingsFrameWindow::setGruppenleiste(const QString &caption)
{
    bar_.setCaption(caption);
    leisteMalen();
}

void SettingsFrameWindow::leisteMalen()
{
    // bar_ keeps its caption while the frame is unloaded; it is painted only while the controls
    // exist, and formLoad paints it again on the next load.
    if (!ui_)
        return;
    ui_->lblKlasse->setText(bar_.caption());
    QPalette palette = ui_->lblKlasse->palette();
    palette.setColor(QPalette::Window, bar_.background());
    // An invalid text colour leaves the label's own text colour in the palette.
    if (bar_.textColour().isValid())
        palette.setColor(QPalette::WindowText, bar_.textColour());
    ui_->lblKlasse->setPalette(palette);
    // repaint paints at once, instead of scheduling a paint as update would.
    ui_->lblKlasse->repaint();
}

void SettingsFrameWindow::Timer1_Timer()
{
    // Each tick advances the blink and paints it. The accounts window is unloaded on every tick
    // that finds no group, so it stays open at most one 300 ms tick after the group is gone.
    bar_.tick();
    leisteMalen();
    if (bar_.keineGruppe()) {
        if (FormWindow *konten = windows().loadedWindow(einst::Tastatur))
            konten->unload();
    }
}

void SettingsFrameWindow::hauptmenueClick()
{
    // The start page needs a chosen group; without one, the bar is switched to its no-group text
    // before the critical message is shown.
    if (!lauf().AktuelleGruppe.isEmpty()) {
        oeffnen(einst::Haupt);
        return;
    }
    keineGruppeZeigen();
    meldungZeigen(form(), Meldungssymbol::Kritisch, QStringLiteral("Keine Gruppe ausgewählt..."),
                  QStringLiteral("Das Hauptmenü kann nur geöffnet werden, wenn Sie zuvor eine "
                                 "Gruppe in der Gruppenliste ausgewählt haben."));
}

void SettingsFrameWindow::datenablageClick()
{
    // When the dialog is not registered, the click does nothing at all, not even clearing the
    // group.
    if (!windows().isRegistered(datenablageDialog))
        return;
    // The open general settings store into the chosen group before it is cleared.
    Unloaden();
    // The order matters: the children unload while AktuelleGruppe still names the group, then the
    // bar and the group are cleared, then the dialog opens.
    keineGruppeZeigen();
    lauf().AktuelleGruppe.clear();
    windows().window(datenablageDialog)->show();
}

} // namespace tpx
