#include "forms/exerciseframewindow.h"

#include "forms/artwork.h"
#include "forms/centring.h"
#include "forms/exercises.h"
#include "forms/fonts.h"
#include "forms/picturebuttonwidget.h"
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

QLabel *barCaption(QWidget *form, const QString &text, int top)
{
    auto *label = new QLabel(text, form);
    label->setFont(courierNew(9.75));
    label->move(7, top);
    label->adjustSize();
    return label;
}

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
    return kontoDatei.left(kontoDatei.size() - 2);
}

Uebungsrahmen::Uebungsrahmen(QString name, QString uebungsTitel, DritterKnopf dritterKnopf,
                             QString hintergrund)
    : FormWindow(std::move(name)), uebungsTitel_(std::move(uebungsTitel)),
      dritterKnopf_(dritterKnopf),
      hintergrund_(hintergrund.isEmpty() ? art::uebungHintergrund : std::move(hintergrund))
{
}

void Uebungsrahmen::buildControls(QWidget &) {}
void Uebungsrahmen::eigeneEinrichtung() {}
void Uebungsrahmen::startaufstellung() {}

QWidget *Uebungsrahmen::createForm()
{
    auto *form = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    form->setObjectName(name());
    form->setWindowTitle(QStringLiteral("Tippomatix"));
    form->setFixedSize(Breite, Hoehe);
    QPalette palette = form->palette();
    palette.setBrush(QPalette::Window, QPixmap(hintergrund_));
    palette.setColor(QPalette::WindowText, Qt::black);
    form->setPalette(palette);
    form->setAutoFillBackground(true);

    barCaption(form, QStringLiteral("Name:"), 532);
    barCaption(form, QStringLiteral("Klasse:"), 553);
    barCaption(form, QStringLiteral("Übung:"), 574);
    lblName_ = barValue(form, QStringLiteral("LblName"), 532, Qt::white);
    lblKlasse_ = barValue(form, QStringLiteral("LblKlasse"), 553, Qt::white);
    lblUeb_ = barValue(form, QStringLiteral("LblÜb"), 574, QColor(204, 102, 102));
    lblUeb_->setText(uebungsTitel_);

    switch (dritterKnopf_) {
    case DritterKnopf::Keiner:
        break;
    case DritterKnopf::ZurueckZumKurs:
        imgNeu_ = new PictureButtonWidget(art::knopfZurueck, {}, form);
        connect(imgNeu_, &PictureButtonWidget::clicked, this, &Uebungsrahmen::zurueckZumKurs);
        break;
    case DritterKnopf::NeustartKlick:
        imgNeu_ = new PictureButtonWidget(art::knopfNeustart, {}, form);
        connect(imgNeu_, &PictureButtonWidget::clicked, this, &Uebungsrahmen::neustartAmPlatz);
        break;
    case DritterKnopf::NeustartDruck:
        imgNeu_ = new PictureButtonWidget(art::knopfNeustart, {}, form);
        connect(imgNeu_, &PictureButtonWidget::pressed, this, &Uebungsrahmen::neustartAmPlatz);
        break;
    }
    if (imgNeu_) {
        imgNeu_->setObjectName(QStringLiteral("imgNeu"));
        imgNeu_->setGeometry(588, 532, 60, 60);
    }
    imgHilfe_ = new PictureButtonWidget(art::knopfHilfe, {}, form);
    imgHilfe_->setObjectName(QStringLiteral("imgHilfe"));
    imgHilfe_->setGeometry(658, 532, 60, 60);
    connect(imgHilfe_, &PictureButtonWidget::clicked, this, &Uebungsrahmen::hilfeGeklickt);
    imgEnde_ = new PictureButtonWidget(art::knopfEnde, {}, form);
    imgEnde_->setObjectName(QStringLiteral("imgEnde"));
    imgEnde_->setGeometry(728, 532, 60, 60);
    connect(imgEnde_, &PictureButtonWidget::clicked, this, &Uebungsrahmen::endeGeklickt);

    buildControls(*form);
    return form;
}

void Uebungsrahmen::formLoad()
{
    zentrieren(*form());
    const SharedState &state = lauf();
    lblName_->setText(kontoAnzeigename(state.AktuellesKonto));
    lblKlasse_->setText(state.AktuelleGruppe);
    eigeneEinrichtung();
}

void Uebungsrahmen::formUnload()
{
    lblName_ = nullptr;
    lblKlasse_ = nullptr;
    lblUeb_ = nullptr;
    imgNeu_ = nullptr;
    imgHilfe_ = nullptr;
    imgEnde_ = nullptr;
}

void Uebungsrahmen::neustartAmPlatz()
{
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
