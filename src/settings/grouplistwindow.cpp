/*
 * Lists the groups in the data folder in a scrolling set of rows, and lets the teacher choose,
 * remove or create a group. Two pages share one place: frmHaupt holds the list and the "new group"
 * button, and frmNeueGruppe holds the name field. cmdNeueGruppeClick and listeZeigen swap the two
 * pages. Loading clears the current group. Each activation reads the folders into gruppen_ and
 * fills the rows from the scroll bar's value. Row mouse events pass through eventFilter: a left
 * click chooses the group, closes the list and shows the main settings window, and a right click
 * asks whether to remove it.
 */
#include "settings/grouplistwindow.h"

#include "forms/fonts.h"
#include "forms/messagedialog.h"
#include "forms/programtitle.h"
#include "forms/sounds.h"
#include "forms/windowregistry.h"
#include "platform/klangspielen.h"
#include "records/gruppeneinstellungen.h"
#include "records/sharedstate.h"
#include "settings/groupfolders.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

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

QPushButton *knopf(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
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
    ui_.build();
    QWidget *form = newForm(QStringLiteral("Gruppenliste"), 380, 409);

    ui_->frmHaupt = seite(form, QStringLiteral("frmHaupt"));
    // Mouse tracking sends MouseMove without a pressed button, and the filter uses those moves off
    // the rows to clear the highlight.
    ui_->frmHaupt->setMouseTracking(true);
    ui_->frmHaupt->installEventFilter(this);
    ui_->label23 = new QLabel(
        QStringLiteral("In der Liste können Sie eine bestehende Gruppe auswählen, um für diese "
                       "Gruppe Einstellungen vornehmen zu können. Wenn Sie eine neue Gruppe "
                       "anlegen möchten, klicken Sie auf den Schalter 'Neue Gruppe anlegen'. "
                       "Wenn Sie eine bestehende Gruppe entfernen möchten, klicken Sie sie mit "
                       "der rechten Maustaste an!"),
        ui_->frmHaupt);
    ui_->label23->setObjectName(QStringLiteral("Label23"));
    ui_->label23->setGeometry(28, 14, 306, 90);
    ui_->label23->setFont(arial(8.25));
    ui_->label23->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ui_->label23->setWordWrap(true);
    ui_->label23->setMouseTracking(true);
    ui_->label23->installEventFilter(this);

    // The white area behind the rows is tracked too, so a move from a row onto its margin clears
    // the highlight.
    ui_->shape4 = new QWidget(ui_->frmHaupt);
    ui_->shape4->setGeometry(28, 112, 307, 206);
    ui_->shape4->setAutoFillBackground(true);
    QPalette white = ui_->shape4->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui_->shape4->setPalette(white);
    ui_->shape4->setMouseTracking(true);
    ui_->shape4->installEventFilter(this);

    // This window is handed to the rows, whose mouse events eventFilter matches with indexOf.
    ui_->gruppen.build(ui_->frmHaupt, {QPoint(35, 119), QSize(267, 22), 21, 14.25}, this);

    ui_->scrGruppe = new QScrollBar(Qt::Vertical, ui_->frmHaupt);
    ui_->scrGruppe->setObjectName(QStringLiteral("ScrGruppe"));
    ui_->scrGruppe->setGeometry(308, 119, 23, 190);
    // The range stays empty until gruppenLesenUndFuellen sets the maximum from the number of
    // folders.
    ui_->scrGruppe->setRange(0, 0);
    ui_->scrGruppe->setSingleStep(1);
    ui_->scrGruppe->setPageStep(1);
    // Like the title page's list: the rows follow the thumb when it is released.
    ui_->scrGruppe->setTracking(false);
    // Each new first row refills the rows. With tracking off, a drag refills them only on release.
    connect(ui_->scrGruppe, &QScrollBar::valueChanged, this, &GroupListWindow::zeilenFuellen);

    ui_->cmdNeueGruppe = knopf(ui_->frmHaupt, QStringLiteral("cmdNeueGruppe"),
                               QStringLiteral("Neue Gruppe anlegen"), QRect(28, 329, 306, 50));
    connect(ui_->cmdNeueGruppe, &QPushButton::clicked, this, &GroupListWindow::cmdNeueGruppeClick);

    ui_->frmNeueGruppe = seite(form, QStringLiteral("frmNeueGruppe"));
    // The new-group page stays hidden until cmdNeueGruppeClick shows it.
    ui_->frmNeueGruppe->hide();
    ui_->txtNeueGruppe = new QLineEdit(ui_->frmNeueGruppe);
    ui_->txtNeueGruppe->setObjectName(QStringLiteral("txtNeueGruppe"));
    ui_->txtNeueGruppe->setGeometry(63, 168, 232, 21);
    ui_->txtNeueGruppe->setMaxLength(15);
    ui_->cmdNeueGruppeOk = knopf(ui_->frmNeueGruppe, QStringLiteral("cmdNeueGruppeOk"),
                                 QStringLiteral("Gruppe anlegen"), QRect(63, 196, 232, 36));
    connect(ui_->cmdNeueGruppeOk, &QPushButton::clicked, this,
            &GroupListWindow::cmdNeueGruppeOkClick);
    // Return confirms the name just as the button does.
    connect(ui_->txtNeueGruppe, &QLineEdit::returnPressed, this,
            &GroupListWindow::cmdNeueGruppeOkClick);
    return form;
}

void GroupListWindow::formLoad()
{
    // Opening the list always drops the previous choice, both in the frame's bar and in the shared
    // state.
    frame().keineGruppeZeigen();
    lauf().AktuelleGruppe.clear();
}

void GroupListWindow::formActivate()
{
    // Reads the folders on every activation, so groups added or removed elsewhere appear when the
    // list comes to the front.
    gruppenLesenUndFuellen();
}

void GroupListWindow::formUnload()
{
    ui_.drop();
}

void GroupListWindow::gruppenLesenUndFuellen()
{
    gruppen_ = gruppenordnerLesen(DataFolder::current());
    // Lowering the maximum can clamp the value and emit valueChanged, which fills the rows. The
    // explicit fill below covers the case where the value does not change.
    ui_->scrGruppe->setMaximum(gruppenScrollMaximum(int(gruppen_.size())));
    zeilenFuellen();
}

void GroupListWindow::zeilenFuellen()
{
    // Another user's folder shows whose it is: the teacher would otherwise
    // take it for a group of the school's. A long user name is cut short
    // in the row; its tooltip and the question before choosing say it whole.
    const QFontMetrics metrics(ui_->gruppen.row(0)->font());
    // The usable text width of one row. All rows share the first row's font and size.
    const int breite = ui_->gruppen.row(0)->contentsRect().width() - 4;
    QStringList zeilen;
    for (const Gruppenordner &gruppe : gruppen_) {
        if (gruppe.fremderBesitzer.isEmpty()) {
            zeilen << gruppe.name;
            continue;
        }
        // The owner gets the width left after the name and " ()", but never less than three
        // average characters. For example, with 263 px and a 200 px frame text, 63 px remain for
        // the owner, elided at the right. With a 260 px frame text, the minimum of three
        // characters applies instead.
        const QString rahmen = QStringLiteral("%1 ()").arg(gruppe.name);
        const QString besitzer = metrics.elidedText(
            gruppe.fremderBesitzer, Qt::ElideRight,
            std::max(breite - metrics.horizontalAdvance(rahmen), metrics.averageCharWidth() * 3));
        zeilen << QStringLiteral("%1 (%2)").arg(gruppe.name, besitzer);
    }
    const int wert = ui_->scrGruppe->value();
    // The scroll value is the index of the first row shown: row i shows gruppen_[wert + i].
    ui_->gruppen.fill(zeilen, wert);
    for (int i = 0; i < Gruppenzeilen; ++i) {
        const std::size_t at = std::size_t(wert + i);
        // Rows past the end of the list, and rows of the school's own groups, get an empty
        // tooltip, so no tooltip from an earlier scroll position stays behind.
        ui_->gruppen.row(i)->setToolTip(
            at < gruppen_.size() && !gruppen_[at].fremderBesitzer.isEmpty()
                ? QStringLiteral("Der Ordner dieser Gruppe gehört dem Benutzer \"%1\".")
                      .arg(gruppen_[at].fremderBesitzer)
                : QString());
    }
}

bool GroupListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (isLoaded() && ui_) {
        const QEvent::Type type = event->type();
        // Row moves and presses are consumed here. Other row events return false without reaching
        // the base class.
        if (const int i = ui_->gruppen.indexOf(watched); i >= 0) {
            if (type == QEvent::MouseMove) {
                ui_->gruppen.highlight(i);
                return true;
            }
            if (type == QEvent::MouseButtonPress) {
                zeileGedrueckt(i, static_cast<QMouseEvent *>(event)->button());
                return true;
            }
            return false;
        }
        // A move over the page, the label or the white area, outside any row, removes the
        // highlight.
        if (type == QEvent::MouseMove &&
            (watched == ui_->frmHaupt || watched == ui_->label23 || watched == ui_->shape4))
            ui_->gruppen.highlight(-1);
    }
    return SettingsChildWindow::eventFilter(watched, event);
}

void GroupListWindow::zeileGedrueckt(int zeile, Qt::MouseButton button)
{
    // The click sound plays even on an empty row.
    KlangSpielen(sounds::Knopf);
    const std::size_t at = std::size_t(ui_->scrGruppe->value() + zeile);
    // For example, with a scroll value of 3, row 2 is index 5. With only five groups that row is
    // empty and the press does nothing.
    if (at >= gruppen_.size())
        return;
    // A copy, so the name stays valid while dialogs run and gruppen_ is read again.
    const Gruppenordner gewaehlt = gruppen_[at];
    const QString &gruppe = gewaehlt.name;
    if (button == Qt::RightButton) {
        gruppeEntfernenFragen(gruppe);
        return;
    }
    if (!gewaehlt.fremderBesitzer.isEmpty() && !fremdeGruppeWaehlen(gewaehlt))
        return;
    // The trailing "/" is stored with the name, and the bar's caption keeps it.
    lauf().AktuelleGruppe = gruppe + QLatin1Char('/');
    frame().setGruppenleiste(GroupBar::gruppeText(lauf().AktuelleGruppe));
    // The list closes itself; the rest of this handler uses only the instance.
    unload();
    if (FormWindow *start = windows().window(einst::Haupt))
        start->show();
}

bool GroupListWindow::fremdeGruppeWaehlen(const Gruppenordner &gruppe)
{
    // The question shows the full folder path when it can be resolved, and otherwise only the
    // group name.
    const PathResult ordner = DataFolder::current().gruppenordner(gruppe.name);
    const bool waehlen = frageZeigen(
        form(), Meldungssymbol::Kritisch, QStringLiteral("Gruppe eines anderen Benutzers"),
        QStringLiteral(
            "Der Ordner '%1' der Gruppe „%2“ gehört dem Benutzer \"%3\", nicht Ihnen und "
            "nicht dem, der die Datenablage eingerichtet hat. Als sein Besitzer kann \"%3\" "
            "die Konten der Kinder darin löschen und die ganze Gruppe umbenennen oder aus der "
            "Datenablage verschieben, was immer Sie in ihr anlegen.\n\nLegen Sie die Gruppe "
            "besser unter einem anderen Namen an. Eine Administratorin oder ein Administrator "
            "kann den Ordner entfernen.\n\nSoll die Gruppe trotzdem gewählt werden?")
            .arg(ordner ? ordner.path() : gruppe.name, gruppe.name, gruppe.fremderBesitzer),
        QStringLiteral("Trotzdem wählen"), QStringLiteral("Nicht wählen"));
    // The frame may have closed the list meanwhile.
    return waehlen && isLoaded();
}

void GroupListWindow::gruppeEntfernenFragen(const QString &gruppe)
{
    // Only Ja removes the group. A failure is shown with the title that matches its kind of error.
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
    // The name field starts empty on each visit to the new-group page.
    ui_->txtNeueGruppe->clear();
    ui_->frmNeueGruppe->show();
    ui_->frmHaupt->hide();
    ui_->txtNeueGruppe->setFocus();
}

void GroupListWindow::listeZeigen()
{
    ui_->frmNeueGruppe->hide();
    ui_->frmHaupt->show();
}

void GroupListWindow::cmdNeueGruppeOkClick()
{
    const QString name = ui_->txtNeueGruppe->text();
    // An empty name goes back to the list and creates nothing.
    if (name.isEmpty()) {
        listeZeigen();
        return;
    }
    const Gruppenanlage anlage = gruppeAnlegen(DataFolder::current(), name);
    // Only a created group returns to the list. A refusal or an error keeps the name page open
    // behind the message, so the name can be corrected.
    switch (anlage.ausgang) {
    case Gruppenanlage::Ausgang::Angelegt:
        gruppenLesenUndFuellen();
        listeZeigen();
        return;
    case Gruppenanlage::Ausgang::SchonVorhanden: {
        QString text = QStringLiteral("Die von Ihnen eingegebene klasse '%1' existiert bereits. "
                                      "Bitte wählen Sie einen anderen Namen für die neu "
                                      "anzulegende klasse!")
                           .arg(name);
        // A pupil's folder with a copied template looks like a group.
        if (!anlage.besitzer.isEmpty())
            text += QStringLiteral("\n\nIhr Ordner '%1' gehört aber dem Benutzer \"%2\", nicht "
                                   "Ihnen und nicht dem, der die Datenablage eingerichtet hat: "
                                   "Als sein Besitzer kann \"%2\" die Konten der Kinder darin "
                                   "löschen und die ganze Gruppe umbenennen oder aus der "
                                   "Datenablage verschieben. Eine Administratorin oder ein "
                                   "Administrator kann den Ordner entfernen.")
                        .arg(QDir::cleanPath(anlage.ordner), anlage.besitzer);
        meldungZeigen(form(), Meldungssymbol::Kritisch, QStringLiteral("klasse existiert bereits!"),
                      text);
        return;
    }
    case Gruppenanlage::Ausgang::Abgelehnt:
        meldungZeigen(form(), Meldungssymbol::Kritisch, nameRefusedTitle(), anlage.meldung);
        return;
    case Gruppenanlage::Ausgang::Fehler:
        meldungZeigen(form(), Meldungssymbol::Kritisch, kProgramTitle, anlage.meldung);
        return;
    }
}

} // namespace tpx
