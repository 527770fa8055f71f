#include "shell/titlepagewindow.h"

#include "forms/artwork.h"
#include "forms/centring.h"
#include "forms/exerciseframewindow.h"
#include "forms/exercises.h"
#include "forms/fonts.h"
#include "forms/grouprows.h"
#include "forms/picturebuttonwidget.h"
#include "forms/sounds.h"
#include "forms/windowregistry.h"
#include "forms/windowswitch.h"
#include "platform/klangspielen.h"
#include "records/gruppeneinstellungen.h"
#include "records/sharedstate.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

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

// The group folder of the run's data folder, when it is there.
std::optional<QString> vorhandenerGruppenordner(const QString &gruppe)
{
    const PathResult ordner = DataFolder::current().gruppenordner(gruppe);
    if (!ordnerVorhanden(ordner))
        return std::nullopt;
    return ordner.path();
}

Freigaben freigabenLesen(const QString &gruppe)
{
    // Reading never creates the file: a group without one has every exercise
    // withheld and stays as it is on disk.
    const PathResult datei = DataFolder::current().gruppeneinstellungen(gruppe);
    if (!datei)
        return Freigaben{};
    return Gruppeneinstellungen(datei).freigaben();
}

} // namespace

TitlePageWindow::TitlePageWindow() : FormWindow(QStringLiteral("Lern1")) {}

QWidget *TitlePageWindow::createForm()
{
    auto *form = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    form->setObjectName(QStringLiteral("Lern1"));
    form->setWindowTitle(QStringLiteral("Tippomatix"));
    form->setFixedSize(800, 600);
    form->setFont(arial(8.25));
    QPalette palette = form->palette();
    palette.setBrush(QPalette::Window, QPixmap(art::titelseite));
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

    cmdAllesZurueck_ = pictureButton(form, QStringLiteral("cmdAllesZurück"), art::knopfZurueck, {},
                                     QPoint(665, 154));
    cmdAllesZurueck_->hide();
    connect(cmdAllesZurueck_, &PictureButtonWidget::clicked, this,
            &TitlePageWindow::allesZurueckGeklickt);
    panels_.aufbauen({this, rahmen(Rahmen::Klasse), rahmen(Rahmen::Pin), rahmen(Rahmen::Info),
                      rahmen(Rahmen::Ende), cmdLehrkraft_, cmdInfo_, imgEnde_, cmdAllesZurueck_,
                      lblKlasse_, lblName_, [this] { zurueck(); }});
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
    rahmen_[static_cast<std::size_t>(r)] = frame;
    return frame;
}

void TitlePageWindow::buildGroupChoice(QWidget *frame)
{
    frame->setObjectName(QStringLiteral("frmKlasse"));
    frame->setMouseTracking(true);
    frame->installEventFilter(this);
    weissesFeld_ = new QWidget(frame);
    weissesFeld_->setGeometry(84, 35, 330, 267);
    fill(weissesFeld_, Qt::white);
    weissesFeld_->setMouseTracking(true);
    weissesFeld_->installEventFilter(this);

    gruppenZeilen_.build(frame, {QPoint(91, 42), QSize(288, 29), 28, 18}, this);

    scrGruppe_ = new QScrollBar(Qt::Vertical, frame);
    scrGruppe_->setObjectName(QStringLiteral("ScrGruppe"));
    scrGruppe_->setGeometry(386, 42, 22, 253);
    scrGruppe_->setRange(0, 0);
    scrGruppe_->setSingleStep(1);
    scrGruppe_->setPageStep(1);
    scrGruppe_->setCursor(Qt::PointingHandCursor);
    // The rows follow the thumb when it is released, not while it is dragged.
    scrGruppe_->setTracking(false);
    connect(scrGruppe_, &QScrollBar::valueChanged, this, &TitlePageWindow::gruppenzeilenFuellen);
}

void TitlePageWindow::buildNameChoice(QWidget *frame)
{
    frame->setObjectName(QStringLiteral("frmNamen"));
    file1_ = new QListWidget(frame);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setGeometry(70, 35, 358, 245);
    file1_->setFont(courierNew(18, true));
    file1_->setFocusPolicy(Qt::NoFocus);
    QPalette palette = file1_->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    file1_->setPalette(palette);
    file1_->viewport()->setCursor(Qt::PointingHandCursor);
    file1_->viewport()->installEventFilter(this);

    txtKeineKonten_ = new QLabel(frame);
    txtKeineKonten_->setObjectName(QStringLiteral("txtKeineKonten"));
    txtKeineKonten_->setGeometry(70, 35, 358, 246);
    txtKeineKonten_->setWordWrap(true);
    txtKeineKonten_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    txtKeineKonten_->setFont(arial(8));
    fill(txtKeineKonten_, panelGrey);
    txtKeineKonten_->hide();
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
        cmdUebung_[static_cast<std::size_t>(i - 1)] = button;
    }
    cmdKonto_ = pictureButton(frame, QStringLiteral("cmdKonto"), art::knopfKonto,
                              QStringLiteral("Konto"), QPoint(216, 203));
    connect(cmdKonto_, &PictureButtonWidget::clicked, this, &TitlePageWindow::kontoGeklickt);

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
    lblName_ = barValue(form, QStringLiteral("LblName"), 532);
    lblKlasse_ = barValue(form, QStringLiteral("LblKlasse"), 553);
    lblUeb_ = barValue(form, QStringLiteral("LblÜb"), 574);

    cmdLehrkraft_ = pictureButton(form, QStringLiteral("cmdLehrkraft"), art::knopfLehrkraft,
                                  QStringLiteral("Einstellungsmodus"), QPoint(588, 532));
    cmdInfo_ = pictureButton(form, QStringLiteral("cmdInfo"), art::knopfInfo,
                             QStringLiteral("über Tippomatix..."), QPoint(658, 532));
    imgEnde_ = pictureButton(form, QStringLiteral("imgEnde"), art::knopfEnde,
                             QStringLiteral("Tippomatix beenden"), QPoint(728, 532));
}

void TitlePageWindow::formLoad()
{
    QWidget *window = form();
    zentrieren(*window);
}

void TitlePageWindow::formUnload()
{
    panels_.abbauen();
    rahmen_.fill(nullptr);
    gruppenZeilen_.drop();
    cmdUebung_.fill(nullptr);
    weissesFeld_ = nullptr;
    scrGruppe_ = nullptr;
    file1_ = nullptr;
    txtKeineKonten_ = nullptr;
    cmdKonto_ = cmdAllesZurueck_ = cmdLehrkraft_ = cmdInfo_ = imgEnde_ = nullptr;
    lblName_ = lblKlasse_ = lblUeb_ = nullptr;
}

void TitlePageWindow::gruppenLesenUndFuellen()
{
    gruppen_ = gruppenLesen(DataFolder::current());
    const QSignalBlocker blocker(scrGruppe_);
    scrGruppe_->setMaximum(gruppenScrollMaximum(int(gruppen_.size())));
    gruppenzeilenFuellen();
}

void TitlePageWindow::formActivate()
{
    SharedState &state = lauf();
    gruppenLesenUndFuellen();
    state.UebungsNummer = 0;
    state.UebungsTitel.clear();
    form()->repaint();
    zurueck();
    for (Rahmen r : {Rahmen::Pin, Rahmen::Info, Rahmen::Ende, Rahmen::Klasse, Rahmen::Namen})
        rahmen(r)->hide();

    if (state.GruppeGewaehlt == 0) {
        cmdAllesZurueck_->hide();
        rahmen(Rahmen::Klasse)->show();
        return;
    }

    // The exercise choice of the last child. Its group may have gone since.
    if (!vorhandenerGruppenordner(state.AktuelleGruppe)) {
        gruppeVerschwunden();
        return;
    }
    const Freigaben freigaben = freigabenLesen(state.AktuelleGruppe);
    // The pictures stay as they are: a window loaded anew shows every
    // exercise released, and a withheld one just does not react.
    for (int i = 1; i <= 5; ++i)
        cmdUebung(i)->setEnabled(freigaben[static_cast<std::size_t>(i - 1)]);
    rahmen(Rahmen::Sprache)->show();
    lblKlasse_->setText(state.AktuelleGruppe);
    lblName_->setText(kontoAnzeigename(state.AktuellesKonto));
    namenslisteSetzen(state.AktuelleGruppe);
    cmdAllesZurueck_->show();
}

void TitlePageWindow::gruppenzeilenFuellen()
{
    gruppenZeilen_.fill(gruppen_, scrGruppe_->value());
}

bool TitlePageWindow::namenslisteSetzen(const QString &gruppe)
{
    file1_->clear();
    const std::optional<QString> ordner = vorhandenerGruppenordner(gruppe);
    if (!ordner)
        return false;
    file1_->addItems(kontenLesen(*ordner));
    return true;
}

void TitlePageWindow::gruppeVerschwunden()
{
    lauf().GruppeGewaehlt = 0;
    gruppenLesenUndFuellen();
    zurueck();
    rahmen(Rahmen::Klasse)->show();
}

void TitlePageWindow::gruppeGedrueckt(int zeile)
{
    SharedState &state = lauf();
    klick();
    state.AktuelleGruppe = lblGruppe(zeile)->text() + QLatin1Char('/');
    lblKlasse_->setText(state.AktuelleGruppe);
    lblKlasse_->repaint();
    if (!namenslisteSetzen(state.AktuelleGruppe)) {
        gruppeVerschwunden();
        return;
    }
    txtKeineKonten_->setFont(arial(16));
    QPalette grey = txtKeineKonten_->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    txtKeineKonten_->setPalette(grey);
    txtKeineKonten_->clear();
    txtKeineKonten_->show();
    txtKeineKonten_->repaint();
    file1_->repaint();
    rahmen(Rahmen::Namen)->show();
    rahmen(Rahmen::Namen)->repaint();

    state.GruppeGewaehlt = 1;
    const Freigaben freigaben = freigabenLesen(state.AktuelleGruppe);
    for (const Uebung &uebung : uebungen()) {
        const bool frei = freigaben[static_cast<std::size_t>(uebung.nummer - 1)];
        PictureButtonWidget *button = cmdUebung(uebung.nummer);
        button->setPicture(frei ? uebung.bild : art::knopfGesperrt);
        button->setEnabled(frei);
    }

    rahmen(Rahmen::Pin)->hide();
    rahmen(Rahmen::Klasse)->hide();
    rahmen(Rahmen::Namen)->show();
    cmdAllesZurueck_->show();
    if (file1_->count() == 0) {
        txtKeineKonten_->setFont(arial(8));
        QPalette black = txtKeineKonten_->palette();
        black.setColor(QPalette::WindowText, Qt::black);
        txtKeineKonten_->setPalette(black);
        txtKeineKonten_->setText(keineKontenText(state.AktuelleGruppe));
    } else {
        txtKeineKonten_->hide();
    }
}

void TitlePageWindow::nameGedrueckt(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (QListWidgetItem *item = file1_->itemAt(event->position().toPoint()))
            file1_->setCurrentItem(item);
    }
    const QList<QListWidgetItem *> gewaehlt = file1_->selectedItems();
    const QString s = gewaehlt.isEmpty() ? QString() : gewaehlt.front()->text();
    if (s.isEmpty())
        return;
    klick();
    lblName_->setText(kontoAnzeigename(s));
    lblName_->repaint();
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
    cmdAllesZurueck_->show();
    state.UebungsNummer = i;
    state.AktuellesKonto = lblName_->text() + QStringLiteral("._");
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
    lauf().AktuellesKonto = lblName_->text() + QStringLiteral("._");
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
    fill(lblUeb_, Qt::white);
    lblUeb_->clear();
    rahmen(Rahmen::Klasse)->show();
    rahmen(Rahmen::Klasse)->repaint();
    rahmen(Rahmen::Pin)->hide();
    cmdAllesZurueck_->hide();
    lblKlasse_->clear();
    lblName_->clear();
    file1_->clearSelection();
    rahmen(Rahmen::Namen)->hide();
    rahmen(Rahmen::Sprache)->hide();
}

bool TitlePageWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (isLoaded()) {
        const QEvent::Type type = event->type();
        if (const int i = gruppenZeilen_.indexOf(watched); i >= 0) {
            if (type == QEvent::MouseMove) {
                gruppenZeilen_.highlight(i);
                return true;
            }
            if (type == QEvent::MouseButtonPress) {
                gruppeGedrueckt(i);
                return true;
            }
            return false;
        }
        if (type == QEvent::MouseMove &&
            (watched == form() || watched == rahmen(Rahmen::Klasse) || watched == weissesFeld_)) {
            gruppenZeilen_.highlight(-1);
        }
        if (type == QEvent::MouseButtonPress && watched == file1_->viewport()) {
            nameGedrueckt(static_cast<QMouseEvent *>(event));
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

} // namespace tpx
