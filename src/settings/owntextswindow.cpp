#include "settings/owntextswindow.h"

#include "forms/fonts.h"
#include "forms/messagedialog.h"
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

const QString programmTitel = QStringLiteral("Tippomatix");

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
    // Positions in twips / 15.
    QWidget *form = newForm(QStringLiteral("Eigene Texte"), 765, 334);

    c_.fileText = new QListWidget(form);
    c_.fileText->setObjectName(QStringLiteral("fileText"));
    c_.fileText->setGeometry(7, 14, 155, 216);
    c_.fileText->setFont(arial(8.25, true));
    c_.fileText->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette dunkelrot = c_.fileText->palette();
    dunkelrot.setColor(QPalette::Text, QColor(128, 0, 0));
    dunkelrot.setColor(QPalette::Base, Qt::white);
    c_.fileText->setPalette(dunkelrot);

    c_.cmdNeuerText = knopf(form, QStringLiteral("Neuer Text"), QStringLiteral("cmdNeuerText"),
                            QRect(7, 238, 78, 85));
    c_.cmdTextLoeschen = knopf(form, QStringLiteral("Text löschen"),
                               QStringLiteral("cmdTextLöschen"), QRect(84, 238, 78, 85));

    // The panel lies over the two buttons while it is shown.
    c_.frmNeuerText = rahmen(form, QStringLiteral("frmNeuerText"), QRect(7, 231, 155, 92));
    auto *frage = new QLabel(QStringLiteral("Name für den neuen Text eingeben:"), c_.frmNeuerText);
    frage->setGeometry(7, 7, 141, 29);
    frage->setAlignment(Qt::AlignCenter);
    frage->setWordWrap(true);
    c_.txtNeuerText = new QLineEdit(c_.frmNeuerText);
    c_.txtNeuerText->setObjectName(QStringLiteral("txtNeuerText"));
    c_.txtNeuerText->setGeometry(7, 42, 141, 22);
    c_.txtNeuerText->setMaxLength(21);
    c_.cmdAufgabeOk = knopf(c_.frmNeuerText, QStringLiteral("Ok"), QStringLiteral("cmdAufgabeOk"),
                            QRect(7, 63, 141, 22));

    c_.frmText = rahmen(form, QStringLiteral("frmText"), QRect(175, 14, 575, 309));
    c_.text1 = new TextEditor(c_.frmText);
    c_.text1->setObjectName(QStringLiteral("Text1"));
    c_.text1->setGeometry(21, 21, 533, 264);
    c_.lblLaenge = new QLabel(c_.frmText);
    c_.lblLaenge->setObjectName(QStringLiteral("LblLänge"));
    c_.lblLaenge->setGeometry(371, 4, 183, 15);
    c_.lblLaenge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    c_.timer1 = new QTimer(form);
    c_.timer1->setInterval(100);

    // The selection, not the current row: a list that takes the focus makes
    // its first row current without choosing it.
    connect(c_.fileText, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> gewaehlt = c_.fileText->selectedItems();
        if (!gewaehlt.isEmpty())
            fileTextClick(c_.fileText->row(gewaehlt.front()));
    });
    connect(c_.text1, &QPlainTextEdit::textChanged, this, &OwnTextsWindow::text1Change);
    connect(c_.cmdNeuerText, &QPushButton::clicked, this, &OwnTextsWindow::cmdNeuerTextClick);
    connect(c_.cmdAufgabeOk, &QPushButton::clicked, this, &OwnTextsWindow::cmdAufgabeOkClick);
    connect(c_.txtNeuerText, &QLineEdit::returnPressed, this, &OwnTextsWindow::cmdAufgabeOkClick);
    connect(c_.cmdTextLoeschen, &QPushButton::clicked, this, &OwnTextsWindow::cmdTextLoeschenClick);
    connect(c_.timer1, &QTimer::timeout, this, &OwnTextsWindow::Timer1_Timer);
    c_.timer1->start();
    return form;
}

void OwnTextsWindow::formActivate()
{
    texte_.emplace(DataFolder::current(), lauf().AktuelleGruppe);
    texte_->listeLesen();
    listeFuellen();
    if (const int zeile = texte_->gespeicherterEintrag(); zeile >= 0)
        eintragWaehlen(zeile);
}

void OwnTextsWindow::formDeactivate()
{
    unload();
}

void OwnTextsWindow::formUnload()
{
    // Every change is on disk already.
    c_ = Controls{};
    texte_.reset();
}

void OwnTextsWindow::listeFuellen()
{
    const QSignalBlocker blocker(c_.fileText);
    c_.fileText->clear();
    c_.fileText->addItems(texte_->liste());
    c_.fileText->setCurrentRow(-1);
    c_.fileText->clearSelection();
    c_.text1->setTextQuietly(QString());
}

void OwnTextsWindow::eintragWaehlen(int zeile)
{
    // Through the list, so that the teacher's click and the program's choice
    // run the same handling.
    c_.fileText->setCurrentRow(zeile);
}

void OwnTextsWindow::fileTextClick(int zeile)
{
    if (zeile < 0 || !texte_)
        return;
    const TextResult<QString> text = texte_->auswaehlen(c_.fileText->item(zeile)->text());
    if (!text) {
        // The list is refilled once its own signal has returned.
        QTimer::singleShot(0, c_.fileText, [this, art = text.error(), meldung = text.message()] {
            fehlerZeigen(art, meldung);
        });
        return;
    }
    c_.text1->setTextQuietly(text.value());
}

void OwnTextsWindow::text1Change()
{
    if (const TextResult<void> gespeichert = texte_->speichern(c_.text1->typedText());
        !gespeichert)
        fehlerZeigen(gespeichert.error(), gespeichert.message());
}

void OwnTextsWindow::cmdNeuerTextClick()
{
    c_.frmNeuerText->show();
    c_.frmNeuerText->raise();
    c_.txtNeuerText->clear();
    c_.txtNeuerText->setFocus();
}

void OwnTextsWindow::cmdAufgabeOkClick()
{
    const QString name = c_.txtNeuerText->text();
    if (name.isEmpty()) {
        c_.frmNeuerText->hide();
        return;
    }
    const TextResult<QString> neu = texte_->neuerText(name);
    if (!neu) {
        if (neu.error() == TextFehler::NameAbgelehnt || neu.error() == TextFehler::NameVorhanden) {
            // Nothing happened: the panel stays for another name.
            fehlerZeigen(neu.error(), neu.message());
            c_.txtNeuerText->setFocus();
            c_.txtNeuerText->selectAll();
            return;
        }
        c_.frmNeuerText->hide();
        fehlerZeigen(neu.error(), neu.message());
        return;
    }
    c_.frmNeuerText->hide();
    listeFuellen();
    eintragWaehlen(int(texte_->liste().indexOf(neu.value())));
}

void OwnTextsWindow::cmdTextLoeschenClick()
{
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
        meldungZeigen(form(), Meldungssymbol::Keines, programmTitel, meldung);
        return;
    case TextFehler::NameAbgelehnt:
        meldungZeigen(form(), Meldungssymbol::Kritisch, nameRefusedTitle(), meldung);
        return;
    case TextFehler::NameVorhanden:
        meldungZeigen(form(), Meldungssymbol::Kritisch, QStringLiteral("Text existiert bereits"),
                      meldung);
        return;
    case TextFehler::None:
    case TextFehler::Verschwunden:
    case TextFehler::Dateifehler:
        meldungZeigen(form(), Meldungssymbol::Kritisch, programmTitel, meldung);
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
    c_.lblLaenge->setText(textlaengeAnzeige(c_.text1->typedText()));
    c_.frmText->setVisible(texte_ && !texte_->auswahl().isEmpty());
}

} // namespace tpx
