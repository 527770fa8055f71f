#include "settings/owntextswindow.h"

#include "forms/fonts.h"
#include "forms/messagedialog.h"
#include "forms/programtitle.h"
#include "records/backgroundwriter.h"
#include "records/datafolder.h"
#include "records/sharedstate.h"
#include "settings/settingswindows.h"
#include "settings/texteditor.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace tpx {

namespace {

QFrame *rahmen(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    // The new-text panel covers the buttons under it.
    frame->setAutoFillBackground(true);
    frame->hide();
    return frame;
}

QPushButton *knopf(QWidget *parent, const QString &caption, const QString &name,
                   const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// What the line says while the page's file work waits for a data folder
// that does not answer.
QString ausfallText(TexteErgebnis::Art art)
{
    const QString wartet = QStringLiteral("Die Datenablage antwortet gerade nicht. ");
    switch (art) {
    case TexteErgebnis::Art::Gespeichert:
        return wartet + QStringLiteral("Der Text wird gespeichert, sobald sie antwortet.");
    case TexteErgebnis::Art::Angelegt:
        return wartet + QStringLiteral("Der neue Text wird angelegt, sobald sie antwortet.");
    case TexteErgebnis::Art::Geloescht:
        return wartet + QStringLiteral("Der Text wird gelöscht, sobald sie antwortet.");
    case TexteErgebnis::Art::Ausgewaehlt:
        return wartet + QStringLiteral("Der Text wird gezeigt, sobald sie antwortet.");
    case TexteErgebnis::Art::Geoeffnet:
        break;
    }
    return wartet + QStringLiteral("Die Texte werden gezeigt, sobald sie antwortet.");
}

} // namespace

OwnTextsWindow::OwnTextsWindow(const Clock &uhr)
    : SettingsChildWindow(einst::Texte), seite_(uhr, [this] {
          // On the writer's thread: only the news goes to the window's.
          QMetaObject::invokeMethod(
              this, [this] { ergebnisseNehmen(); }, Qt::QueuedConnection);
      })
{
}

QWidget *OwnTextsWindow::createForm()
{
    ui_.build();
    // Positions in twips / 15.
    QWidget *form = newForm(QStringLiteral("Eigene Texte"), 765, 334);

    ui_->fileText = new QListWidget(form);
    ui_->fileText->setObjectName(QStringLiteral("fileText"));
    ui_->fileText->setGeometry(7, 14, 155, 216);
    ui_->fileText->setFont(arial(8.25, true));
    ui_->fileText->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette dunkelrot = ui_->fileText->palette();
    dunkelrot.setColor(QPalette::Text, QColor(128, 0, 0));
    dunkelrot.setColor(QPalette::Base, Qt::white);
    ui_->fileText->setPalette(dunkelrot);

    ui_->cmdNeuerText = knopf(form, QStringLiteral("Neuer Text"), QStringLiteral("cmdNeuerText"),
                              QRect(7, 238, 78, 85));
    ui_->cmdTextLoeschen = knopf(form, QStringLiteral("Text löschen"),
                                 QStringLiteral("cmdTextLöschen"), QRect(84, 238, 78, 85));

    // The panel lies over the two buttons while it is shown.
    ui_->frmNeuerText = rahmen(form, QStringLiteral("frmNeuerText"), QRect(7, 231, 155, 92));
    auto *frage =
        new QLabel(QStringLiteral("Name für den neuen Text eingeben:"), ui_->frmNeuerText);
    frage->setGeometry(7, 7, 141, 29);
    frage->setAlignment(Qt::AlignCenter);
    frage->setWordWrap(true);
    ui_->txtNeuerText = new QLineEdit(ui_->frmNeuerText);
    ui_->txtNeuerText->setObjectName(QStringLiteral("txtNeuerText"));
    ui_->txtNeuerText->setGeometry(7, 42, 141, 22);
    ui_->txtNeuerText->setMaxLength(21);
    ui_->cmdAufgabeOk = knopf(ui_->frmNeuerText, QStringLiteral("Ok"),
                              QStringLiteral("cmdAufgabeOk"), QRect(7, 63, 141, 22));

    ui_->frmText = rahmen(form, QStringLiteral("frmText"), QRect(175, 14, 575, 309));
    ui_->text1 = new TextEditor(ui_->frmText);
    ui_->text1->setObjectName(QStringLiteral("Text1"));
    ui_->text1->setGeometry(21, 21, 533, 264);
    ui_->lblLaenge = new QLabel(ui_->frmText);
    ui_->lblLaenge->setObjectName(QStringLiteral("LblLänge"));
    ui_->lblLaenge->setGeometry(371, 4, 183, 15);
    ui_->lblLaenge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Where the editor frame's lower edge is, or, with no text shown, at the
    // top of the empty place beside the list (Timer1_Timer moves it).
    ui_->lblAusfall = new QLabel(form);
    ui_->lblAusfall->setObjectName(QStringLiteral("lblAusfall"));
    ui_->lblAusfall->setFont(arial(8.25, true));
    ui_->lblAusfall->setWordWrap(true);
    QPalette warnung = ui_->lblAusfall->palette();
    warnung.setColor(QPalette::WindowText, QColor(128, 0, 0));
    ui_->lblAusfall->setPalette(warnung);
    ui_->lblAusfall->hide();

    ui_->timer1 = formTimer(*form, 100, this, &OwnTextsWindow::Timer1_Timer);
    ui_->speicherTimer = formTimer(*form, kSpeicherPauseMs, this,
                                   &OwnTextsWindow::speicherTimerTimer, Qt::CoarseTimer, true);

    // The selection, not the current row: a list that takes the focus makes
    // its first row current without choosing it.
    connect(ui_->fileText, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> gewaehlt = ui_->fileText->selectedItems();
        if (!gewaehlt.isEmpty())
            fileTextClick(ui_->fileText->row(gewaehlt.front()));
    });
    connect(ui_->text1, &QPlainTextEdit::textChanged, this, &OwnTextsWindow::text1Change);
    connect(ui_->text1, &TextEditor::zuLang, this, [this] {
        meldungZeigen(this->form(), Meldungssymbol::Information, kProgramTitle,
                      textZuLangMeldung(ui_->text1->dateiGrenze()));
    });
    connect(ui_->text1, &TextEditor::zeichenWeggelassen, this, [this](const QString &fehlend) {
        meldungZeigen(this->form(), Meldungssymbol::Information, kProgramTitle,
                      zeichenWeggelassenMeldung(fehlend));
    });
    connect(ui_->cmdNeuerText, &QPushButton::clicked, this, &OwnTextsWindow::cmdNeuerTextClick);
    connect(ui_->cmdAufgabeOk, &QPushButton::clicked, this, &OwnTextsWindow::cmdAufgabeOkClick);
    connect(ui_->txtNeuerText, &QLineEdit::returnPressed, this, &OwnTextsWindow::cmdAufgabeOkClick);
    connect(ui_->cmdTextLoeschen, &QPushButton::clicked, this,
            &OwnTextsWindow::cmdTextLoeschenClick);
    ui_->timer1->start();
    return form;
}

void OwnTextsWindow::formActivate()
{
    angezeigt_.clear();
    ordnerFern_ = false;
    oeffnungNr_ = seite_.oeffnen(DataFolder::current(), lauf().AktuelleGruppe);
    auswahlNr_ = oeffnungNr_;
    // On a local disk the page is drawn whole; on a share it is drawn at
    // once and filled in as the reads come.
    (void)seite_.warten(BackgroundWriter::waitUpTo(kLesenWarten));
    ergebnisseNehmen();
}

void OwnTextsWindow::formDeactivate()
{
    unload();
}

void OwnTextsWindow::formUnload()
{
    // The page or the program is left: the last change is saved, whether
    // or not the share answers before the page has gone.
    if (const TextResult<void> gespeichert = ausstehendesSpeichern(); !gespeichert)
        fehlerZeigen(gespeichert.error(), gespeichert.message());
    ui_.drop();
    angezeigt_.clear();
    legtAn_ = false;
    nichtAngezeigtGesagt_.clear();
}

void OwnTextsWindow::listeFuellen(const QStringList &liste)
{
    const QSignalBlocker blocker(ui_->fileText);
    namenZeigen(*ui_->fileText, liste);
    ui_->fileText->setCurrentRow(-1);
    ui_->fileText->clearSelection();
    ui_->text1->setTextQuietly(QString());
    ui_->text1->setReadOnly(true);
    angezeigt_.clear();
    ungespeichert_ = false;
    ui_->speicherTimer->stop();
}

void OwnTextsWindow::eintragWaehlen(int zeile)
{
    // Through the list, so that the teacher's click and the program's choice
    // run the same handling.
    ui_->fileText->setCurrentRow(zeile);
}

void OwnTextsWindow::fileTextClick(int zeile)
{
    if (zeile < 0 || !isLoaded())
        return;
    const QString eintrag = ui_->fileText->item(zeile)->text();
    // The text that is left keeps its last change: its save is asked for
    // first, so the writer does it before it reads the next text.
    if (const TextResult<void> gespeichert = ausstehendesSpeichern(); !gespeichert) {
        // Only a text too large to save: the teacher stays with it, once
        // the list's own signal has returned.
        QTimer::singleShot(0, ui_->fileText,
                           [this, art = gespeichert.error(), meldung = gespeichert.message()] {
                               fehlerZeigen(art, meldung);
                           });
        return;
    }
    // Until its text comes, the editor holds none: nothing typed meanwhile
    // could go into the text just selected.
    angezeigt_.clear();
    ui_->text1->setReadOnly(true);
    auswahlNr_ = seite_.auswaehlen(eintrag);
    // On a local disk the text is there before the list is drawn again.
    (void)seite_.warten(BackgroundWriter::waitUpTo(kLesenWarten));
    ergebnisseNehmen(true);
}

void OwnTextsWindow::text1Change()
{
    if (angezeigt_.isEmpty())
        return;
    ungespeichert_ = true;
    ui_->speicherTimer->start();
}

TextResult<void> OwnTextsWindow::ausstehendesSpeichern()
{
    if (!ungespeichert_ || !ui_ || angezeigt_.isEmpty())
        return TextResult<void>::success();
    ungespeichert_ = false;
    ui_->speicherTimer->stop();
    const TextResult<std::uint64_t> gefragt = seite_.speichern(angezeigt_, ui_->text1->typedText());
    if (!gefragt) {
        // Still the teacher's change: a shorter text is saved after all.
        ungespeichert_ = true;
        return TextResult<void>::failure(gefragt.message(), gefragt.error());
    }
    // Not waited for: typing goes on while the share writes.
    (void)seite_.warten(BackgroundWriter::waitUpTo(std::chrono::milliseconds(0)));
    return TextResult<void>::success();
}

void OwnTextsWindow::speicherTimerTimer()
{
    if (const TextResult<void> gespeichert = ausstehendesSpeichern(); !gespeichert)
        fehlerZeigen(gespeichert.error(), gespeichert.message());
}

void OwnTextsWindow::cmdNeuerTextClick()
{
    ui_->frmNeuerText->show();
    ui_->frmNeuerText->raise();
    ui_->txtNeuerText->clear();
    ui_->txtNeuerText->setFocus();
}

void OwnTextsWindow::cmdAufgabeOkClick()
{
    const QString name = ui_->txtNeuerText->text();
    if (const TextResult<void> gespeichert = ausstehendesSpeichern(); !gespeichert) {
        ui_->frmNeuerText->hide();
        fehlerZeigen(gespeichert.error(), gespeichert.message());
        return;
    }
    if (name.isEmpty()) {
        ui_->frmNeuerText->hide();
        return;
    }
    // One new text at a time: a second Return before the first is made
    // would only be told that the name exists.
    if (legtAn_)
        return;
    legtAn_ = true;
    (void)seite_.neuerText(name);
    (void)seite_.warten(BackgroundWriter::waitUpTo(kLesenWarten));
    ergebnisseNehmen();
}

void OwnTextsWindow::cmdTextLoeschenClick()
{
    // A text that can't be deleted keeps its last change.
    if (const TextResult<void> gespeichert = ausstehendesSpeichern(); !gespeichert) {
        fehlerZeigen(gespeichert.error(), gespeichert.message());
        return;
    }
    (void)seite_.loeschen(angezeigt_);
    (void)seite_.warten(BackgroundWriter::waitUpTo(kLesenWarten));
    ergebnisseNehmen();
}

void OwnTextsWindow::ergebnisseNehmen()
{
    ergebnisseNehmen(false);
}

void OwnTextsWindow::ergebnisseNehmen(bool imListenSignal)
{
    using Art = TexteErgebnis::Art;
    // A box runs its own event loop, and whatever is taken may show one:
    // what comes meanwhile waits for its answer, and keeps its order.
    while (!meldungOffen()) {
        std::optional<TexteErgebnis> ergebnis = seite_.abholen();
        if (!ergebnis)
            return;
        // Inside the list's own signal only what leaves the list as it is
        // is taken; the rest once the signal has returned.
        if (imListenSignal && !(ergebnis->ok() && (ergebnis->art == Art::Ausgewaehlt ||
                                                   ergebnis->art == Art::Gespeichert))) {
            seite_.zuruecklegen(std::move(*ergebnis));
            QTimer::singleShot(0, this, [this] { ergebnisseNehmen(); });
            return;
        }
        ergebnisAnwenden(*ergebnis);
    }
    if (!nehmenGeplant_ && seite_.ergebnisBereit()) {
        nehmenGeplant_ = true;
        QTimer::singleShot(100, this, [this] {
            nehmenGeplant_ = false;
            ergebnisseNehmen();
        });
    }
}

void OwnTextsWindow::ergebnisAnwenden(const TexteErgebnis &ergebnis)
{
    using Art = TexteErgebnis::Art;
    // With the page gone (or opened anew since), or a newer selection on
    // its way, only a failure is still told: the list and the editor are
    // not its to change.
    const bool gilt = isLoaded() && ergebnis.nummer >= oeffnungNr_ &&
                      (ergebnis.art == Art::Gespeichert || ergebnis.art == Art::Angelegt ||
                       ergebnis.art == Art::Geloescht || ergebnis.nummer == auswahlNr_);
    if (!gilt) {
        if (!ergebnis.ok())
            fehlerZeigen(ergebnis.fehler, ergebnis.meldung);
        return;
    }
    ordnerFern_ =
        ergebnis.ordnerFehler != 0 && failureOf(ergebnis.ordnerFehler) == FileFailure::Unreachable;
    switch (ergebnis.art) {
    case Art::Geoeffnet:
        listeFuellen(ergebnis.liste);
        // A text the list leaves out would vanish without a word.
        if (const QString &hinweis = ergebnis.nichtAngezeigt;
            !hinweis.isEmpty() && hinweis != nichtAngezeigtGesagt_) {
            nichtAngezeigtGesagt_ = hinweis;
            hinweisZeigen(hinweis);
        }
        if (ergebnis.eintrag.isEmpty())
            return;
        [[fallthrough]];
    case Art::Ausgewaehlt:
        if (!ergebnis.ok()) {
            fehlerZeigen(ergebnis.fehler, ergebnis.meldung, ergebnis.liste);
            return;
        }
        textZeigen(ergebnis);
        return;
    case Art::Gespeichert:
        if (ergebnis.ok())
            return;
        // The editor's text has no file behind it that it was loaded from
        // any more; what was typed since the save was asked for is saved
        // too (a text that is gone is not made again).
        if (ergebnis.eintrag == angezeigt_) {
            if (ergebnis.fehler != TextFehler::Verschwunden)
                (void)ausstehendesSpeichern();
            fehlerZeigen(ergebnis.fehler, ergebnis.meldung, ergebnis.liste);
        } else {
            fehlerZeigen(ergebnis.fehler, ergebnis.meldung);
        }
        return;
    case Art::Angelegt:
        legtAn_ = false;
        if (!ergebnis.ok()) {
            if (ergebnis.fehler == TextFehler::NameAbgelehnt ||
                ergebnis.fehler == TextFehler::NameVorhanden) {
                // Nothing happened: the panel stays for another name.
                fehlerZeigen(ergebnis.fehler, ergebnis.meldung);
                if (isLoaded() && ui_->frmNeuerText->isVisible()) {
                    ui_->txtNeuerText->setFocus();
                    ui_->txtNeuerText->selectAll();
                }
                return;
            }
            ui_->frmNeuerText->hide();
            fehlerZeigen(ergebnis.fehler, ergebnis.meldung, ergebnis.liste);
            return;
        }
        ui_->frmNeuerText->hide();
        listeFuellen(ergebnis.liste);
        eintragWaehlen(int(ergebnis.liste.indexOf(ergebnis.eintrag)));
        return;
    case Art::Geloescht:
        if (!ergebnis.ok()) {
            fehlerZeigen(ergebnis.fehler, ergebnis.meldung, ergebnis.liste);
            return;
        }
        listeFuellen(ergebnis.liste);
        if (!ergebnis.liste.isEmpty())
            eintragWaehlen(0);
        return;
    }
}

void OwnTextsWindow::textZeigen(const TexteErgebnis &ergebnis)
{
    {
        const QSignalBlocker blocker(ui_->fileText);
        ui_->fileText->setCurrentRow(int(ergebnis.liste.indexOf(ergebnis.eintrag)));
    }
    angezeigt_ = ergebnis.eintrag;
    ui_->text1->setReadOnly(false);
    ui_->text1->setTextQuietly(ergebnis.text);
    ungespeichert_ = false;
    ui_->speicherTimer->stop();
    ui_->frmText->setVisible(true);
    // The stand-ins are all the editor can show; the first change would put
    // them in the file for good, so the teacher learns it before any.
    if (!ergebnis.ersetzteZeichen.isEmpty())
        hinweisZeigen(zeichenErsetztMeldung(ergebnis.eintrag, ergebnis.ersetzteZeichen));
}

void OwnTextsWindow::hinweisZeigen(const QString &hinweis)
{
    QTimer::singleShot(0, ui_->fileText, [this, hinweis] {
        if (isLoaded())
            meldungZeigen(form(), Meldungssymbol::Information, kProgramTitle, hinweis);
    });
}

QWidget *OwnTextsWindow::boxBesitzer()
{
    return isLoaded() ? form() : QApplication::activeWindow();
}

void OwnTextsWindow::fehlerZeigen(TextFehler art, const QString &meldung,
                                  const std::optional<QStringList> &liste)
{
    switch (art) {
    case TextFehler::LetzterText:
    case TextFehler::Ordnermarke:
        meldungZeigen(boxBesitzer(), Meldungssymbol::Keines, kProgramTitle, meldung);
        return;
    case TextFehler::NameAbgelehnt:
        meldungZeigen(boxBesitzer(), Meldungssymbol::Kritisch, nameRefusedTitle(), meldung);
        return;
    case TextFehler::NameVorhanden:
        meldungZeigen(boxBesitzer(), Meldungssymbol::Kritisch,
                      QStringLiteral("Text existiert bereits"), meldung);
        return;
    case TextFehler::ZuGross: {
        meldungZeigen(boxBesitzer(), Meldungssymbol::Information, kProgramTitle, meldung);
        // The teacher stays with the text to shorten it, whichever entry
        // was clicked.
        if (!isLoaded())
            return;
        const QSignalBlocker blocker(ui_->fileText);
        const auto gefunden = ui_->fileText->findItems(angezeigt_, Qt::MatchExactly);
        ui_->fileText->setCurrentRow(gefunden.isEmpty() ? -1
                                                        : ui_->fileText->row(gefunden.front()));
        return;
    }
    case TextFehler::None:
    case TextFehler::Verschwunden:
    case TextFehler::Dateifehler:
        meldungZeigen(boxBesitzer(), Meldungssymbol::Kritisch, kProgramTitle, meldung);
        // Nothing is selected any more: the editor must not keep a text that
        // no file stands behind.
        if (liste && isLoaded())
            listeFuellen(*liste);
        return;
    }
}

void OwnTextsWindow::Timer1_Timer()
{
    if (!isLoaded())
        return;
    // What a box held back.
    ergebnisseNehmen();
    if (!isLoaded())
        return;
    ui_->lblLaenge->setText(textlaengeAnzeige(ui_->text1->typedText()));
    const bool textDa = !angezeigt_.isEmpty();
    ui_->frmText->setVisible(textDa);
    const std::optional<TexteErgebnis::Art> haengt = seite_.haengt();
    if (!haengt && !ordnerFern_) {
        ui_->lblAusfall->hide();
        return;
    }
    ui_->lblAusfall->setText(
        haengt ? ausfallText(*haengt)
               : QStringLiteral("Die Datenablage ist nicht erreichbar, die Texte können nicht "
                                "gelesen werden. Öffnen Sie diese Seite noch einmal, sobald sie "
                                "wieder erreichbar ist."));
    // Below the editor, or where the editor would be.
    ui_->lblAusfall->setGeometry(textDa ? QRect(196, 300, 533, 22) : QRect(182, 14, 561, 44));
    ui_->lblAusfall->show();
    ui_->lblAusfall->raise();
}

} // namespace tpx
