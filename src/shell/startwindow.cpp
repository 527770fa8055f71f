#include "shell/startwindow.h"

#include "forms/artwork.h"
#include "forms/centring.h"
#include "forms/coverwindow.h"
#include "forms/exerciseframewindow.h"
#include "forms/fonts.h"
#include "forms/messagedialog.h"
#include "forms/programend.h"
#include "forms/windowregistry.h"
#include "records/sharedstate.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace tpx {

namespace {

QLabel *waitLine(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    QFont font = pixelFont(QStringLiteral("DejaVu Sans"), 16, true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

StartWindow::StartWindow(const QString &lockPath)
    : FormWindow(QStringLiteral("frmStart")), einzigeKopie_(lockPath)
{
}

QWidget *StartWindow::createForm()
{
    auto *form = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    form->setObjectName(QStringLiteral("frmStart"));
    form->setWindowTitle(QStringLiteral("Tippomatix starten..."));
    form->setFixedSize(480, 310);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, Qt::black);
    form->setPalette(palette);
    form->setAutoFillBackground(true);

    auto *shape1 = new QWidget(form);
    shape1->setGeometry(2, 2, 477, 89);
    QPalette white = shape1->palette();
    white.setColor(QPalette::Window, Qt::white);
    shape1->setPalette(white);
    shape1->setAutoFillBackground(true);

    auto *image1 = new QLabel(form);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(42, 21, 400, 63);
    image1->setPixmap(QPixmap(art::logo));

    auto *frame1 = new QWidget(form);
    frame1->setGeometry(2, 90, 476, 218);
    QPalette face = frame1->palette();
    face.setColor(QPalette::Window, QColor(240, 240, 240));
    frame1->setPalette(face);
    frame1->setAutoFillBackground(true);
    waitLine(frame1, QStringLiteral("Das Programm wird geladen."), QRect(40, 77, 396, 36))
        ->setObjectName(QStringLiteral("Label7"));
    waitLine(frame1, QStringLiteral("Bitte warten."), QRect(89, 111, 295, 29))
        ->setObjectName(QStringLiteral("Label8"));
    return form;
}

void StartWindow::formLoad()
{
    QWidget *window = form();
    zentrieren(*window);
}

void StartWindow::formActivate()
{
    if (geplant_)
        return;
    geplant_ = true;
    // Should the window system never paint the window, the checks still run.
    QTimer::singleShot(1000, this, &StartWindow::starten);
    // Until the window system has the window on the screen, this thread only
    // waits: it builds the windows that follow meanwhile. Once the window is
    // painted, the checks go first, and the building runs beside them.
    QTimer::singleShot(0, this, [this] { gemalt_ ? starten() : vorbauen(); });
}

bool StartWindow::formEvent(QEvent *event)
{
    // The checks may take a while on a network share: the page that asks the
    // user to wait is on the screen first, so they start after its first paint.
    if (event->type() == QEvent::Paint && !gemalt_) {
        gemalt_ = true;
        QTimer::singleShot(0, this, &StartWindow::starten);
    }
    return false;
}

void StartWindow::pruefungEinsetzen(Ordnerpruefung::Pruefung pruefung,
                                    std::chrono::milliseconds frist)
{
    pruefung_ = std::move(pruefung);
    frist_ = frist;
}

void StartWindow::starten()
{
    if (!isLoaded() || gestartet_)
        return;
    gestartet_ = true;

    ergebnis_ = startVorbereiten(einzigeKopie_);
    if (ergebnis_.ausgang != Startausgang::Weiter) {
        abschliessen();
        return;
    }
    // A share whose server does not answer may hold a file call for minutes:
    // the checks run beside the window, which stays drawn and asks after
    // the bound whether to try again. Their answer comes as a queued call.
    laufend_.emplace(pruefung_, lauf().Datenablage, this, [this] { warten(); });
    schritteBeiFrist_ = 0;
    if (!fristUhr_) {
        fristUhr_ = new QTimer(form());
        fristUhr_->setSingleShot(true);
        connect(fristUhr_, &QTimer::timeout, this, &StartWindow::fristAbgelaufen);
    }
    fristUhr_->start(frist_);
    // Meanwhile this thread is free: the windows that follow are built now,
    // so that only their showing is left when the answer comes.
    vorbauen();
}

void StartWindow::vorbauen()
{
    if (!isLoaded())
        return;
    WindowRegistry &registry = windows();
    registry.cover().load();
    if (FormWindow *titelseite = registry.window(QStringLiteral("Lern1")))
        titelseite->load();
}

void StartWindow::vorgebautesAbbauen()
{
    WindowRegistry &registry = windows();
    if (FormWindow *titelseite = registry.window(QStringLiteral("Lern1"));
        titelseite && titelseite->form() && !titelseite->form()->isVisible())
        titelseite->unload();
    if (QWidget *deckblatt = registry.cover().form(); deckblatt && !deckblatt->isVisible())
        registry.cover().unload();
}

void StartWindow::warten()
{
    if (!laufend_)
        return;
    std::optional<Startergebnis> antwort = laufend_->antwort();
    if (!antwort)
        return;
    ende(std::move(antwort));
}

void StartWindow::fristAbgelaufen()
{
    if (!laufend_)
        return;
    // A server that answers, however slowly, is waited for: only a bound
    // that passed without any answer ends the wait.
    if (!laufend_->antwort() && laufend_->schritte() != schritteBeiFrist_) {
        schritteBeiFrist_ = laufend_->schritte();
        fristUhr_->start(frist_);
        return;
    }
    ende(laufend_->antwort());
}

void StartWindow::ende(std::optional<Startergebnis> antwort)
{
    if (fristUhr_)
        fristUhr_->stop();
    // A later answer goes nowhere: the checks of a retry start afresh.
    laufend_.reset();
    ergebnis_ = antwort ? std::move(*antwort)
                        : Startergebnis{Startausgang::NichtErreichbar, nichtErreichbarTitel(),
                                        nichtErreichbarText(lauf().Datenablage)};
    abschliessen();
}

void StartWindow::abschliessen()
{
    WindowRegistry &registry = windows();
    switch (ergebnis_.ausgang) {
    case Startausgang::ZweiteKopie:
        vorgebautesAbbauen();
        meldungZeigen(form(), Meldungssymbol::Keines, QString(), ergebnis_.text);
        programmBeenden();
        return;
    case Startausgang::NichtErreichbar:
        // Asked before the data folder dialog could invite whoever sits
        // there to point the program at another folder.
        if (frageZeigen(form(), Meldungssymbol::Kritisch, ergebnis_.titel, ergebnis_.text,
                        nichtErreichbarWiederholen(), nichtErreichbarBeenden())) {
            gestartet_ = false;
            QTimer::singleShot(0, this, &StartWindow::starten);
        } else {
            vorgebautesAbbauen();
            programmBeenden();
        }
        return;
    case Startausgang::SchreibprobeFehler:
    case Startausgang::GruppenGesperrt:
    case Startausgang::EinstellungenAbgelehnt:
        vorgebautesAbbauen();
        meldungZeigen(form(), Meldungssymbol::Kritisch, ergebnis_.titel, ergebnis_.text);
        programmBeenden();
        return;
    case Startausgang::OrdnerUngueltig: {
        vorgebautesAbbauen();
        meldungZeigen(form(), Meldungssymbol::Kritisch, ergebnis_.titel, ergebnis_.text);
        FormWindow *dialog = registry.window(QStringLiteral("frmPfad"));
        unload();
        registry.cover().unload();
        // Until the program has its data folder dialog, the message is all
        // it can offer.
        if (dialog)
            dialog->show();
        else
            programmBeenden();
        return;
    }
    case Startausgang::Weiter:
        break;
    }
    unload();
    if (FormWindow *titelseite = registry.window(QStringLiteral("Lern1")))
        registry.cover().showBehind(*titelseite);
    else
        registry.cover().show();
}

} // namespace tpx
