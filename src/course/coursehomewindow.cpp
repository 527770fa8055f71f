#include "course/coursehomewindow.h"

#include "forms/exercises.h"

#include "course/lessonarchivewindow.h"
#include "course/lessonpicturewidget.h"
#include "course/levelrecords.h"
#include "platform/klangspielen.h"
#include "forms/fonts.h"
#include "records/sharedstate.h"
#include "forms/windowregistry.h"
#include "forms/windowswitch.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tpx {
namespace {

const QString knopf = QStringLiteral("knopf.wav");

QLabel *wertLabel(QWidget &form, const char *name, const QRect &geometry, const QFont &font,
                  const QString &text = {})
{
    auto *label = new QLabel(text, &form);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QFont unterstrichen(double points)
{
    QFont font = courierNew(points, true);
    font.setUnderline(true);
    return font;
}

QFrame *kasten(QWidget &form, const QRect &geometry)
{
    auto *frame = new QFrame(&form);
    frame->setGeometry(geometry);
    frame->setStyleSheet(
        QStringLiteral("QFrame { background: white; border: 2px solid rgb(192, 192, 192); }"));
    return frame;
}

} // namespace

CourseHomeWindow::CourseHomeWindow()
    : Uebungsrahmen(Name, kurs().titel, DritterKnopf::Keiner)
{
}

QString CourseHomeWindow::stufenfensterFuer(const QString &lektionArt)
{
    return lektionArt == QStringView(LektionArtEinzeiler) ? Einzeilerfenster : Fliesstextfenster;
}

void CourseHomeWindow::buildControls(QWidget &form)
{
    form.setWindowTitle(QStringLiteral("Tippomatix"));
    // The boxes first: they lie behind the lines they frame.
    kasten(form, QRect(126, 63, 540, 183));
    stufenKasten_ = kasten(form, QRect(126, 259, 540, 57));
    hinweisKasten_ = kasten(form, QRect(126, 329, 540, 57));

    wertLabel(form, "Label1", QRect(7, 14, 785, 36), courierNew(21.75, true),
              QStringLiteral("Dein Lernstand im Tippomatix-Kurs"));
    lblLektion_ = wertLabel(form, "LblLektion", QRect(140, 63, 512, 22), unterstrichen(12));
    lblNameLektion_ = wertLabel(form, "lblNameLektion", QRect(140, 84, 512, 36), courierNew(12));

    imgAbbildung_ = new LessonPictureWidget(&form);
    imgAbbildung_->setObjectName(QStringLiteral("imgAbbildung"));
    imgAbbildung_->setGeometry(308, 126, 186, 95);
    imgAbbildung_->setCursor(Qt::PointingHandCursor);
    connect(imgAbbildung_, &LessonPictureWidget::clicked, this,
            &CourseHomeWindow::abbildungGeklickt);

    lblEnlarge_ = wertLabel(form, "lblEnlarge", QRect(147, 224, 512, 22), courierNew(8.25),
                            QStringLiteral("Zum Vergrößern klicken!"));
    QPalette grau = lblEnlarge_->palette();
    grau.setColor(QPalette::WindowText, QColor(192, 192, 192));
    lblEnlarge_->setPalette(grau);

    lblStufe_ = wertLabel(form, "lblStufe", QRect(140, 259, 512, 22), unterstrichen(12));
    lblNameStufe_ = wertLabel(form, "lblNameStufe", QRect(140, 280, 512, 36), courierNew(12));
    lblHinweis_ = wertLabel(form, "lblHinweis", QRect(140, 329, 512, 22), unterstrichen(12),
                            QStringLiteral("Aktueller Lern-Hinweis:"));
    lblHinweisName_ = wertLabel(form, "lblHinweisName", QRect(140, 350, 512, 36), courierNew(12));

    cmdNeuesSpiel_ = new QPushButton(QStringLiteral("START"), &form);
    cmdNeuesSpiel_->setObjectName(QStringLiteral("cmdNeuesSpiel"));
    cmdNeuesSpiel_->setGeometry(126, 420, 540, 85);
    cmdNeuesSpiel_->setFont(courierNew(36, true));
    cmdNeuesSpiel_->setCursor(Qt::PointingHandCursor);
    // The window takes Space itself; the button must not take it as well.
    cmdNeuesSpiel_->setFocusPolicy(Qt::NoFocus);
    cmdNeuesSpiel_->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(236, 207, 200); color: black;"
                       " border: 2px outset rgb(236, 207, 200); }"
                       "QPushButton:pressed { border-style: inset; }"
                       "QPushButton:disabled { color: rgb(160, 150, 148); }"));
    connect(cmdNeuesSpiel_, &QPushButton::clicked, this, &CourseHomeWindow::neuesSpiel);
}

void CourseHomeWindow::eigeneEinrichtung()
{
    startaufstellung();
}

void CourseHomeWindow::startaufstellung()
{
    const Kursstand stand = kursstandImLauf();
    lektion_ = stand.lektion();
    lektionArt_ = stand.lektionsdaten ? stand.lektionsdaten->LektionArt : QString();
    startBereit_ = stand.spielbar();
    if (stand.kursBeendet())
        zeigeKursBeendet();
    else
        zeigeStand(stand);
}

void CourseHomeWindow::zeigeStand(const Kursstand &stand)
{
    lblLektion_->setText(QStringLiteral("Lektion %1").arg(lektion_));
    imgAbbildung_->zeigeLektion(lauf().Datenablage, lektion_);
    if (stand.lektionsdaten) {
        const Lektionsstufe &daten = *stand.lektionsdaten;
        lblNameLektion_->setText(daten.LektionTitel);
        lblStufe_->setText(
            QStringLiteral("Stufe %1 von %2").arg(stand.stufe()).arg(daten.StufenAnzahl));
        lblNameStufe_->setText(daten.StufeTitel);
        lblHinweisName_->setText(daten.StufeHinweis);
    } else if (stand.lektionskopf) {
        // The title and the level count come before the block in the file,
        // so they show even when the level's block is missing.
        lblNameLektion_->setText(stand.lektionskopf->LektionTitel);
        lblStufe_->setText(QStringLiteral("Stufe %1 von %2")
                               .arg(stand.stufe())
                               .arg(stand.lektionskopf->StufenAnzahl));
        lblNameStufe_->clear();
        lblHinweisName_->setText(stand.fehler);
    } else {
        lblNameLektion_->clear();
        lblStufe_->setText(QStringLiteral("Stufe %1").arg(stand.stufe()));
        lblNameStufe_->clear();
        lblHinweisName_->setText(stand.fehler);
    }
    cmdNeuesSpiel_->setEnabled(startBereit_);
}

void CourseHomeWindow::zeigeKursBeendet()
{
    lblLektion_->clear();
    lblNameLektion_->setText(Glueckwunsch);
    // The finished keyboard: the picture of the last lesson, and the archive
    // with all lessons behind it.
    imgAbbildung_->zeigeLektion(lauf().Datenablage, KursLektionen);
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblStufe_, lblNameStufe_, lblHinweis_, lblHinweisName_,
                                          stufenKasten_, hinweisKasten_, cmdNeuesSpiel_})
        w->hide();
}

void CourseHomeWindow::formUnload()
{
    lblLektion_ = nullptr;
    lblNameLektion_ = nullptr;
    imgAbbildung_ = nullptr;
    lblEnlarge_ = nullptr;
    lblStufe_ = nullptr;
    lblNameStufe_ = nullptr;
    lblHinweis_ = nullptr;
    lblHinweisName_ = nullptr;
    cmdNeuesSpiel_ = nullptr;
    stufenKasten_ = nullptr;
    hinweisKasten_ = nullptr;
    Uebungsrahmen::formUnload();
}

bool CourseHomeWindow::formEvent(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return Uebungsrahmen::formEvent(event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->text() == QLatin1String(" ")) {
        // START and Space share one path, the click sound included; where START
        // is not offered (course finished, lesson data missing) Space does nothing.
        neuesSpiel();
    }
    // Every other key is ignored here.
    return true;
}

void CourseHomeWindow::neuesSpiel()
{
    if (!startBereit_)
        return;
    KlangSpielen(knopf);
    // A level window that this program does not have yet leaves the home as
    // it is: the switch by name changes nothing then.
    Fensterwechsel(*this, stufenfensterFuer(lektionArt_));
}

void CourseHomeWindow::abbildungGeklickt()
{
    if (auto *archiv = windows().window<LessonArchiveWindow>(LessonArchiveWindow::Name))
        archiv->oeffnenAusKurs(lektion_);
}

} // namespace tpx
