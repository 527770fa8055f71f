/*
 * Connects the title page's bottom bar to the teacher-code, information and end-question panels
 * and runs what their buttons do. aufbauen() stores the page's frames and buttons in ui_ and wires
 * the bar. Each panel is built into its frame and wired when it is first asked for. Most handlers
 * play the click, send the page back to its group choice and set GruppeGewaehlt to 0. The handlers
 * and leisteZeigen() read ui_ unchecked, so they only run between aufbauen() and abbauen().
 */
#include "shell/titlepagepanels.h"

#include "forms/formwindow.h"
#include "forms/picturebuttonwidget.h"
#include "forms/programend.h"
#include "forms/sounds.h"
#include "forms/windowswitch.h"
#include "platform/klangspielen.h"
#include "platform/windowfunctions.h"
#include "records/sharedstate.h"
#include "shell/endpanel.h"
#include "shell/infopanel.h"
#include "shell/programinfo.h"
#include "shell/teachercodepanel.h"

#include <QLabel>
#include <QLineEdit>

namespace tpx {

namespace {
void klick()
{
    KlangSpielen(sounds::Knopf);
}
} // namespace

QString TitlePagePanels::einstellungsmodus()
{
    return QStringLiteral("einst0");
}

// The panel pointers stay null until the matching accessor builds the panel; they and seite last
// only as long as ui_ is built.
struct TitlePagePanels::Controls {
    Seite seite;
    TeacherCodePanel *pin = nullptr;
    InfoPanel *info = nullptr;
    EndPanel *ende = nullptr;
};

TitlePagePanels::TitlePagePanels() = default;
TitlePagePanels::~TitlePagePanels() = default;

TeacherCodePanel *TitlePagePanels::pinPanel()
{
    if (!ui_)
        return nullptr;
    // Built once per load: a later call returns the same panel, so its two connections are made
    // only once.
    if (!ui_->pin) {
        ui_->pin = new TeacherCodePanel(ui_->seite.frmPin);
        connect(ui_->pin, &TeacherCodePanel::pruefenVerlangt, this,
                &TitlePagePanels::codePruefen);
        connect(ui_->pin, &TeacherCodePanel::schliessenGeklickt, this,
                &TitlePagePanels::command1Click);
    }
    return ui_->pin;
}

InfoPanel *TitlePagePanels::infoPanel()
{
    if (!ui_)
        return nullptr;
    if (!ui_->info) {
        ui_->info = new InfoPanel(ui_->seite.frmInfo);
        connect(ui_->info, &InfoPanel::linkGeklickt, this, &TitlePagePanels::linkClick);
        connect(ui_->info, &InfoPanel::okGeklickt, this, &TitlePagePanels::cmdInfoOkClick);
    }
    return ui_->info;
}

EndPanel *TitlePagePanels::endPanel()
{
    if (!ui_)
        return nullptr;
    if (!ui_->ende) {
        ui_->ende = new EndPanel(ui_->seite.frmEnde);
        connect(ui_->ende, &EndPanel::jaGeklickt, this, &TitlePagePanels::cmdJaClick);
        connect(ui_->ende, &EndPanel::neinGeklickt, this, &TitlePagePanels::cmdNeinClick);
    }
    return ui_->ende;
}

void TitlePagePanels::aufbauen(const Seite &seite)
{
    Controls &ui = ui_.build();
    ui.seite = seite;
    connect(seite.cmdLehrkraft, &PictureButtonWidget::clicked, this,
            &TitlePagePanels::cmdLehrkraftClick);
    connect(seite.cmdInfo, &PictureButtonWidget::clicked, this, &TitlePagePanels::cmdInfoClick);
    connect(seite.imgEnde, &PictureButtonWidget::clicked, this, &TitlePagePanels::imgEndeClick);
}

void TitlePagePanels::abbauen()
{
    if (!ui_)
        return;
    // The widgets go with the page; only the connections to them end here.
    const Seite &seite = ui_->seite;
    // Passing nullptr for both signal and slot drops every connection from each bar button to this
    // object.
    for (QObject *sender :
         {static_cast<QObject *>(seite.cmdLehrkraft), static_cast<QObject *>(seite.cmdInfo),
          static_cast<QObject *>(seite.imgEnde)}) {
        if (sender)
            disconnect(sender, nullptr, this, nullptr);
    }
    ui_.drop();
}

void TitlePagePanels::leisteZeigen(bool sichtbar)
{
    ui_->seite.cmdLehrkraft->setVisible(sichtbar);
    ui_->seite.cmdInfo->setVisible(sichtbar);
    ui_->seite.imgEnde->setVisible(sichtbar);
}

void TitlePagePanels::cmdLehrkraftClick()
{
    klick();
    // A second click closes the panel and leaves the middle of the page empty.
    if (ui_->seite.frmPin->isVisible()) {
        ui_->seite.frmPin->hide();
        return;
    }
    // zurueck shows the group frame, so frmKlasse is hidden after it, once the pin frame is up.
    ui_->seite.zurueck();
    lauf().GruppeGewaehlt = 0;
    TeacherCodePanel *pin = pinPanel();
    ui_->seite.frmPin->show();
    ui_->seite.frmKlasse->hide();
    pin->leeren();
}

void TitlePagePanels::codePruefen(bool perOk)
{
    // A wrong code just returns, leaving the box as it is.
    if (!code_.pruefen(ui_->pin->text1()->text()))
        return;
    // Only the OK button plays the click; Enter in the box switches without the sound.
    if (perOk)
        klick();
    Fensterwechsel(*ui_->seite.fenster, einstellungsmodus());
}

void TitlePagePanels::command1Click()
{
    klick();
    ui_->seite.zurueck();
    ui_->seite.frmPin->hide();
}

void TitlePagePanels::cmdInfoClick()
{
    klick();
    ui_->seite.zurueck();
    lauf().GruppeGewaehlt = 0;
    ui_->seite.frmKlasse->hide();
    ui_->seite.frmPin->hide();
    infoPanel();
    ui_->seite.frmInfo->show();
    // The bar and the all-back button are hidden, so OK on the panel is the way back, and
    // cmdInfoOkClick shows the bar again.
    leisteZeigen(false);
    ui_->seite.cmdAllesZurueck->hide();
}

void TitlePagePanels::linkClick()
{
    klick();
    // Whether the desktop could open it is not shown to the user.
    (void)DokumentOeffnen(ui_->seite.fenster->form(), herstellerAdresse);
}

void TitlePagePanels::cmdInfoOkClick()
{
    klick();
    ui_->seite.frmInfo->hide();
    leisteZeigen(true);
    ui_->seite.zurueck();
    lauf().GruppeGewaehlt = 0;
}

void TitlePagePanels::imgEndeClick()
{
    klick();
    ui_->seite.zurueck();
    lauf().GruppeGewaehlt = 0;
    ui_->seite.frmKlasse->hide();
    ui_->seite.frmPin->hide();
    // The bar's name and class labels are emptied as well, before the question shows.
    ui_->seite.lblKlasse->clear();
    ui_->seite.lblName->clear();
    endPanel();
    ui_->seite.frmEnde->show();
    leisteZeigen(false);
    ui_->seite.cmdAllesZurueck->hide();
}

void TitlePagePanels::cmdNeinClick()
{
    klick();
    zurueckZurWahl();
}

// Shared by the No button and a Yes that was turned down; both return the page to the group
// choice.
void TitlePagePanels::zurueckZurWahl()
{
    leisteZeigen(true);
    ui_->seite.frmEnde->hide();
    ui_->seite.zurueck();
    lauf().GruppeGewaehlt = 0;
}

void TitlePagePanels::cmdJaClick()
{
    klick();
    // What the data folder has not taken yet is told first: the child may
    // rather wait for it, and is back at the choice then.
    if (!beendenTrotzUngespeichertem(ui_->seite.fenster->form())) {
        zurueckZurWahl();
        return;
    }
    // ui_ is not read after unload(): the page's formUnload() calls abbauen(), which drops ui_, so
    // the window pointer is taken first.
    FormWindow *seite = ui_->seite.fenster;
    seite->unload();
    programmBeenden();
}

} // namespace tpx
