#include "settings/owntextswindow.h"

#include "forms/fonts.h"
#include "forms/messagedialog.h"
#include "forms/programtitle.h"
#include "records/sharedstate.h"
#include "settings/settingswindows.h"
#include "settings/texteditor.h"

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

} // namespace

OwnTextsWindow::OwnTextsWindow() : SettingsChildWindow(einst::Texte) {}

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
    texte_.emplace(DataFolder::current(), lauf().AktuelleGruppe);
    texte_->listeLesen();
    listeFuellen();
    if (const int zeile = texte_->gespeicherterEintrag(); zeile >= 0)
        eintragWaehlen(zeile);
    // A text the list leaves out would vanish without a word.
    if (const QString hinweis = texte_->nichtAngezeigt();
        !hinweis.isEmpty() && hinweis != nichtAngezeigtGesagt_) {
        nichtAngezeigtGesagt_ = hinweis;
        QTimer::singleShot(0, ui_->fileText, [this, hinweis] {
            if (isLoaded())
                meldungZeigen(form(), Meldungssymbol::Information, kProgramTitle, hinweis);
        });
    }
}

void OwnTextsWindow::formDeactivate()
{
    unload();
}

void OwnTextsWindow::formUnload()
{
    // The page or the program is left: the last change goes to disk now.
    if (const TextResult<void> gespeichert = ausstehendesSpeichern(); !gespeichert)
        fehlerZeigen(gespeichert.error(), gespeichert.message());
    ui_.drop();
    texte_.reset();
    nichtAngezeigtGesagt_.clear();
}

void OwnTextsWindow::listeFuellen()
{
    const QSignalBlocker blocker(ui_->fileText);
    namenZeigen(*ui_->fileText, texte_->liste());
    ui_->fileText->setCurrentRow(-1);
    ui_->fileText->clearSelection();
    ui_->text1->setTextQuietly(QString());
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
    if (zeile < 0 || !texte_)
        return;
    const QString eintrag = ui_->fileText->item(zeile)->text();
    // The text that is left keeps its last change.
    const TextResult<void> gespeichert = ausstehendesSpeichern();
    const TextResult<QString> text =
        gespeichert ? texte_->auswaehlen(eintrag)
                    : TextResult<QString>::failure(gespeichert.message(), gespeichert.error());
    if (!text) {
        // The list is refilled once its own signal has returned.
        QTimer::singleShot(0, ui_->fileText, [this, art = text.error(), meldung = text.message()] {
            fehlerZeigen(art, meldung);
        });
        return;
    }
    ui_->text1->setTextQuietly(text.value());
    ungespeichert_ = false;
    ui_->speicherTimer->stop();
    // The stand-ins are all the editor can show; the first change would put
    // them in the file for good, so the teacher learns it before any.
    if (const QString &zeichen = texte_->ersetzteZeichen(); !zeichen.isEmpty()) {
        QTimer::singleShot(
            0, ui_->fileText, [this, hinweis = zeichenErsetztMeldung(eintrag, zeichen)] {
                if (isLoaded())
                    meldungZeigen(form(), Meldungssymbol::Information, kProgramTitle, hinweis);
            });
    }
}

void OwnTextsWindow::text1Change()
{
    ungespeichert_ = true;
    ui_->speicherTimer->start();
}

TextResult<void> OwnTextsWindow::ausstehendesSpeichern()
{
    if (!ungespeichert_ || !texte_ || !ui_)
        return TextResult<void>::success();
    ungespeichert_ = false;
    ui_->speicherTimer->stop();
    TextResult<void> gespeichert = texte_->speichern(ui_->text1->typedText());
    // Still the teacher's change: a shorter text is saved after all.
    if (!gespeichert && gespeichert.error() == TextFehler::ZuGross)
        ungespeichert_ = true;
    return gespeichert;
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
    const TextResult<QString> neu = texte_->neuerText(name);
    if (!neu) {
        if (neu.error() == TextFehler::NameAbgelehnt || neu.error() == TextFehler::NameVorhanden) {
            // Nothing happened: the panel stays for another name.
            fehlerZeigen(neu.error(), neu.message());
            ui_->txtNeuerText->setFocus();
            ui_->txtNeuerText->selectAll();
            return;
        }
        ui_->frmNeuerText->hide();
        fehlerZeigen(neu.error(), neu.message());
        return;
    }
    ui_->frmNeuerText->hide();
    listeFuellen();
    eintragWaehlen(int(texte_->liste().indexOf(neu.value())));
}

void OwnTextsWindow::cmdTextLoeschenClick()
{
    // A text that can't be deleted keeps its last change.
    if (const TextResult<void> gespeichert = ausstehendesSpeichern(); !gespeichert) {
        fehlerZeigen(gespeichert.error(), gespeichert.message());
        return;
    }
    if (const TextResult<void> geloescht = texte_->loeschen(); !geloescht) {
        fehlerZeigen(geloescht.error(), geloescht.message());
        return;
    }
    listeFuellen();
    if (!texte_->liste().isEmpty())
        eintragWaehlen(0);
}

void OwnTextsWindow::fehlerZeigen(TextFehler art, const QString &meldung)
{
    if (!isLoaded())
        return;
    switch (art) {
    case TextFehler::LetzterText:
    case TextFehler::Ordnermarke:
        meldungZeigen(form(), Meldungssymbol::Keines, kProgramTitle, meldung);
        return;
    case TextFehler::NameAbgelehnt:
        meldungZeigen(form(), Meldungssymbol::Kritisch, nameRefusedTitle(), meldung);
        return;
    case TextFehler::NameVorhanden:
        meldungZeigen(form(), Meldungssymbol::Kritisch, QStringLiteral("Text existiert bereits"),
                      meldung);
        return;
    case TextFehler::ZuGross: {
        meldungZeigen(form(), Meldungssymbol::Information, kProgramTitle, meldung);
        // The teacher stays with the text to shorten it, whichever entry
        // was clicked.
        if (!isLoaded() || !texte_)
            return;
        const QSignalBlocker blocker(ui_->fileText);
        ui_->fileText->setCurrentRow(int(texte_->liste().indexOf(texte_->auswahl())));
        return;
    }
    case TextFehler::None:
    case TextFehler::Verschwunden:
    case TextFehler::Dateifehler:
        meldungZeigen(form(), Meldungssymbol::Kritisch, kProgramTitle, meldung);
        // Nothing is selected any more: the editor must not keep a text that
        // no file stands behind.
        if (isLoaded())
            listeFuellen();
        return;
    }
}

void OwnTextsWindow::Timer1_Timer()
{
    if (!isLoaded())
        return;
    ui_->lblLaenge->setText(textlaengeAnzeige(ui_->text1->typedText()));
    ui_->frmText->setVisible(texte_ && !texte_->auswahl().isEmpty());
}

} // namespace tpx
