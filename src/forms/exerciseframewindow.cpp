/*
 * Builds the frame that the exercise windows share. It is a frameless window with a background
 * picture, a bar with the account's name, the group and the exercise title, and help, end and an
 * optional third picture button. createForm builds the frame first and then the exercise's own
 * controls through buildControls. formLoad centres the window, fills in the name and group from
 * the shared state, then calls eigeneEinrichtung. The buttons play the button sound before they
 * act, and subclasses fill in the three empty hooks.
 */
#include "forms/exerciseframewindow.h"

#include "forms/artwork.h"
#include "forms/centring.h"
#include "forms/exercises.h"
#include "forms/fonts.h"
#include "forms/picturebuttonwidget.h"
#include "forms/programtitle.h"
#include "forms/sounds.h"
#include "forms/windowregistry.h"
#include "forms/windowswitch.h"
#include "platform/klangspielen.h"
#include "records/sharedstate.h"

#include <QLabel>
#include <QWidget>
#include <QtMath>

namespace tpx {

namespace {

// A caption at the bar's left edge, sized to fit its text.
QLabel *barCaption(QWidget *form, const QString &text, int top)
{
    auto *label = new QLabel(text, form);
    label->setFont(courierNew(9.75));
    label->move(7, top);
    label->adjustSize();
    return label;
}

// A field of fixed size to the right of the captions; its palette colour shows only because
// auto-fill is switched on.
QLabel *barValue(QWidget *form, const QString &objectName, int top, const QColor &background)
{
    auto *label = new QLabel(form);
    label->setObjectName(objectName);
    label->setFont(courierNew(9.75));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(63, top, 176, 15);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

QString kontoAnzeigename(const QString &kontoDatei)
{
    // An account file name is never shorter than its "._"; should one be,
    // the label stays empty rather than showing the file name.
    if (kontoDatei.size() < 2)
        return {};
    // Drops the last two characters, so "k7._" shows as "k7".
    return kontoDatei.left(kontoDatei.size() - 2);
}

// An empty background falls back to the default exercise picture.
Uebungsrahmen::Uebungsrahmen(QString name, QString uebungsTitel, DritterKnopf dritterKnopf,
                             QString hintergrund)
    : FormWindow(std::move(name)), uebungsTitel_(std::move(uebungsTitel)),
      dritterKnopf_(dritterKnopf),
      hintergrund_(hintergrund.isEmpty() ? art::uebungHintergrund : std::move(hintergrund))
{
}

// Holds the frame's own controls while the window is built; each accessor below returns nullptr
// while frame_ holds none.
struct Uebungsrahmen::Frame {
    Frame(QWidget &form, Uebungsrahmen &window);

    QLabel *lblName = nullptr;
    QLabel *lblKlasse = nullptr;
    QLabel *lblUeb = nullptr;
    PictureButtonWidget *imgNeu = nullptr; // none in a window without a third button
    PictureButtonWidget *imgHilfe = nullptr;
    PictureButtonWidget *imgEnde = nullptr;
};

Uebungsrahmen::Frame::Frame(QWidget &form, Uebungsrahmen &window)
{
    barCaption(&form, QStringLiteral("Name:"), 532);
    barCaption(&form, QStringLiteral("Klasse:"), 553);
    barCaption(&form, QStringLiteral("Übung:"), 574);
    lblName = barValue(&form, QStringLiteral("LblName"), 532, Qt::white);
    lblKlasse = barValue(&form, QStringLiteral("LblKlasse"), 553, Qt::white);
    // The title is set once, at build time; the name and group follow in formLoad.
    lblUeb = barValue(&form, QStringLiteral("LblÜb"), 574, QColor(204, 102, 102));
    lblUeb->setText(window.uebungsTitel_);

    // NeustartDruck reacts on press and NeustartKlick on click. Keiner leaves imgNeu null and the
    // place at x 588 empty.
    switch (window.dritterKnopf_) {
    case DritterKnopf::Keiner:
        break;
    case DritterKnopf::ZurueckZumKurs:
        imgNeu = new PictureButtonWidget(art::knopfZurueck, {}, &form);
        QObject::connect(imgNeu, &PictureButtonWidget::clicked, &window,
                         &Uebungsrahmen::zurueckZumKurs);
        break;
    case DritterKnopf::NeustartKlick:
        imgNeu = new PictureButtonWidget(art::knopfNeustart, {}, &form);
        QObject::connect(imgNeu, &PictureButtonWidget::clicked, &window,
                         &Uebungsrahmen::neustartAmPlatz);
        break;
    case DritterKnopf::NeustartDruck:
        imgNeu = new PictureButtonWidget(art::knopfNeustart, {}, &form);
        QObject::connect(imgNeu, &PictureButtonWidget::pressed, &window,
                         &Uebungsrahmen::neustartAmPlatz);
        break;
    }
    if (imgNeu) {
        imgNeu->setObjectName(QStringLiteral("imgNeu"));
        imgNeu->setGeometry(588, 532, 60, 60);
    }
    imgHilfe = new PictureButtonWidget(art::knopfHilfe, {}, &form);
    imgHilfe->setObjectName(QStringLiteral("imgHilfe"));
    imgHilfe->setGeometry(658, 532, 60, 60);
    QObject::connect(imgHilfe, &PictureButtonWidget::clicked, &window,
                     &Uebungsrahmen::hilfeGeklickt);
    imgEnde = new PictureButtonWidget(art::knopfEnde, {}, &form);
    imgEnde->setObjectName(QStringLiteral("imgEnde"));
    imgEnde->setGeometry(728, 532, 60, 60);
    QObject::connect(imgEnde, &PictureButtonWidget::clicked, &window, &Uebungsrahmen::endeGeklickt);
}

Uebungsrahmen::~Uebungsrahmen() = default;

QLabel *Uebungsrahmen::lblName() const
{
    return frame_ ? frame_->lblName : nullptr;
}
QLabel *Uebungsrahmen::lblKlasse() const
{
    return frame_ ? frame_->lblKlasse : nullptr;
}
QLabel *Uebungsrahmen::lblUeb() const
{
    return frame_ ? frame_->lblUeb : nullptr;
}
PictureButtonWidget *Uebungsrahmen::imgNeu() const
{
    return frame_ ? frame_->imgNeu : nullptr;
}
PictureButtonWidget *Uebungsrahmen::imgHilfe() const
{
    return frame_ ? frame_->imgHilfe : nullptr;
}
PictureButtonWidget *Uebungsrahmen::imgEnde() const
{
    return frame_ ? frame_->imgEnde : nullptr;
}

// Empty hooks, so a window that adds nothing of its own need not override them.
void Uebungsrahmen::buildControls(QWidget &) {}
void Uebungsrahmen::eigeneEinrichtung() {}
void Uebungsrahmen::startaufstellung() {}

QWidget *Uebungsrahmen::createForm()
{
    auto *form = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    form->setObjectName(name());
    form->setWindowTitle(kProgramTitle);
    form->setFixedSize(Breite, Hoehe);
    QPalette palette = form->palette();
    palette.setBrush(QPalette::Window, QPixmap(hintergrund_));
    palette.setColor(QPalette::WindowText, Qt::black);
    form->setPalette(palette);
    form->setAutoFillBackground(true);

    // The frame comes first, so the exercise's controls are created after it and lie above the
    // frame's controls wherever the two overlap.
    frame_.build(*form, *this);
    buildControls(*form);
    return form;
}

void Uebungsrahmen::formLoad()
{
    // The form exists by now; the name is taken from the account file held in the shared state.
    zentrieren(*form());
    const SharedState &state = lauf();
    frame_->lblName->setText(kontoAnzeigename(state.AktuellesKonto));
    frame_->lblKlasse->setText(state.AktuelleGruppe);
    eigeneEinrichtung();
}

void Uebungsrahmen::formUnload()
{
    // After this drop the accessors return nullptr until createForm builds the frame again.
    frame_.drop();
}

// A close by the window system takes the same way as the end button, to Lern1.
void Uebungsrahmen::formClose()
{
    endeGeklickt();
}

void Uebungsrahmen::neustartAmPlatz()
{
    // Plays the sound, then hands over to the exercise's own restart hook.
    KlangSpielen(sounds::Knopf);
    startaufstellung();
}

void Uebungsrahmen::endeGeklickt()
{
    KlangSpielen(sounds::Knopf);
    // Nothing is saved here: the exercises write what they store at the moment it arises.
    Fensterwechsel(*this, QStringLiteral("Lern1"), alsoUnloadOnEnd_);
}

void Uebungsrahmen::hilfeGeklickt()
{
    KlangSpielen(sounds::Knopf);
    // The help shows only when the registry knows a window of that name.
    if (FormWindow *hilfe = windows().window(QStringLiteral("Hilfe")))
        hilfe->show();
}

void Uebungsrahmen::zurueckZumKurs()
{
    KlangSpielen(sounds::Knopf);
    // The level stays as the account file holds it; the pass is dropped.
    Fensterwechsel(*this, kurs().fenster);
}

} // namespace tpx
