#include "shell/datafolderdialog.h"
#include "forms/centring.h"

#include "platform/windowfunctions.h"
#include "shell/datafolderchoice.h"
#include "forms/exerciseframewindow.h"
#include "forms/fonts.h"
#include "forms/messagedialog.h"
#include "forms/programend.h"
#include "records/sharedstate.h"
#include "shell/startup.h"
#include "forms/windowregistry.h"

#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace tpx {

namespace {

const QString bildStandard = QStringLiteral(":/art/ordner_standard.png");
const QString bildSuchen = QStringLiteral(":/art/ordner_suchen.png");
const QString bildAnzeigen = QStringLiteral(":/art/ordner_anzeigen.png");
const QString bildUebernehmen = QStringLiteral(":/art/ordner_uebernehmen.png");

QToolButton *bildknopf(QWidget *parent, const QString &name, const QString &text,
                       const QString &bild, const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(QIcon(bild));
    button->setIconSize(QSize(40, 40));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setGeometry(geometry);
    button->setFont(arial(8.25, true));
    button->setAutoFillBackground(true);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    return button;
}

QLabel *ueberschrift(QWidget *parent, const QString &text, const QPoint &at)
{
    auto *label = new QLabel(text, parent);
    QFont font = arial(12, true);
    font.setItalic(true);
    font.setUnderline(true);
    label->setFont(font);
    label->move(at);
    label->adjustSize();
    return label;
}

QLabel *erklaerung(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void linie(QWidget *parent, int y, const QColor &farbe)
{
    auto *line = new QWidget(parent);
    line->setGeometry(8, y, 722 - 8, 1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, farbe);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
}

QGroupBox *rahmen(QWidget *parent, const QString &titel, const QRect &geometry)
{
    auto *box = new QGroupBox(titel, parent);
    box->setGeometry(geometry);
    box->setFont(arial(8.25, true));
    return box;
}

} // namespace

DataFolderDialog::DataFolderDialog() : PopupWindow(QStringLiteral("frmPfad")) {}

QWidget *DataFolderDialog::createForm()
{
    auto *form = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint);
    form->setObjectName(QStringLiteral("frmPfad"));
    form->setWindowTitle(pfadTitel());
    form->setFixedSize(728, 476);
    form->setFont(arial(8.25));

    cmdApiPfad_ =
        bildknopf(form, QStringLiteral("cmdApiPfad"), QStringLiteral("Standard-Ablageordner"),
                  bildStandard, QRect(8, 7, 147, 85));
    ueberschrift(form, QStringLiteral("1. Möglichkeit: Datenablage auf diesem lokalen Computer"),
                 QPoint(161, 8));
    erklaerung(form, standardOrdnerText(), QRect(162, 29, 560, 71));
    linie(form, 105, QColor(128, 128, 128));
    linie(form, 106, Qt::white);

    cmdBrowse_ = bildknopf(form, QStringLiteral("cmdBrowse"), QStringLiteral("durchsuchen..."),
                           bildSuchen, QRect(7, 119, 147, 85));
    ueberschrift(
        form, QStringLiteral("2. Möglichkeit: Datenablage im Netzwerk oder einem Freigabe-Ordner"),
        QPoint(161, 119));
    erklaerung(form, netzwerkOrdnerText(), QRect(163, 140, 559, 106));
    erklaerung(form, manuellText(), QRect(161, 245, 557, 36));

    auto *frame5 = new QWidget(form);
    frame5->setObjectName(QStringLiteral("Frame5"));
    frame5->setGeometry(8, 288, 715, 183);

    QGroupBox *frame2 =
        rahmen(frame5, QStringLiteral("AKTUELL EINGESTELLTER ORDNER FÜR DIE DATENABLAGE"),
               QRect(7, 14, 702, 76));
    lblPfadAktuell_ = new QLabel(frame2);
    lblPfadAktuell_->setObjectName(QStringLiteral("lblPfadAktuell"));
    lblPfadAktuell_->setGeometry(7, 28, 576, 22);
    QFont pfadSchrift = arial(9.75, true);
    pfadSchrift.setItalic(true);
    lblPfadAktuell_->setFont(pfadSchrift);
    lblPfadAktuell_->setFrameShape(QFrame::Box);
    lblPfadAktuell_->setLineWidth(1);
    lblPfadAktuell_->setAutoFillBackground(true);
    QPalette gruen = lblPfadAktuell_->palette();
    gruen.setColor(QPalette::WindowText, QColor(0, 128, 0));
    gruen.setColor(QPalette::Window, QColor(192, 255, 192));
    lblPfadAktuell_->setPalette(gruen);
    cmdExplorer_ = bildknopf(frame2, QStringLiteral("cmdExplorer"), QStringLiteral("anzeigen..."),
                             bildAnzeigen, QRect(588, 14, 105, 57));
    cmdExplorer_->setFont(arial(8.25));

    QGroupBox *frame1 = rahmen(frame5, QStringLiteral("NEUEN ORDNER FÜR DIE DATENABLAGE WÄHLEN"),
                               QRect(7, 98, 702, 78));
    txtPfadNeu_ = new QPlainTextEdit(frame1);
    txtPfadNeu_->setObjectName(QStringLiteral("txtPfadNeu"));
    txtPfadNeu_->setGeometry(7, 35, 576, 21);
    QFont eingabeSchrift = arial(9.75);
    eingabeSchrift.setItalic(true);
    txtPfadNeu_->setFont(eingabeSchrift);
    // Long paths wrap; a path has no blanks to wrap at.
    txtPfadNeu_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtPfadNeu_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtPfadNeu_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtPfadNeu_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtPfadNeu_->setFrameShape(QFrame::Box);
    txtPfadNeu_->document()->setDocumentMargin(1);
    txtPfadNeu_->setTabChangesFocus(true);
    txtPfadNeu_->installEventFilter(this);
    cmdNeuerPfad_ = bildknopf(frame1, QStringLiteral("cmdNeuerPfad"), QStringLiteral("übernehmen"),
                              bildUebernehmen, QRect(588, 14, 105, 57));

    connect(cmdExplorer_, &QToolButton::clicked, this, &DataFolderDialog::cmdExplorerClick);
    connect(cmdApiPfad_, &QToolButton::clicked, this, &DataFolderDialog::cmdApiPfadClick);
    connect(cmdBrowse_, &QToolButton::clicked, this, &DataFolderDialog::cmdBrowseClick);
    connect(cmdNeuerPfad_, &QToolButton::clicked, this, &DataFolderDialog::cmdNeuerPfadClick);
    for (QToolButton *button : {cmdApiPfad_, cmdBrowse_, cmdExplorer_, cmdNeuerPfad_})
        button->installEventFilter(this);
    return form;
}

void DataFolderDialog::formLoad()
{
    beendet_ = false;
    SharedState &state = lauf();
    state.Datenablage = datenablageAusEinstellungen(state.Datenablage);
    lblPfadAktuell_->setText(state.Datenablage);
    txtPfadNeu_->clear();
    QWidget *window = form();
    zentrieren(*window);
}

void DataFolderDialog::formUnload()
{
    cmdApiPfad_ = cmdBrowse_ = cmdExplorer_ = cmdNeuerPfad_ = nullptr;
    lblPfadAktuell_ = nullptr;
    txtPfadNeu_ = nullptr;
    // Opened by the start-up, the dialog is the only window of the program:
    // when it goes, the program ends.
    bool andereOffen = false;
    if (WindowRegistry *registry = WindowRegistry::current()) {
        for (FormWindow *window : registry->loadedWindows())
            andereOffen = andereOffen || window != this;
    }
    if (!andereOffen)
        beenden();
}

void DataFolderDialog::beenden()
{
    if (beendet_)
        return;
    beendet_ = true;
    programmBeenden();
}

bool DataFolderDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (isLoaded() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter never goes into the box: it presses the button with the
        // focus, else the default button "übernehmen".
        if (enter && watched == txtPfadNeu_) {
            cmdNeuerPfadClick();
            return true;
        }
        if (enter && qobject_cast<QToolButton *>(watched)) {
            static_cast<QToolButton *>(watched)->click();
            return true;
        }
    }
    return PopupWindow::eventFilter(watched, event);
}

void DataFolderDialog::cmdExplorerClick()
{
    // The folder opens in the desktop's file manager; nothing is reported
    // when there is none.
    (void)DokumentOeffnen(form(), lblPfadAktuell_->text());
}

void DataFolderDialog::cmdApiPfadClick()
{
    meldungZeigen(form(), Meldungssymbol::Information, pfadTitel(), administratorHinweis());
    if (!isLoaded())
        return;
    txtPfadNeu_->setPlainText(standardDatenablage);
}

void DataFolderDialog::cmdBrowseClick()
{
    meldungZeigen(form(), Meldungssymbol::Information, pfadTitel(), administratorHinweis());
    if (!isLoaded())
        return;
    txtPfadNeu_->clear();
    const QString gewaehlt = browseForFolder(form(), QStringLiteral("Browse for Folder"));
    if (!isLoaded() || gewaehlt.isEmpty())
        return;
    txtPfadNeu_->setPlainText(gewaehlt);
}

void DataFolderDialog::cmdNeuerPfadClick()
{
    const QString pfad = neuerOrdnerPfad(txtPfadNeu_->toPlainText());
    txtPfadNeu_->setPlainText(pfad);
    if (!datenablageGueltig(pfad)) {
        meldungZeigen(form(), Meldungssymbol::Kritisch, ordnerAbgelehntTitel(),
                      ordnerAbgelehntText(pfad));
        return;
    }
    lauf().Datenablage = pfad;
    lblPfadAktuell_->setText(pfad);
    ordnerUebernehmen();
}

void DataFolderDialog::ordnerUebernehmen()
{
    const Result<void> gespeichert = datenablageSpeichern(lauf().Datenablage);
    if (gespeichert) {
        meldungZeigen(form(), Meldungssymbol::Information, pfadTitel(), ordnerGespeichertText());
    } else {
        meldungZeigen(form(), Meldungssymbol::Information, speichernFehlgeschlagenTitel(),
                      gespeichert.message());
    }
    beenden();
}

} // namespace tpx
