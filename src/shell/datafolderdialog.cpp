/*
 * Shows the data folder dialog frmPfad. It offers two ways to fill the new-path box, the standard
 * folder or a folder browser, a label with the folder in use, and a button that checks and stores
 * the new folder. createForm() builds the widgets into ui_ and makes this object the event filter
 * of the box and the four buttons. formLoad() reads the stored folder into the shared state and
 * the label. Storing, successful or not, ends the program through beenden(), and so does unloading
 * when no other window is loaded. beendet_, reset on each load, lets it end only once.
 */
#include "shell/datafolderdialog.h"

#include "forms/centring.h"
#include "forms/exerciseframewindow.h"
#include "forms/fonts.h"
#include "forms/messagedialog.h"
#include "forms/programend.h"
#include "forms/windowregistry.h"
#include "platform/windowfunctions.h"
#include "records/sharedstate.h"
#include "shell/datafolderchoice.h"
#include "shell/startup.h"

#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace tpx {

namespace {

// Picture resources of the four buttons: standard, browse, show and take over.
const QString bildStandard = QStringLiteral(":/art/ordner_standard.png");
const QString bildSuchen = QStringLiteral(":/art/ordner_suchen.png");
const QString bildAnzeigen = QStringLiteral(":/art/ordner_anzeigen.png");
const QString bildUebernehmen = QStringLiteral(":/art/ordner_uebernehmen.png");

// White tool button with a 40-pixel icon above bold text; the fill and palette give it the white
// face.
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

// Bold, italic, underlined heading placed at `at` and sized to its text.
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

// A 1-pixel-high rule from x 8 to 722. The grey one at y 105 above the white one at 106 gives a
// sunken line.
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

// The destructor is defaulted below this definition, where Controls is a complete type.
struct DataFolderDialog::Controls {
    QToolButton *cmdApiPfad = nullptr;
    QToolButton *cmdBrowse = nullptr;
    QToolButton *cmdExplorer = nullptr;
    QToolButton *cmdNeuerPfad = nullptr;
    QLabel *lblPfadAktuell = nullptr;
    QPlainTextEdit *txtPfadNeu = nullptr;
};

DataFolderDialog::~DataFolderDialog() = default;

// Each accessor gives nullptr while the form is not loaded.
QToolButton *DataFolderDialog::cmdApiPfad() const
{
    return ui_ ? ui_->cmdApiPfad : nullptr;
}

QToolButton *DataFolderDialog::cmdBrowse() const
{
    return ui_ ? ui_->cmdBrowse : nullptr;
}

QToolButton *DataFolderDialog::cmdExplorer() const
{
    return ui_ ? ui_->cmdExplorer : nullptr;
}

QToolButton *DataFolderDialog::cmdNeuerPfad() const
{
    return ui_ ? ui_->cmdNeuerPfad : nullptr;
}

QLabel *DataFolderDialog::lblPfadAktuell() const
{
    return ui_ ? ui_->lblPfadAktuell : nullptr;
}

QPlainTextEdit *DataFolderDialog::txtPfadNeu() const
{
    return ui_ ? ui_->txtPfadNeu : nullptr;
}

QWidget *DataFolderDialog::createForm()
{
    // build() makes the Controls for this load; drop() in formUnload() empties them again.
    Controls &ui = ui_.build();
    // Top-level window without a parent; of the title bar buttons, only close is asked for.
    auto *form = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint);
    form->setObjectName(QStringLiteral("frmPfad"));
    form->setWindowTitle(pfadTitel());
    form->setFixedSize(728, 476);
    form->setFont(arial(8.25));

    ui.cmdApiPfad =
        bildknopf(form, QStringLiteral("cmdApiPfad"), QStringLiteral("Standard-Ablageordner"),
                  bildStandard, QRect(8, 7, 147, 85));
    ueberschrift(form, QStringLiteral("1. Möglichkeit: Datenablage auf diesem lokalen Computer"),
                 QPoint(161, 8));
    erklaerung(form, standardOrdnerText(), QRect(162, 29, 560, 71));
    linie(form, 105, QColor(128, 128, 128));
    linie(form, 106, Qt::white);

    ui.cmdBrowse = bildknopf(form, QStringLiteral("cmdBrowse"), QStringLiteral("durchsuchen..."),
                             bildSuchen, QRect(7, 119, 147, 85));
    ueberschrift(
        form, QStringLiteral("2. Möglichkeit: Datenablage im Netzwerk oder einem Freigabe-Ordner"),
        QPoint(161, 119));
    erklaerung(form, netzwerkOrdnerText(), QRect(163, 140, 559, 106));
    erklaerung(form, manuellText(), QRect(161, 245, 557, 36));

    // Plain container for the two group boxes at the bottom; the boxes' coordinates are relative
    // to it.
    auto *frame5 = new QWidget(form);
    frame5->setObjectName(QStringLiteral("Frame5"));
    frame5->setGeometry(8, 288, 715, 183);

    QGroupBox *frame2 =
        rahmen(frame5, QStringLiteral("AKTUELL EINGESTELLTER ORDNER FÜR DIE DATENABLAGE"),
               QRect(7, 14, 702, 76));
    ui.lblPfadAktuell = new QLabel(frame2);
    ui.lblPfadAktuell->setObjectName(QStringLiteral("lblPfadAktuell"));
    ui.lblPfadAktuell->setGeometry(7, 28, 576, 22);
    QFont pfadSchrift = arial(9.75, true);
    pfadSchrift.setItalic(true);
    ui.lblPfadAktuell->setFont(pfadSchrift);
    ui.lblPfadAktuell->setFrameShape(QFrame::Box);
    ui.lblPfadAktuell->setLineWidth(1);
    ui.lblPfadAktuell->setAutoFillBackground(true);
    QPalette gruen = ui.lblPfadAktuell->palette();
    gruen.setColor(QPalette::WindowText, QColor(0, 128, 0));
    gruen.setColor(QPalette::Window, QColor(192, 255, 192));
    ui.lblPfadAktuell->setPalette(gruen);
    ui.cmdExplorer = bildknopf(frame2, QStringLiteral("cmdExplorer"), QStringLiteral("anzeigen..."),
                               bildAnzeigen, QRect(588, 14, 105, 57));
    // Replaces the bold font from bildknopf() with a regular one.
    ui.cmdExplorer->setFont(arial(8.25));

    QGroupBox *frame1 = rahmen(frame5, QStringLiteral("NEUEN ORDNER FÜR DIE DATENABLAGE WÄHLEN"),
                               QRect(7, 98, 702, 78));
    ui.txtPfadNeu = new QPlainTextEdit(frame1);
    ui.txtPfadNeu->setObjectName(QStringLiteral("txtPfadNeu"));
    ui.txtPfadNeu->setGeometry(7, 35, 576, 21);
    QFont eingabeSchrift = arial(9.75);
    eingabeSchrift.setItalic(true);
    ui.txtPfadNeu->setFont(eingabeSchrift);
    // Long paths wrap; a path has no blanks to wrap at.
    ui.txtPfadNeu->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ui.txtPfadNeu->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    ui.txtPfadNeu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.txtPfadNeu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.txtPfadNeu->setFrameShape(QFrame::Box);
    ui.txtPfadNeu->document()->setDocumentMargin(1);
    // Tab moves the focus instead of typing a tab, which neuerOrdnerPfad() would drop anyway.
    ui.txtPfadNeu->setTabChangesFocus(true);
    // Through eventFilter(), Enter in this box calls cmdNeuerPfadClick() instead of making a line.
    ui.txtPfadNeu->installEventFilter(this);
    ui.cmdNeuerPfad =
        bildknopf(frame1, QStringLiteral("cmdNeuerPfad"), QStringLiteral("übernehmen"),
                  bildUebernehmen, QRect(588, 14, 105, 57));

    connect(ui.cmdExplorer, &QToolButton::clicked, this, &DataFolderDialog::cmdExplorerClick);
    connect(ui.cmdApiPfad, &QToolButton::clicked, this, &DataFolderDialog::cmdApiPfadClick);
    connect(ui.cmdBrowse, &QToolButton::clicked, this, &DataFolderDialog::cmdBrowseClick);
    connect(ui.cmdNeuerPfad, &QToolButton::clicked, this, &DataFolderDialog::cmdNeuerPfadClick);
    // Through eventFilter(), Enter on a focused button clicks it.
    for (QToolButton *button : {ui.cmdApiPfad, ui.cmdBrowse, ui.cmdExplorer, ui.cmdNeuerPfad})
        button->installEventFilter(this);
    return form;
}

void DataFolderDialog::formLoad()
{
    // Reset on every load, so a reopened dialog can end the program again.
    beendet_ = false;
    SharedState &state = lauf();
    // The stored folder replaces the shared state's one; when nothing can be read, the previous
    // state.Datenablage is kept.
    state.Datenablage = datenablageAusEinstellungen(state.Datenablage);
    ui_->lblPfadAktuell->setText(state.Datenablage);
    // The box starts empty on every load.
    ui_->txtPfadNeu->clear();
    QWidget *window = form();
    zentrieren(*window);
}

void DataFolderDialog::formUnload()
{
    // Controls go first; from here the accessors give nullptr.
    ui_.drop();
    // Opened by the start-up, the dialog is the only window of the program:
    // when it goes, the program ends.
    bool andereOffen = false;
    if (WindowRegistry *registry = WindowRegistry::current()) {
        // Any loaded window other than this one keeps the program running. Without a registry
        // nothing counts as open, so the program ends.
        for (FormWindow *window : registry->loadedWindows())
            andereOffen = andereOffen || window != this;
    }
    if (!andereOffen)
        beenden();
}

void DataFolderDialog::beenden()
{
    // A second call within one load does nothing, for example from formUnload() after
    // ordnerUebernehmen() has already ended the program.
    if (beendet_)
        return;
    beendet_ = true;
    programmBeenden();
}

bool DataFolderDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses while loaded are handled here; every other event goes to PopupWindow.
    if (isLoaded() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter never goes into the box: it presses the button with the
        // focus, else the default button "übernehmen".
        if (enter && ui_ && watched == ui_->txtPfadNeu) {
            // Consumed, so the box never receives the line break.
            cmdNeuerPfadClick();
            return true;
        }
        // Enter on any of the four filtered buttons clicks it, and the event is consumed.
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
    (void)DokumentOeffnen(form(), ui_->lblPfadAktuell->text());
}

void DataFolderDialog::cmdApiPfadClick()
{
    // The administrator notice always comes first. The load is checked again before ui_ is
    // touched.
    meldungZeigen(form(), Meldungssymbol::Information, pfadTitel(), administratorHinweis());
    if (!isLoaded())
        return;
    ui_->txtPfadNeu->setPlainText(standardDatenablage);
}

void DataFolderDialog::cmdBrowseClick()
{
    meldungZeigen(form(), Meldungssymbol::Information, pfadTitel(), administratorHinweis());
    if (!isLoaded())
        return;
    // Cleared before browsing, so a cancelled choice leaves the box empty.
    ui_->txtPfadNeu->clear();
    const QString gewaehlt = browseForFolder(form(), QStringLiteral("Browse for Folder"));
    // Checked again after the browser returns; an empty result means nothing was chosen.
    if (!isLoaded() || gewaehlt.isEmpty())
        return;
    ui_->txtPfadNeu->setPlainText(gewaehlt);
}

void DataFolderDialog::cmdNeuerPfadClick()
{
    const QString pfad = neuerOrdnerPfad(ui_->txtPfadNeu->toPlainText());
    // The normalised path is written back so the box shows what is tested. Started in /home/a,
    // "daten" becomes "/home/a/daten/".
    ui_->txtPfadNeu->setPlainText(pfad);
    // A refused folder keeps the dialog open and leaves the shared state and the label unchanged.
    if (!datenablageGueltig(pfad)) {
        meldungZeigen(form(), Meldungssymbol::Kritisch, ordnerAbgelehntTitel(),
                      ordnerAbgelehntText(pfad));
        return;
    }
    // State and label are updated before storing, so they show the new folder even when storing
    // fails.
    lauf().Datenablage = pfad;
    ui_->lblPfadAktuell->setText(pfad);
    ordnerUebernehmen();
}

void DataFolderDialog::ordnerUebernehmen()
{
    // Both outcomes show a message, then end the program. The title is pfadTitel() on success and
    // speichernFehlgeschlagenTitel() on failure, whose text is the Result's message.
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
