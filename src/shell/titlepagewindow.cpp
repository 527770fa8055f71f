#include "shell/titlepagewindow.h"

#include "forms/artwork.h"
#include "forms/centring.h"
#include "forms/exerciseframewindow.h"
#include "forms/exercises.h"
#include "forms/fonts.h"
#include "forms/grouprows.h"
#include "forms/loadedparts.h"
#include "forms/messagedialog.h"
#include "forms/picturebuttonwidget.h"
#include "forms/picturestore.h"
#include "forms/programtitle.h"
#include "forms/sounds.h"
#include "forms/windowregistry.h"
#include "forms/windowswitch.h"
#include "platform/klangspielen.h"
#include "records/gruppeneinstellungen.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"
#include "shell/titlepage.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <array>
#include <cerrno>

namespace tpx {

namespace {

const QColor panelGrey(192, 192, 192);

void klick()
{
    KlangSpielen(sounds::Knopf);
}

void fill(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel *barValue(QWidget *form, const QString &objectName, int top)
{
    auto *label = new QLabel(form);
    label->setObjectName(objectName);
    label->setFont(courierNew(9.75));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(63, top, 176, 15);
    fill(label, Qt::white);
    return label;
}

PictureButtonWidget *pictureButton(QWidget *parent, const QString &objectName,
                                   const QString &picture, const QString &toolTip, const QPoint &at)
{
    auto *button = new PictureButtonWidget(picture, toolTip, parent);
    button->setObjectName(objectName);
    button->setGeometry(QRect(at, QSize(60, 60)));
    return button;
}

// The group folder of the data folder, when it is there; `fehler`, when
// given, is why it can't be opened.
std::optional<QString> vorhandenerGruppenordner(const DataFolder &ablage, const QString &gruppe,
                                                int *fehler = nullptr)
{
    const PathResult ordner = ablage.gruppenordner(gruppe);
    const auto anchored = ordner ? anchoredPath(ordner.path(), ordner.root()) : std::nullopt;
    const Opened offen = anchored ? openFolder(*anchored) : Opened{FileHandle(), ENOENT, false};
    if (!offen.ok()) {
        if (fehler)
            *fehler = offen.error;
        return std::nullopt;
    }
    return ordner.path();
}

Freigaben freigabenLesen(const DataFolder &ablage, const QString &gruppe)
{
    // Reading never creates the file: a group without one has every exercise
    // withheld and stays as it is on disk.
    const PathResult datei = ablage.gruppeneinstellungen(gruppe);
    if (!datei)
        return Freigaben{};
    return Gruppeneinstellungen(datei).freigaben();
}

} // namespace

TitlePageWindow::TitlePageWindow() : FormWindow(QStringLiteral("Lern1")) {}

struct TitlePageWindow::Controls {
    std::array<QWidget *, 6> rahmen{};
    GroupRows gruppenZeilen;
    std::array<PictureButtonWidget *, 5> cmdUebung{};
    QWidget *weissesFeld = nullptr;
    QScrollBar *scrGruppe = nullptr;
    QListWidget *file1 = nullptr;
    QLabel *txtKeineKonten = nullptr;
    PictureButtonWidget *cmdKonto = nullptr;
    PictureButtonWidget *cmdAllesZurueck = nullptr;
    PictureButtonWidget *cmdLehrkraft = nullptr;
    PictureButtonWidget *cmdInfo = nullptr;
    PictureButtonWidget *imgEnde = nullptr;
    QLabel *lblName = nullptr;
    QLabel *lblKlasse = nullptr;
    QLabel *lblUeb = nullptr;
    QLabel *txtAusfall = nullptr;
    QTimer *ausfallTimer = nullptr;
    QTimer *leseTimer = nullptr;
};

TitlePageWindow::~TitlePageWindow() = default;

QWidget *TitlePageWindow::rahmen(Rahmen r) const
{
    return ui_ ? ui_->rahmen[static_cast<std::size_t>(r)] : nullptr;
}

QLabel *TitlePageWindow::lblGruppe(int i) const
{
    return ui_ ? ui_->gruppenZeilen.row(i) : nullptr;
}

PictureButtonWidget *TitlePageWindow::cmdUebung(int i) const
{
    return ui_ ? ui_->cmdUebung[static_cast<std::size_t>(i - 1)] : nullptr;
}

QScrollBar *TitlePageWindow::scrGruppe() const
{
    return ui_ ? ui_->scrGruppe : nullptr;
}

QListWidget *TitlePageWindow::file1() const
{
    return ui_ ? ui_->file1 : nullptr;
}

QLabel *TitlePageWindow::txtKeineKonten() const
{
    return ui_ ? ui_->txtKeineKonten : nullptr;
}

PictureButtonWidget *TitlePageWindow::cmdKonto() const
{
    return ui_ ? ui_->cmdKonto : nullptr;
}

PictureButtonWidget *TitlePageWindow::cmdAllesZurueck() const
{
    return ui_ ? ui_->cmdAllesZurueck : nullptr;
}

PictureButtonWidget *TitlePageWindow::cmdLehrkraft() const
{
    return ui_ ? ui_->cmdLehrkraft : nullptr;
}

PictureButtonWidget *TitlePageWindow::cmdInfo() const
{
    return ui_ ? ui_->cmdInfo : nullptr;
}

PictureButtonWidget *TitlePageWindow::imgEnde() const
{
    return ui_ ? ui_->imgEnde : nullptr;
}

QLabel *TitlePageWindow::lblName() const
{
    return ui_ ? ui_->lblName : nullptr;
}

QLabel *TitlePageWindow::lblKlasse() const
{
    return ui_ ? ui_->lblKlasse : nullptr;
}

QLabel *TitlePageWindow::lblUeb() const
{
    return ui_ ? ui_->lblUeb : nullptr;
}

QLabel *TitlePageWindow::txtAusfall() const
{
    return ui_ ? ui_->txtAusfall : nullptr;
}

QStringList TitlePageWindow::pictures()
{
    // In the order the page's building asks for them.
    QStringList pictures{art::titelseite};
    for (const Uebung &uebung : uebungen())
        pictures.append(uebung.bild);
    pictures << art::knopfKonto << art::knopfLehrkraft << art::knopfInfo << art::knopfEnde
             << art::knopfZurueck;
    return pictures;
}

QWidget *TitlePageWindow::createForm()
{
    Controls &ui = ui_.build();
    auto *form = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    form->setObjectName(QStringLiteral("Lern1"));
    form->setWindowTitle(kProgramTitle);
    form->setFixedSize(800, 600);
    form->setFont(arial(8.25));
    QPalette palette = form->palette();
    palette.setBrush(QPalette::Window, picture(art::titelseite));
    palette.setColor(QPalette::WindowText, Qt::black);
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    // The window itself passes its events to eventFilter() as every loaded
    // window does; the mouse over the background clears the row highlight.
    form->setMouseTracking(true);

    buildGroupChoice(buildFrame(form, Rahmen::Klasse, QStringLiteral("Wähle deine Gruppe!")));
    buildNameChoice(buildFrame(form, Rahmen::Namen, QStringLiteral("Wähle deinen Namen!")));
    buildExerciseChoice(buildFrame(form, Rahmen::Sprache, QStringLiteral("Wähle eine Übung!")));
    buildFrame(form, Rahmen::Pin, QStringLiteral("Einstellungsmodus"));
    buildFrame(form, Rahmen::Info, QStringLiteral("Über das Programm..."));
    buildFrame(form, Rahmen::Ende, QStringLiteral("Willst du wirklich beenden?"));
    buildBottomBar(form);

    ui.cmdAllesZurueck = pictureButton(form, QStringLiteral("cmdAllesZurück"), art::knopfZurueck,
                                       {}, QPoint(665, 154));
    ui.cmdAllesZurueck->hide();
    connect(ui.cmdAllesZurueck, &PictureButtonWidget::clicked, this,
            &TitlePageWindow::allesZurueckGeklickt);
    panels_.aufbauen({this, rahmen(Rahmen::Klasse), rahmen(Rahmen::Pin), rahmen(Rahmen::Info),
                      rahmen(Rahmen::Ende), ui.cmdLehrkraft, ui.cmdInfo, ui.imgEnde,
                      ui.cmdAllesZurueck, ui.lblKlasse, ui.lblName, [this] { zurueck(); }});
    return form;
}

QWidget *TitlePageWindow::buildFrame(QWidget *form, Rahmen r, const QString &title)
{
    auto *frame = new QWidget(form);
    frame->setGeometry(147, 168, 498, 302);
    fill(frame, panelGrey);
    auto *caption = new QLabel(title, frame);
    caption->setGeometry(7, 0, 484, 29);
    caption->setFont(courierNew(18, true));
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    frame->hide();
    ui_->rahmen[static_cast<std::size_t>(r)] = frame;
    return frame;
}

void TitlePageWindow::buildGroupChoice(QWidget *frame)
{
    frame->setObjectName(QStringLiteral("frmKlasse"));
    frame->setMouseTracking(true);
    frame->installEventFilter(this);
    ui_->weissesFeld = new QWidget(frame);
    ui_->weissesFeld->setGeometry(84, 35, 330, 267);
    fill(ui_->weissesFeld, Qt::white);
    ui_->weissesFeld->setMouseTracking(true);
    ui_->weissesFeld->installEventFilter(this);

    ui_->gruppenZeilen.build(frame, {QPoint(91, 42), QSize(288, 29), 28, 18}, this);

    ui_->txtAusfall = new QLabel(gruppenNichtErreichbarText(), ui_->weissesFeld);
    ui_->txtAusfall->setObjectName(QStringLiteral("txtAusfall"));
    // Left of the scroll bar, which stands in the white field too.
    ui_->txtAusfall->setGeometry(12, 12, 276, 243);
    ui_->txtAusfall->setWordWrap(true);
    ui_->txtAusfall->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ui_->txtAusfall->setFont(arial(12));
    ui_->txtAusfall->hide();
    ui_->ausfallTimer = formTimer(*frame, kAusfallTaktMs, this, &TitlePageWindow::ausfallTakt);
    ui_->leseTimer = formTimer(*frame, kLesenAbholenMs, this, &TitlePageWindow::leseTakt);

    ui_->scrGruppe = new QScrollBar(Qt::Vertical, frame);
    ui_->scrGruppe->setObjectName(QStringLiteral("ScrGruppe"));
    ui_->scrGruppe->setGeometry(386, 42, 22, 253);
    ui_->scrGruppe->setRange(0, 0);
    ui_->scrGruppe->setSingleStep(1);
    ui_->scrGruppe->setPageStep(1);
    ui_->scrGruppe->setCursor(Qt::PointingHandCursor);
    // The rows follow the thumb when it is released, not while it is dragged.
    ui_->scrGruppe->setTracking(false);
    connect(ui_->scrGruppe, &QScrollBar::valueChanged, this,
            &TitlePageWindow::gruppenzeilenFuellen);
}

void TitlePageWindow::buildNameChoice(QWidget *frame)
{
    frame->setObjectName(QStringLiteral("frmNamen"));
    ui_->file1 = new QListWidget(frame);
    ui_->file1->setObjectName(QStringLiteral("File1"));
    ui_->file1->setGeometry(70, 35, 358, 245);
    ui_->file1->setFont(courierNew(18, true));
    ui_->file1->setFocusPolicy(Qt::NoFocus);
    QPalette palette = ui_->file1->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    ui_->file1->setPalette(palette);
    ui_->file1->viewport()->setCursor(Qt::PointingHandCursor);
    ui_->file1->viewport()->installEventFilter(this);

    ui_->txtKeineKonten = new QLabel(frame);
    ui_->txtKeineKonten->setObjectName(QStringLiteral("txtKeineKonten"));
    ui_->txtKeineKonten->setGeometry(70, 35, 358, 246);
    ui_->txtKeineKonten->setWordWrap(true);
    ui_->txtKeineKonten->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ui_->txtKeineKonten->setFont(arial(8));
    fill(ui_->txtKeineKonten, panelGrey);
    ui_->txtKeineKonten->hide();
}

void TitlePageWindow::buildExerciseChoice(QWidget *frame)
{
    frame->setObjectName(QStringLiteral("frmSprache"));
    for (const Uebung &uebung : uebungen()) {
        const int i = uebung.nummer;
        auto *button = pictureButton(frame, QStringLiteral("cmdÜbung%1").arg(i), uebung.bild,
                                     uebung.titel, QPoint(62 + 77 * (i - 1), 91));
        connect(button, &PictureButtonWidget::pressed, this, [] { klick(); });
        connect(button, &PictureButtonWidget::clicked, this, [this, i] { uebungGeklickt(i); });
        ui_->cmdUebung[static_cast<std::size_t>(i - 1)] = button;
    }
    ui_->cmdKonto = pictureButton(frame, QStringLiteral("cmdKonto"), art::knopfKonto,
                                  QStringLiteral("Konto"), QPoint(216, 203));
    connect(ui_->cmdKonto, &PictureButtonWidget::clicked, this, &TitlePageWindow::kontoGeklickt);

    auto *dark = new QWidget(frame);
    dark->setGeometry(64, 175, 364, 1);
    fill(dark, QColor(128, 128, 128));
    auto *light = new QWidget(frame);
    light->setGeometry(64, 176, 364, 1);
    fill(light, Qt::white);
}

void TitlePageWindow::buildBottomBar(QWidget *form)
{
    const auto caption = [form](const QString &text, int top) {
        auto *label = new QLabel(text, form);
        label->setFont(courierNew(9.75));
        label->move(7, top);
        label->adjustSize();
    };
    caption(QStringLiteral("Name:"), 532);
    caption(QStringLiteral("Klasse:"), 553);
    caption(QStringLiteral("Übung:"), 574);
    ui_->lblName = barValue(form, QStringLiteral("LblName"), 532);
    ui_->lblKlasse = barValue(form, QStringLiteral("LblKlasse"), 553);
    ui_->lblUeb = barValue(form, QStringLiteral("LblÜb"), 574);

    ui_->cmdLehrkraft = pictureButton(form, QStringLiteral("cmdLehrkraft"), art::knopfLehrkraft,
                                      QStringLiteral("Einstellungsmodus"), QPoint(588, 532));
    ui_->cmdInfo = pictureButton(form, QStringLiteral("cmdInfo"), art::knopfInfo,
                                 QStringLiteral("über Tippomatix..."), QPoint(658, 532));
    ui_->imgEnde = pictureButton(form, QStringLiteral("imgEnde"), art::knopfEnde,
                                 QStringLiteral("Tippomatix beenden"), QPoint(728, 532));
}

void TitlePageWindow::formLoad()
{
    QWidget *window = form();
    zentrieren(*window);
}

void TitlePageWindow::formUnload()
{
    // What is on the way goes nowhere: the next load reads afresh.
    gruppenLesung_.drop();
    wahlLesung_.drop();
    panels_.abbauen();
    ui_.drop();
}

void TitlePageWindow::formClose()
{
    // The page is the program's way out: a close by the window system asks
    // the end question as the end picture does, rather than leaving the
    // child before the empty cover with the program still running.
    panels_.endeFragen();
}

void TitlePageWindow::gehalteneGruppenFuellen()
{
    const QSignalBlocker blocker(ui_->scrGruppe);
    ui_->scrGruppe->setMaximum(gruppenScrollMaximum(int(gruppen_.size())));
    gruppenzeilenFuellen();
}

void TitlePageWindow::gruppenLesenUndFuellen()
{
    // The rows show what the page holds until the groups are read.
    gehalteneGruppenFuellen();
    // One read at a time: a share that does not answer holds it.
    if (!gruppenLesung_.running())
        gruppenLesung_.start([root = lauf().Datenablage] {
            Gruppenlesung gelesen;
            gelesen.gruppen = gruppenLesen(DataFolder(root), &gelesen.fehler);
            return gelesen;
        });
    leseTakt();
}

void TitlePageWindow::gruppenGelesen(const Gruppenlesung &gelesen)
{
    if (failureOf(gelesen.fehler) == FileFailure::Unreachable) {
        ausfallZeigen();
        return;
    }
    gruppen_ = gelesen.gruppen;
    // The outage of the last child's choice is told until its check answers.
    if (!wahlLesung_.running()) {
        ui_->txtAusfall->hide();
        ui_->ausfallTimer->stop();
    }
    gehalteneGruppenFuellen();
}

void TitlePageWindow::ausfallZeigen()
{
    // No row to press: a group chosen now would be read on this thread.
    gruppen_.clear();
    gehalteneGruppenFuellen();
    ui_->txtAusfall->show();
    if (!ui_->ausfallTimer->isActive())
        ui_->ausfallTimer->start();
    // The last child's choice comes back with the share; meanwhile the
    // group choice says why it is not there.
    if (lauf().GruppeGewaehlt != 0 && rahmen(Rahmen::Sprache)->isVisible()) {
        gruppenwahlZeigen();
        rahmen(Rahmen::Klasse)->show();
    }
}

void TitlePageWindow::leseTakt()
{
    if (!ui_)
        return;
    // A result may change what the page shows: it waits until a box of
    // ours is answered.
    if (!meldungOffen()) {
        if (std::optional<Gruppenlesung> gelesen = gruppenLesung_.take())
            gruppenGelesen(*gelesen);
        if (std::optional<Wahlpruefung> gelesen = wahlLesung_.take())
            wahlGeprueft(*gelesen);
    }
    if (gruppenLesung_.overdue() || wahlLesung_.overdue())
        ausfallZeigen();
    if (!gruppenLesung_.running() && !wahlLesung_.running())
        ui_->leseTimer->stop();
    else if (!ui_->leseTimer->isActive())
        ui_->leseTimer->start();
}

void TitlePageWindow::ausfallTakt()
{
    if (!ui_ || !form()->isVisible())
        return;
    // A panel the child opened meanwhile stays; the next tick tries again.
    for (Rahmen r : {Rahmen::Pin, Rahmen::Info, Rahmen::Ende})
        if (rahmen(r)->isVisible())
            return;
    // Nothing changes on the screen until the reads answer.
    if (lauf().GruppeGewaehlt != 0)
        wahlPruefen();
    else
        gruppenLesenUndFuellen();
}

bool TitlePageWindow::ausfallTaktLaeuft() const
{
    return ui_ && ui_->ausfallTimer->isActive();
}

void TitlePageWindow::formActivate()
{
    einrichten();
}

void TitlePageWindow::einrichten()
{
    SharedState &state = lauf();
    state.UebungsNummer = 0;
    state.UebungsTitel.clear();
    form()->repaint();
    gruppenwahlZeigen();
    for (Rahmen r : {Rahmen::Pin, Rahmen::Info, Rahmen::Ende, Rahmen::Klasse, Rahmen::Namen})
        rahmen(r)->hide();

    if (state.GruppeGewaehlt == 0) {
        gruppenLesenUndFuellen();
        ui_->cmdAllesZurueck->hide();
        rahmen(Rahmen::Klasse)->show();
        return;
    }
    // The exercise choice of the last child, as the page holds it. The
    // groups are not shown: the rows hold them as last read, and they are
    // read again when the child goes back to them; the name list is not
    // shown either.
    gehalteneGruppenFuellen();
    wahlZeigen();
    wahlPruefen();
}

void TitlePageWindow::wahlZeigen()
{
    const SharedState &state = lauf();
    // The pictures stay as they are: a window loaded anew shows every
    // exercise released, and a withheld one just does not react.
    const bool bekannt = freigabenGruppe_ == state.AktuelleGruppe;
    for (int i = 1; i <= 5; ++i)
        cmdUebung(i)->setEnabled(bekannt && freigaben_[static_cast<std::size_t>(i - 1)]);
    ui_->txtAusfall->hide();
    for (Rahmen r : {Rahmen::Klasse, Rahmen::Namen})
        rahmen(r)->hide();
    rahmen(Rahmen::Sprache)->show();
    ui_->lblKlasse->setText(state.AktuelleGruppe);
    ui_->lblName->setText(kontoAnzeigename(state.AktuellesKonto));
    ui_->cmdAllesZurueck->show();
}

void TitlePageWindow::wahlPruefen()
{
    if (!wahlLesung_.running())
        wahlLesung_.start([root = lauf().Datenablage, gruppe = lauf().AktuelleGruppe] {
            const DataFolder ablage(root);
            Wahlpruefung gelesen;
            gelesen.gruppe = gruppe;
            gelesen.ordnerDa =
                vorhandenerGruppenordner(ablage, gruppe, &gelesen.fehler).has_value();
            if (gelesen.ordnerDa)
                gelesen.freigaben = freigabenLesen(ablage, gruppe);
            return gelesen;
        });
    leseTakt();
}

void TitlePageWindow::wahlGeprueft(const Wahlpruefung &gelesen)
{
    const SharedState &state = lauf();
    // The child has gone back to the groups, or to a panel, meanwhile.
    if (state.GruppeGewaehlt == 0 || gelesen.gruppe != state.AktuelleGruppe)
        return;
    if (!gelesen.ordnerDa) {
        // A folder that can't be reached just now is no deleted group.
        if (failureOf(gelesen.fehler) == FileFailure::Unreachable &&
            !gruppeGesperrt(gelesen.fehler)) {
            ausfallZeigen();
            return;
        }
        gruppeVerschwunden();
        return;
    }
    freigaben_ = gelesen.freigaben;
    freigabenGruppe_ = gelesen.gruppe;
    if (!gruppenLesung_.running())
        ui_->ausfallTimer->stop();
    wahlZeigen();
}

void TitlePageWindow::gruppenzeilenFuellen()
{
    ui_->gruppenZeilen.fill(gruppen_, ui_->scrGruppe->value());
}

bool TitlePageWindow::namenslisteSetzen(const QString &gruppe, int *fehler)
{
    ui_->file1->clear();
    const std::optional<QString> ordner =
        vorhandenerGruppenordner(DataFolder::current(), gruppe, fehler);
    if (!ordner)
        return false;
    Ausgelassen ausgelassen;
    // A child waits for this list whatever the size of the group: a file
    // that shares its name with one elsewhere is listed and refused when
    // it is opened.
    int gelesen = 0;
    ui_->file1->addItems(
        kontenLesen(*ordner, QStringLiteral("*._"), &gelesen, &ausgelassen, LinkLook::NamesOnly));
    // A folder that may be opened but not entered lists no names: it is
    // locked, not empty of accounts.
    if (gruppeGesperrt(gelesen)) {
        if (fehler)
            *fehler = gelesen;
        return false;
    }
    nichtAngezeigt_ = nichtAngezeigtText(*ordner, ausgelassen);
    return true;
}

void TitlePageWindow::gruppeVerschwunden()
{
    lauf().GruppeGewaehlt = 0;
    gruppenLesenUndFuellen();
    gruppenwahlZeigen();
    rahmen(Rahmen::Klasse)->show();
}

void TitlePageWindow::gruppeGedrueckt(int zeile)
{
    SharedState &state = lauf();
    klick();
    state.AktuelleGruppe = lblGruppe(zeile)->text() + QLatin1Char('/');
    ui_->lblKlasse->setText(state.AktuelleGruppe);
    ui_->lblKlasse->repaint();
    if (int fehler = 0; !namenslisteSetzen(state.AktuelleGruppe, &fehler)) {
        const QString name = lblGruppe(zeile)->text();
        gruppeVerschwunden();
        // A group that is listed but may not be opened would do nothing at
        // a press: the child learns why and whom to tell.
        if (gruppeGesperrt(fehler)) {
            const DataFolder &ablage = DataFolder::current();
            const PathResult ordner = ablage.gruppenordner(state.AktuelleGruppe);
            const QString hinweis =
                gruppeGesperrtText(name, ablage.root(), ordner ? ordner.path() : ablage.root());
            QTimer::singleShot(0, ui_->file1, [this, hinweis] {
                meldungZeigen(form(), Meldungssymbol::Information, kProgramTitle, hinweis);
            });
        }
        return;
    }
    ui_->txtKeineKonten->setFont(arial(16));
    QPalette grey = ui_->txtKeineKonten->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    ui_->txtKeineKonten->setPalette(grey);
    ui_->txtKeineKonten->clear();
    ui_->txtKeineKonten->show();
    ui_->txtKeineKonten->repaint();
    ui_->file1->repaint();
    rahmen(Rahmen::Namen)->show();
    rahmen(Rahmen::Namen)->repaint();

    state.GruppeGewaehlt = 1;
    const Freigaben freigaben = freigabenLesen(DataFolder::current(), state.AktuelleGruppe);
    freigaben_ = freigaben;
    freigabenGruppe_ = state.AktuelleGruppe;
    for (const Uebung &uebung : uebungen()) {
        const bool frei = freigaben[static_cast<std::size_t>(uebung.nummer - 1)];
        PictureButtonWidget *button = cmdUebung(uebung.nummer);
        button->setPicture(frei ? uebung.bild : art::knopfGesperrt);
        button->setEnabled(frei);
    }

    rahmen(Rahmen::Pin)->hide();
    rahmen(Rahmen::Klasse)->hide();
    rahmen(Rahmen::Namen)->show();
    ui_->cmdAllesZurueck->show();
    if (ui_->file1->count() == 0) {
        ui_->txtKeineKonten->setFont(arial(8));
        QPalette black = ui_->txtKeineKonten->palette();
        black.setColor(QPalette::WindowText, Qt::black);
        ui_->txtKeineKonten->setPalette(black);
        ui_->txtKeineKonten->setText(keineKontenText(state.AktuelleGruppe));
    } else {
        ui_->txtKeineKonten->hide();
    }
    // An account the list leaves out would vanish without a word.
    if (!nichtAngezeigt_.isEmpty() && nichtAngezeigt_ != nichtAngezeigtGesagt_) {
        nichtAngezeigtGesagt_ = nichtAngezeigt_;
        QTimer::singleShot(0, ui_->file1, [this, hinweis = nichtAngezeigt_] {
            meldungZeigen(form(), Meldungssymbol::Information, kProgramTitle, hinweis);
        });
    }
}

void TitlePageWindow::nameGedrueckt(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (QListWidgetItem *item = ui_->file1->itemAt(event->position().toPoint()))
            ui_->file1->setCurrentItem(item);
    }
    const QList<QListWidgetItem *> gewaehlt = ui_->file1->selectedItems();
    const QString s = gewaehlt.isEmpty() ? QString() : gewaehlt.front()->text();
    if (s.isEmpty())
        return;
    klick();
    // A file that is no account, or one with a second name, is listed as
    // the folder shows it: it is looked at when it is chosen.
    if (const std::optional<QString> warum = kontoNichtWaehlbar(lauf().AktuelleGruppe, s)) {
        ui_->file1->clearSelection();
        meldungZeigen(form(), Meldungssymbol::Information, kProgramTitle, *warum);
        return;
    }
    ui_->lblName->setText(kontoAnzeigename(s));
    ui_->lblName->repaint();
    rahmen(Rahmen::Klasse)->hide();
    rahmen(Rahmen::Namen)->hide();
    rahmen(Rahmen::Sprache)->show();
}

void TitlePageWindow::uebungGeklickt(int i)
{
    const Uebung *uebung = uebungNummer(i);
    if (!uebung || !cmdUebung(i)->hasPicture())
        return;
    // An exercise whose window this program does not have yet stays as it is.
    WindowRegistry &registry = windows();
    if (!registry.isRegistered(uebung->fenster))
        return;
    SharedState &state = lauf();
    rahmen(Rahmen::Klasse)->hide();
    rahmen(Rahmen::Namen)->hide();
    ui_->cmdAllesZurueck->show();
    state.UebungsNummer = i;
    state.AktuellesKonto = ui_->lblName->text() + QStringLiteral("._");
    state.UebungsTitel = uebung->titel;
    rahmen(Rahmen::Sprache)->hide();
    Fensterwechsel(*this, uebung->fenster);
}

void TitlePageWindow::kontoGeklickt()
{
    FormWindow *konto = windows().window(QStringLiteral("Konto"));
    if (!konto)
        return;
    klick();
    lauf().AktuellesKonto = ui_->lblName->text() + QStringLiteral("._");
    konto->show();
}

void TitlePageWindow::allesZurueckGeklickt()
{
    klick();
    zurueck();
    lauf().GruppeGewaehlt = 0;
}

void TitlePageWindow::zurueck()
{
    // A group another computer made or renamed since the page was loaded
    // shows whenever the child comes back to the choice; a listing that did
    // not change costs a look at its folder.
    gruppenLesenUndFuellen();
    gruppenwahlZeigen();
}

void TitlePageWindow::gruppenwahlZeigen()
{
    fill(ui_->lblUeb, Qt::white);
    ui_->lblUeb->clear();
    rahmen(Rahmen::Klasse)->show();
    rahmen(Rahmen::Klasse)->repaint();
    rahmen(Rahmen::Pin)->hide();
    ui_->cmdAllesZurueck->hide();
    ui_->lblKlasse->clear();
    ui_->lblName->clear();
    ui_->file1->clearSelection();
    rahmen(Rahmen::Namen)->hide();
    rahmen(Rahmen::Sprache)->hide();
}

bool TitlePageWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (isLoaded() && ui_) {
        const QEvent::Type type = event->type();
        if (const int i = ui_->gruppenZeilen.indexOf(watched); i >= 0) {
            if (type == QEvent::MouseMove) {
                ui_->gruppenZeilen.highlight(i);
                return true;
            }
            if (type == QEvent::MouseButtonPress) {
                gruppeGedrueckt(i);
                return true;
            }
            return false;
        }
        if (type == QEvent::MouseMove && (watched == form() || watched == rahmen(Rahmen::Klasse) ||
                                          watched == ui_->weissesFeld)) {
            ui_->gruppenZeilen.highlight(-1);
        }
        if (type == QEvent::MouseButtonPress && watched == ui_->file1->viewport()) {
            nameGedrueckt(static_cast<QMouseEvent *>(event));
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

} // namespace tpx
