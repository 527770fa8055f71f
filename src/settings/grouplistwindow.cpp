#include "settings/grouplistwindow.h"

#include "forms/fonts.h"
#include "forms/messagedialog.h"
#include "forms/sounds.h"
#include "forms/windowregistry.h"
#include "platform/klangspielen.h"
#include "records/gruppeneinstellungen.h"
#include "records/sharedstate.h"
#include "settings/groupfolders.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

namespace tpx {

namespace {

// The page and the panel share one place: 105, 105 twips, 5475 x 5895.
QWidget *seite(QWidget *form, const QString &name)
{
    auto *page = new QWidget(form);
    page->setObjectName(name);
    page->setGeometry(7, 7, 365, 393);
    return page;
}

QPushButton *knopf(QWidget *parent, const QString &name, const QString &text,
                   const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFont(arial(8.25, true));
    return button;
}

} // namespace

GroupListWindow::GroupListWindow() : SettingsChildWindow(einst::Klassen) {}

QWidget *GroupListWindow::createForm()
{
    QWidget *form = newForm(QStringLiteral("Gruppenliste"), 380, 409);

    c_.frmHaupt = seite(form, QStringLiteral("frmHaupt"));
    c_.frmHaupt->setMouseTracking(true);
    c_.frmHaupt->installEventFilter(this);
    c_.label23 = new QLabel(
        QStringLiteral("In der Liste können Sie eine bestehende Gruppe auswählen, um für diese "
                       "Gruppe Einstellungen vornehmen zu können. Wenn Sie eine neue Gruppe "
                       "anlegen möchten, klicken Sie auf den Schalter 'Neue Gruppe anlegen'. "
                       "Wenn Sie eine bestehende Gruppe entfernen möchten, klicken Sie sie mit "
                       "der rechten Maustaste an!"),
        c_.frmHaupt);
    c_.label23->setObjectName(QStringLiteral("Label23"));
    c_.label23->setGeometry(28, 14, 306, 90);
    c_.label23->setFont(arial(8.25));
    c_.label23->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    c_.label23->setWordWrap(true);
    c_.label23->setMouseTracking(true);
    c_.label23->installEventFilter(this);

    c_.shape4 = new QWidget(c_.frmHaupt);
    c_.shape4->setGeometry(28, 112, 307, 206);
    c_.shape4->setAutoFillBackground(true);
    QPalette white = c_.shape4->palette();
    white.setColor(QPalette::Window, Qt::white);
    c_.shape4->setPalette(white);
    c_.shape4->setMouseTracking(true);
    c_.shape4->installEventFilter(this);

    c_.gruppen.build(c_.frmHaupt, {QPoint(35, 119), QSize(267, 22), 21, 14.25}, this);

    c_.scrGruppe = new QScrollBar(Qt::Vertical, c_.frmHaupt);
    c_.scrGruppe->setObjectName(QStringLiteral("ScrGruppe"));
    c_.scrGruppe->setGeometry(308, 119, 23, 190);
    c_.scrGruppe->setRange(0, 0);
    c_.scrGruppe->setSingleStep(1);
    c_.scrGruppe->setPageStep(1);
    // Like the title page's list: the rows follow the thumb when it is released.
    c_.scrGruppe->setTracking(false);
    connect(c_.scrGruppe, &QScrollBar::valueChanged, this, &GroupListWindow::zeilenFuellen);

    c_.cmdNeueGruppe = knopf(c_.frmHaupt, QStringLiteral("cmdNeueGruppe"),
                             QStringLiteral("Neue Gruppe anlegen"), QRect(28, 329, 306, 50));
    connect(c_.cmdNeueGruppe, &QPushButton::clicked, this, &GroupListWindow::cmdNeueGruppeClick);

    c_.frmNeueGruppe = seite(form, QStringLiteral("frmNeueGruppe"));
    c_.frmNeueGruppe->hide();
    c_.txtNeueGruppe = new QLineEdit(c_.frmNeueGruppe);
    c_.txtNeueGruppe->setObjectName(QStringLiteral("txtNeueGruppe"));
    c_.txtNeueGruppe->setGeometry(63, 168, 232, 21);
    c_.txtNeueGruppe->setMaxLength(15);
    c_.cmdNeueGruppeOk = knopf(c_.frmNeueGruppe, QStringLiteral("cmdNeueGruppeOk"),
                               QStringLiteral("Gruppe anlegen"), QRect(63, 196, 232, 36));
    connect(c_.cmdNeueGruppeOk, &QPushButton::clicked, this,
            &GroupListWindow::cmdNeueGruppeOkClick);
    connect(c_.txtNeueGruppe, &QLineEdit::returnPressed, this,
            &GroupListWindow::cmdNeueGruppeOkClick);
    return form;
}

void GroupListWindow::formLoad()
{
    frame().keineGruppeZeigen();
    lauf().AktuelleGruppe.clear();
}

void GroupListWindow::formActivate()
{
    gruppenLesenUndFuellen();
}

void GroupListWindow::formUnload()
{
    c_ = Controls{};
}

void GroupListWindow::gruppenLesenUndFuellen()
{
    gruppen_ = gruppenLesen(DataFolder::current());
    c_.scrGruppe->setMaximum(gruppenScrollMaximum(int(gruppen_.size())));
    zeilenFuellen();
}

void GroupListWindow::zeilenFuellen()
{
    c_.gruppen.fill(gruppen_, c_.scrGruppe->value());
}

bool GroupListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (isLoaded()) {
        const QEvent::Type type = event->type();
        if (const int i = c_.gruppen.indexOf(watched); i >= 0) {
            if (type == QEvent::MouseMove) {
                c_.gruppen.highlight(i);
                return true;
            }
            if (type == QEvent::MouseButtonPress) {
                zeileGedrueckt(i, static_cast<QMouseEvent *>(event)->button());
                return true;
            }
            return false;
        }
        if (type == QEvent::MouseMove &&
            (watched == c_.frmHaupt || watched == c_.label23 || watched == c_.shape4))
            c_.gruppen.highlight(-1);
    }
    return SettingsChildWindow::eventFilter(watched, event);
}

void GroupListWindow::zeileGedrueckt(int zeile, Qt::MouseButton button)
{
    KlangSpielen(sounds::Knopf);
    const QString gruppe = lblGruppe(zeile)->text();
    if (button == Qt::RightButton) {
        gruppeEntfernenFragen(gruppe);
        return;
    }
    lauf().AktuelleGruppe = gruppe + QLatin1Char('/');
    frame().setGruppenleiste(GroupBar::gruppeText(lauf().AktuelleGruppe));
    // The list closes itself; the rest of this handler uses only the instance.
    unload();
    if (FormWindow *start = windows().window(einst::Haupt))
        start->show();
}

void GroupListWindow::gruppeEntfernenFragen(const QString &gruppe)
{
    const Antwort antwort =
        frageZeigen(form(), QStringLiteral("klasse entfernen?"),
                    QStringLiteral("Soll die klasse '%1' inkl. aller darin befindlichen "
                                   "Kinderkonten wirklich entfernt werden?")
                        .arg(gruppe));
    if (antwort == Antwort::Ja) {
        const GroupChange entfernt = gruppeEntfernen(DataFolder::current(), gruppe);
        if (!entfernt.ok())
            meldungZeigen(form(), Meldungssymbol::Kritisch, groupChangeTitle(entfernt.error()),
                          entfernt.message());
    }
    // The list is read again after every answer; the frame may have closed
    // the list meanwhile.
    if (isLoaded())
        gruppenLesenUndFuellen();
}

void GroupListWindow::cmdNeueGruppeClick()
{
    c_.txtNeueGruppe->clear();
    c_.frmNeueGruppe->show();
    c_.frmHaupt->hide();
    c_.txtNeueGruppe->setFocus();
}

void GroupListWindow::listeZeigen()
{
    c_.frmNeueGruppe->hide();
    c_.frmHaupt->show();
}

void GroupListWindow::cmdNeueGruppeOkClick()
{
    const QString name = c_.txtNeueGruppe->text();
    if (name.isEmpty()) {
        listeZeigen();
        return;
    }
    const Gruppenanlage anlage = gruppeAnlegen(DataFolder::current(), name);
    switch (anlage.ausgang) {
    case Gruppenanlage::Ausgang::Angelegt:
        gruppenLesenUndFuellen();
        listeZeigen();
        return;
    case Gruppenanlage::Ausgang::SchonVorhanden:
        meldungZeigen(form(), Meldungssymbol::Kritisch, QStringLiteral("klasse existiert bereits!"),
                      QStringLiteral("Die von Ihnen eingegebene klasse '%1' existiert bereits. "
                                     "Bitte wählen Sie einen anderen Namen für die neu "
                                     "anzulegende klasse!")
                          .arg(name));
        return;
    case Gruppenanlage::Ausgang::Abgelehnt:
        meldungZeigen(form(), Meldungssymbol::Kritisch, nameRefusedTitle(), anlage.meldung);
        return;
    case Gruppenanlage::Ausgang::Fehler:
        meldungZeigen(form(), Meldungssymbol::Kritisch, QStringLiteral("Tippomatix"),
                      anlage.meldung);
        return;
    }
}

} // namespace tpx
