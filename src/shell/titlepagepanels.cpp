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

void TitlePagePanels::aufbauen(const Seite &seite)
{
    seite_ = seite;
    pin_ = new TeacherCodePanel(seite.frmPin);
    info_ = new InfoPanel(seite.frmInfo);
    ende_ = new EndPanel(seite.frmEnde);

    connect(seite.cmdLehrkraft, &PictureButtonWidget::clicked, this,
            &TitlePagePanels::cmdLehrkraftClick);
    connect(seite.cmdInfo, &PictureButtonWidget::clicked, this, &TitlePagePanels::cmdInfoClick);
    connect(seite.imgEnde, &PictureButtonWidget::clicked, this, &TitlePagePanels::imgEndeClick);
    connect(pin_, &TeacherCodePanel::pruefenVerlangt, this, &TitlePagePanels::codePruefen);
    connect(pin_, &TeacherCodePanel::schliessenGeklickt, this, &TitlePagePanels::command1Click);
    connect(info_, &InfoPanel::linkGeklickt, this, &TitlePagePanels::linkClick);
    connect(info_, &InfoPanel::okGeklickt, this, &TitlePagePanels::cmdInfoOkClick);
    connect(ende_, &EndPanel::jaGeklickt, this, &TitlePagePanels::cmdJaClick);
    connect(ende_, &EndPanel::neinGeklickt, this, &TitlePagePanels::cmdNeinClick);
}

void TitlePagePanels::abbauen()
{
    // The widgets go with the page; only the connections to them end here.
    for (QObject *sender :
         {static_cast<QObject *>(seite_.cmdLehrkraft), static_cast<QObject *>(seite_.cmdInfo),
          static_cast<QObject *>(seite_.imgEnde)}) {
        if (sender)
            disconnect(sender, nullptr, this, nullptr);
    }
    seite_ = Seite{};
    pin_ = nullptr;
    info_ = nullptr;
    ende_ = nullptr;
}

void TitlePagePanels::leisteZeigen(bool sichtbar)
{
    seite_.cmdLehrkraft->setVisible(sichtbar);
    seite_.cmdInfo->setVisible(sichtbar);
    seite_.imgEnde->setVisible(sichtbar);
}

void TitlePagePanels::cmdLehrkraftClick()
{
    klick();
    // A second click closes the panel and leaves the middle of the page empty.
    if (seite_.frmPin->isVisible()) {
        seite_.frmPin->hide();
        return;
    }
    seite_.zurueck();
    lauf().GruppeGewaehlt = 0;
    seite_.frmPin->show();
    seite_.frmKlasse->hide();
    pin_->leeren();
}

void TitlePagePanels::codePruefen(bool perOk)
{
    if (!code_.pruefen(pin_->text1()->text()))
        return;
    if (perOk)
        klick();
    Fensterwechsel(*seite_.fenster, einstellungsmodus());
}

void TitlePagePanels::command1Click()
{
    klick();
    seite_.zurueck();
    seite_.frmPin->hide();
}

void TitlePagePanels::cmdInfoClick()
{
    klick();
    seite_.zurueck();
    lauf().GruppeGewaehlt = 0;
    seite_.frmKlasse->hide();
    seite_.frmPin->hide();
    seite_.frmInfo->show();
    leisteZeigen(false);
    seite_.cmdAllesZurueck->hide();
}

void TitlePagePanels::linkClick()
{
    klick();
    // Whether the desktop could open it is not shown to the user.
    (void)DokumentOeffnen(seite_.fenster->form(), herstellerAdresse);
}

void TitlePagePanels::cmdInfoOkClick()
{
    klick();
    seite_.frmInfo->hide();
    leisteZeigen(true);
    seite_.zurueck();
    lauf().GruppeGewaehlt = 0;
}

void TitlePagePanels::imgEndeClick()
{
    klick();
    seite_.zurueck();
    lauf().GruppeGewaehlt = 0;
    seite_.frmKlasse->hide();
    seite_.frmPin->hide();
    seite_.lblKlasse->clear();
    seite_.lblName->clear();
    seite_.frmEnde->show();
    leisteZeigen(false);
    seite_.cmdAllesZurueck->hide();
}

void TitlePagePanels::cmdNeinClick()
{
    klick();
    leisteZeigen(true);
    seite_.frmEnde->hide();
    seite_.zurueck();
    lauf().GruppeGewaehlt = 0;
}

void TitlePagePanels::cmdJaClick()
{
    klick();
    // Everything is on disk already; no other window is asked.
    FormWindow *seite = seite_.fenster;
    seite->unload();
    programmBeenden();
}

} // namespace tpx
