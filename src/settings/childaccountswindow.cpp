/*
 * Builds and runs the settings window for one group's child accounts. On the left is a list of
 * account files with buttons to create or delete an account; on the right is a panel of sliders
 * and option pairs for the selected account. ChildAccounts supplies the list and makes the account
 * changes, while ui_->kurs loads a file's settings into a Kursanzeige and stores each slider or
 * option change, returning a WriteResult. The selection drives everything: selecting an entry
 * loads and shows its settings, and each change is stored against the entry selected at that
 * moment. Messages are deferred with zero-delay timers until the triggering event has returned,
 * and the window unloads itself when it loses activation, unless the newly active window is one of
 * its own pop-ups.
 */
#include "settings/childaccountswindow.h"

#include "forms/artwork.h"
#include "forms/fonts.h"
#include "forms/keyfilter.h"
#include "forms/lessonpicturepopup.h"
#include "forms/messagedialog.h"
#include "forms/picturebuttonwidget.h"
#include "forms/programtitle.h"
#include "forms/windowregistry.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"
#include "settings/settingswindows.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace tpx {

namespace {

// Window name of the account pop-up that cmdKonto opens; istEigenesPopup also matches it.
const QString kontoFenster = QStringLiteral("Konto");
// Grey text colour of the lesson and level title lines.
const QColor grau(128, 128, 128);

// A button whose caption wraps inside it, as the design's narrow buttons
// and the option pictures show theirs; `html` may colour a part.
QPushButton *knopf(QWidget *parent, const QString &name, const QString &caption,
                   const QString &html, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    // The accessible name keeps the plain caption, since the visible label may hold HTML.
    button->setAccessibleName(caption);
    button->setGeometry(geometry);
    // A word-wrapping label inside the button carries the caption, since a QPushButton's own text
    // does not wrap.
    auto *layout = new QVBoxLayout(button);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *label = new QLabel(html, button);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // Clicks pass through the label to the button underneath, so the whole button area stays
    // clickable.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label);
    return button;
}

QLabel *beschriftung(QWidget *parent, const QString &text, QPoint at, const QFont &font,
                     const QString &name = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->move(at);
    // Only a position is given, so adjustSize gives the label the size of its text.
    label->adjustSize();
    return label;
}

QFrame *rahmen(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    return frame;
}

QSlider *regler(QWidget *parent, const QString &name, Regler r, const QRect &geometry)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setGeometry(geometry);
    // The range comes from reglerbereich; anzeigen resets Stufe's maximum for each account it
    // shows.
    const Reglerbereich bereich = reglerbereich(r);
    slider->setRange(bereich.minimum, bereich.maximum);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    return slider;
}

// The small picture of a keyboard with two hands on it, 100 x 51.
QPixmap kleineTastatur()
{
    // Painted in code: a pale background, the keyboard body, four rows of twelve keys, each row
    // shifted two pixels right, and two ovals for the hands. For example, the last key of row 3
    // starts at 8 + 3·2 + 11·7 = 91 and ends at 96.5, just outside the body's right edge at 96.
    QPixmap bild(100, 51);
    bild.fill(QColor(236, 207, 200));
    QPainter painter(&bild);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(QColor(225, 225, 225));
    painter.drawRoundedRect(QRectF(4, 8, 92, 38), 3, 3);
    painter.setBrush(Qt::white);
    for (int reihe = 0; reihe < 4; ++reihe) {
        for (int taste = 0; taste < 12; ++taste)
            painter.drawRect(QRectF(8 + reihe * 2 + taste * 7, 12 + reihe * 8, 5.5, 6));
    }
    painter.setPen(QPen(QColor(150, 90, 60), 1));
    painter.setBrush(QColor(240, 190, 150));
    painter.drawEllipse(QRectF(14, 22, 26, 20));
    painter.drawEllipse(QRectF(58, 22, 26, 20));
    return bild;
}

// One option pair: its Option, the object-name prefix of its two buttons, and the captions of
// button 0 and button 1.
struct Optionstext {
    Option option;
    const char *name;
    std::array<QString, 2> text;
};

const std::array<Optionstext, 3> &optionstexte()
{
    // Built once on first use; index 0 of each pair is the choice that baueEinstellungen checks by
    // default.
    static const std::array<Optionstext, 3> texte{{
        {Option::Vorlage,
         "optVorlage",
         {QStringLiteral("Einzeilige Stufen ohne gedruckte Vorlage üben"),
          QStringLiteral("Einzeilige Stufen mit gedruckter Vorlage üben")}},
        {Option::Durchgang,
         "optDurchgang",
         {QStringLiteral("Durchgang bei Fehler in einzeiligen Stufen zu Ende tippen (empfohlen)"),
          QStringLiteral("Durchgang bei Fehler in einzeiligen Stufen neu beginnen")}},
        {Option::Balken,
         "optBalken",
         {QStringLiteral("ohne Zeit üben (empfohlen)"), QStringLiteral("mit Zeit üben")}},
    }};
    return texte;
}

QString mitRotemHinweis(QString text)
{
    const QString hinweis = QStringLiteral("(empfohlen)");
    // The caption is escaped first so it shows literally; escaping leaves "(empfohlen)" unchanged,
    // so the replace still finds it and wraps each occurrence in a red span.
    return text.toHtmlEscaped().replace(
        hinweis, QStringLiteral("<span style=\"color:#ff0000\">%1</span>").arg(hinweis));
}

} // namespace

ChildAccountsWindow::ChildAccountsWindow() : SettingsChildWindow(einst::Tastatur) {}

QWidget *ChildAccountsWindow::createForm()
{
    // ui_ holds every widget pointer and is dropped in formUnload, which is why the deferred
    // callbacks and slots below check isLoaded before using it.
    ui_.build();
    // Positions in twips / 15.
    QWidget *form = newForm(QStringLiteral("Kurs-Konten"), 692, 453);

    ui_->file1 = new QListWidget(form);
    ui_->file1->setObjectName(QStringLiteral("File1"));
    ui_->file1->setGeometry(7, 7, 141, 342);
    ui_->file1->setFont(arial(8.25, true));
    ui_->file1->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette weiss = ui_->file1->palette();
    weiss.setColor(QPalette::Text, Qt::black);
    weiss.setColor(QPalette::Base, Qt::white);
    ui_->file1->setPalette(weiss);

    // The two buttons stand at x 7 and x 77 and are 71 wide, so together they span 7 to 148, the
    // same width as the list and as the name panel that covers them.
    ui_->cmdNeu = knopf(form, QStringLiteral("cmdNeu"), QStringLiteral("  Neues  Konto"),
                        QStringLiteral("  Neues  Konto"), QRect(7, 357, 71, 92));
    ui_->cmdNeu->setToolTip(QStringLiteral("Neues Konto anlegen"));
    ui_->cmdLoeschen = knopf(form, QStringLiteral("cmdLöschen"), QStringLiteral("Konto löschen"),
                             QStringLiteral("Konto löschen"), QRect(77, 357, 71, 92));
    ui_->cmdLoeschen->setToolTip(QStringLiteral("Markiertes Konto löschen"));

    // The panel covers both buttons while it is shown.
    ui_->frmNeuesKind = rahmen(form, QStringLiteral("frmNeuesKind"), QRect(7, 357, 141, 92));
    ui_->frmNeuesKind->setFrameShape(QFrame::Box);
    ui_->frmNeuesKind->setFrameShadow(QFrame::Sunken);
    ui_->frmNeuesKind->setAutoFillBackground(true);
    // Hidden until cmdNeu shows it; an empty name, the Ok button and Konto löschen hide it again.
    ui_->frmNeuesKind->hide();
    auto *frage = new QLabel(QStringLiteral("Name für neues Konto eingeben:"), ui_->frmNeuesKind);
    frage->setGeometry(7, 7, 127, 29);
    frage->setAlignment(Qt::AlignCenter);
    frage->setWordWrap(true);
    ui_->text1 = new QLineEdit(ui_->frmNeuesKind);
    ui_->text1->setObjectName(QStringLiteral("Text1"));
    ui_->text1->setGeometry(7, 42, 127, 22);
    ui_->text1->setMaxLength(KontonameLaenge);
    // Besides the maximum length, a KeyFilter on text1 limits what can be entered to the
    // characters of Kontonamenzeichen.
    new KeyFilter(ui_->text1, Kontonamenzeichen, KontonameLaenge, KeyFilter::Einfuegen::Gefiltert);
    ui_->cmdText1Ok = new QPushButton(QStringLiteral("Ok"), ui_->frmNeuesKind);
    ui_->cmdText1Ok->setObjectName(QStringLiteral("cmdText1Ok"));
    ui_->cmdText1Ok->setGeometry(7, 63, 127, 22);

    ui_->frmEinstellungen =
        rahmen(form, QStringLiteral("frmEinstellungen"), QRect(154, 0, 533, 449));
    // The settings panel stays hidden until an entry is selected and its file proves to be an
    // account.
    ui_->frmEinstellungen->hide();
    baueEinstellungen(ui_->frmEinstellungen);

    // The 50 ms timer only keeps the time frame in step with the Balken option; see Timer1_Timer.
    ui_->timer1 = formTimer(*form, 50, this, &ChildAccountsWindow::Timer1_Timer);

    // The selection, not the current row: a list that takes the focus makes
    // its first row current without choosing it.
    // A click on the empty area below the entries (or Ctrl with a click on
    // the selected one) leaves none selected: the panel goes with it, as no
    // change could be stored.
    connect(ui_->file1, &QListWidget::itemSelectionChanged, this, [this] {
        // listeFuellen blocks signals while it restores a row, so only a selection by the user, or
        // the row set after a creation, reaches this point.
        if (!gewaehlt().isEmpty())
            file1Click();
        else
            ui_->frmEinstellungen->hide();
    });
    connect(ui_->cmdNeu, &QPushButton::clicked, this, &ChildAccountsWindow::cmdNeuClick);
    // Return and Ok both create the account: Return keeps the panel open for another name, while
    // Ok closes it afterwards.
    connect(ui_->text1, &QLineEdit::returnPressed, this, &ChildAccountsWindow::Namenseingabe);
    connect(ui_->cmdText1Ok, &QPushButton::clicked, this, &ChildAccountsWindow::cmdText1OkClick);
    connect(ui_->cmdLoeschen, &QPushButton::clicked, this, &ChildAccountsWindow::cmdLoeschenClick);
    // cmdKonto and imgAbbildung exist only once baueEinstellungen has run, so these connections
    // must come after it.
    connect(ui_->cmdKonto, &PictureButtonWidget::clicked, this,
            &ChildAccountsWindow::cmdKontoClick);
    connect(ui_->imgAbbildung, &PictureButtonWidget::clicked, this,
            &ChildAccountsWindow::imgAbbildungClick);
    ui_->timer1->start();
    form->setTabOrder(ui_->file1, ui_->cmdNeu);
    return form;
}

void ChildAccountsWindow::baueEinstellungen(QWidget *panel)
{
    const QFont fett = courierNew(9.75, true);
    const QFont titel = courierNew(9.75);
    const QFont klein = courierNew(8.25);
    // Stores each value label in ui_->wert, indexed by Regler, so that anzeigen can update it;
    // every label starts as "1".
    const auto wertLabel = [&](Regler r, const QString &name, QPoint at, QWidget *parent) {
        ui_->wert[std::size_t(r)] = beschriftung(parent, QStringLiteral("1"), at, fett, name);
    };
    const auto titelLabel = [&](const QString &name, int top) {
        auto *label = new QLabel(panel);
        label->setObjectName(name);
        label->setGeometry(7, top, 519, 29);
        label->setFont(titel);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, grau);
        label->setPalette(palette);
        return label;
    };

    beschriftung(panel, QStringLiteral("Lektion:"), QPoint(7, 14), fett);
    wertLabel(Regler::Lektion, QStringLiteral("LblLektion"), QPoint(77, 14), panel);
    ui_->slider[std::size_t(Regler::Lektion)] =
        regler(panel, QStringLiteral("sldLektion"), Regler::Lektion, QRect(7, 28, 456, 29));
    // Opens the lesson picture pop-up for lektion_, the lesson last shown by anzeigen.
    ui_->imgAbbildung = new PictureButtonWidget(panel);
    ui_->imgAbbildung->setObjectName(QStringLiteral("imgAbbildung"));
    ui_->imgAbbildung->setGeometry(468, 28, 57, 29);
    ui_->imgAbbildung->setPixmap(kleineTastatur());
    ui_->imgAbbildung->setFramed(true);
    ui_->imgAbbildung->setCursor(Qt::PointingHandCursor);
    ui_->lblLektionTitel = titelLabel(QStringLiteral("lblLektionTitel"), 56);

    beschriftung(panel, QStringLiteral("Stufe:"), QPoint(7, 84), fett);
    wertLabel(Regler::Stufe, QStringLiteral("lblStufe"), QPoint(63, 84), panel);
    ui_->slider[std::size_t(Regler::Stufe)] =
        regler(panel, QStringLiteral("sldStufe"), Regler::Stufe, QRect(7, 98, 519, 29));
    ui_->lblStufeTitel = titelLabel(QStringLiteral("lblStufeTitel"), 126);

    beschriftung(panel, QStringLiteral("Durchgänge pro Stufe:"), QPoint(7, 154), fett);
    wertLabel(Regler::Wdh, QStringLiteral("lblWdh"), QPoint(182, 154), panel);
    // A red hint beside the repetitions value, set by its own palette.
    QLabel *empfohlen =
        beschriftung(panel, QStringLiteral("(empfohlen: 3 Durchgänge)"), QPoint(196, 155), klein);
    QPalette rot = empfohlen->palette();
    rot.setColor(QPalette::WindowText, QColor(255, 0, 0));
    empfohlen->setPalette(rot);
    ui_->slider[std::size_t(Regler::Wdh)] =
        regler(panel, QStringLiteral("sldWdh"), Regler::Wdh, QRect(7, 168, 519, 29));

    // Each pair is a group of its own: a choice clears only its partner.
    QWidget *frame2 = rahmen(panel, QStringLiteral("Frame2"), QRect(7, 245, 519, 43));
    QWidget *frame1 = rahmen(panel, QStringLiteral("Frame1"), QRect(7, 287, 519, 43));
    // Vorlage goes into Frame2, Balken into Frame1, and Durchgang straight onto the panel at (7,
    // 203).
    for (const Optionstext &paar : optionstexte()) {
        QWidget *parent = paar.option == Option::Vorlage  ? frame2
                          : paar.option == Option::Balken ? frame1
                                                          : panel;
        // The second button of a pair starts at x 259, one pixel less than the first button's
        // width of 260. Durchgang's buttons are 36 high, the others 37.
        const QPoint ursprung = paar.option == Option::Durchgang ? QPoint(7, 203) : QPoint(0, 0);
        const int hoehe = paar.option == Option::Durchgang ? 36 : 37;
        auto *gruppe = new QButtonGroup(parent);
        gruppe->setExclusive(true);
        for (int i = 0; i < 2; ++i) {
            QPushButton *button =
                knopf(parent, QStringLiteral("%1%2").arg(QLatin1String(paar.name)).arg(i),
                      paar.text[std::size_t(i)], mitRotemHinweis(paar.text[std::size_t(i)]),
                      QRect(ursprung + QPoint(i * 259, 0), QSize(260, hoehe)));
            button->setFont(arial(8.25, true));
            button->setCheckable(true);
            // Ids 0 and 1 equal the index into paar.text and into ui_->option, and they are the
            // index that optionGewaehlt receives.
            gruppe->addButton(button, i);
            ui_->option[std::size_t(paar.option)][std::size_t(i)] = button;
        }
        // Checked before the idToggled connection below exists, so this default stores nothing.
        // anzeigen replaces it once an account is loaded.
        gruppe->button(0)->setChecked(true);
        ui_->paar[std::size_t(paar.option)] = gruppe;
        // Toggled, not pressed: the choice is stored once it is made, by the
        // mouse or by the keyboard.
        connect(gruppe, &QButtonGroup::idToggled, this, [this, o = paar.option](int id, bool an) {
            // The partner that is unchecked toggles as well; only the newly checked id is passed
            // on, so one choice stores once.
            if (an)
                optionGewaehlt(o, id);
        });
    }

    // Holds the speed slider; Timer1_Timer shows or hides this frame.
    ui_->frmZeit = rahmen(panel, QStringLiteral("frmZeit"), QRect(7, 329, 519, 50));
    beschriftung(ui_->frmZeit, QStringLiteral("Durchschn. Zeit pro Buchstabe (in sek):"),
                 QPoint(0, 0), fett);
    wertLabel(Regler::Speed, QStringLiteral("lblSpeed"), QPoint(322, 0), ui_->frmZeit);
    // The Speed label starts as "0,1" while the others start as "1"; anzeigen overwrites all of
    // them on load.
    ui_->wert[std::size_t(Regler::Speed)]->setText(QStringLiteral("0,1"));
    ui_->slider[std::size_t(Regler::Speed)] =
        regler(ui_->frmZeit, QStringLiteral("sldSpeed"), Regler::Speed, QRect(0, 14, 519, 29));

    ui_->txtStufeText = new QPlainTextEdit(panel);
    ui_->txtStufeText->setObjectName(QStringLiteral("txtStufeText"));
    ui_->txtStufeText->setGeometry(7, 385, 440, 56);
    ui_->txtStufeText->setFont(klein);
    ui_->txtStufeText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette knopfgrund = ui_->txtStufeText->palette();
    // The text box takes the button colour as its background.
    knopfgrund.setColor(QPalette::Base, knopfgrund.color(QPalette::Button));
    ui_->txtStufeText->setPalette(knopfgrund);

    ui_->cmdKonto = new PictureButtonWidget(art::knopfKonto, QStringLiteral("Konto"), panel);
    ui_->cmdKonto->setObjectName(QStringLiteral("cmdKonto"));
    ui_->cmdKonto->setGeometry(462, 385, 60, 60);
    ui_->cmdKonto->setCursor(Qt::PointingHandCursor);

    // Each slider change goes straight through reglerBewegt to storage; anzeigen blocks the
    // sliders' signals, so showing a loaded account stores nothing.
    for (Regler r : {Regler::Lektion, Regler::Stufe, Regler::Wdh, Regler::Speed}) {
        connect(ui_->slider[std::size_t(r)], &QSlider::valueChanged, this,
                [this, r](int wert) { reglerBewegt(r, wert); });
    }
}

void ChildAccountsWindow::formLoad()
{
    // Both copy the group that is current at load time; a later change of lauf().AktuelleGruppe
    // does not reach this window until it is loaded again.
    ui_->konten.emplace(DataFolder::current(), lauf().AktuelleGruppe);
    ui_->kurs.emplace(DataFolder::current(), lauf().AktuelleGruppe);
}

void ChildAccountsWindow::formActivate()
{
    // The list is read on every activation, so accounts made or removed on another computer appear
    // when the teacher comes back.
    listeLesen();
}

void ChildAccountsWindow::formDeactivate()
{
    // Losing activation closes the window, except when it goes to the account pop-up or the lesson
    // picture pop-up.
    if (!istEigenesPopup(windows().activeWindow()))
        unload();
}

void ChildAccountsWindow::formUnload()
{
    // Every setting is on disk already.
    ui_.drop();
}

bool ChildAccountsWindow::istEigenesPopup(const FormWindow *window) const
{
    // Matched by window name, so any window with either name counts as one of this window's own
    // pop-ups.
    return window && (window->name() == kontoFenster || window->name() == LessonPicturePopup::Name);
}

void ChildAccountsWindow::eigenesPopupZeigen(const QString &name)
{
    // Does nothing if no window of that name is registered; UniqueConnection keeps repeated clicks
    // from connecting the slot more than once.
    FormWindow *popup = windows().window(name);
    if (!popup)
        return;
    // When the pop-up goes because another window became active, this
    // window goes as well, unless that window is this one.
    connect(popup, &FormWindow::unloaded, this, &ChildAccountsWindow::popupGeschlossen,
            Qt::UniqueConnection);
}

void ChildAccountsWindow::popupGeschlossen()
{
    // The pop-up can outlive this window; then ui_ is gone and there is nothing to close.
    if (!isLoaded())
        return;
    const FormWindow *aktiv = windows().activeWindow();
    // With no active window, with this window active, or with the other pop-up active, the window
    // stays open.
    if (aktiv && aktiv != this && !istEigenesPopup(aktiv))
        unload();
}

QString ChildAccountsWindow::gewaehlt() const
{
    // The list allows at most one selected item, so the first one is the selection itself; with
    // none, the result is "".
    const QList<QListWidgetItem *> items = ui_->file1->selectedItems();
    return items.isEmpty() ? QString() : items.front()->text();
}

void ChildAccountsWindow::listeLesen()
{
    // The list is refilled even after a failure, when it is empty, and the previous entry is
    // selected again if its name is still in the list.
    const Result<void> gelesen = ui_->konten->listeLesen();
    // gewaehlt() is evaluated before listeFuellen runs, because the refill clears the selection.
    listeFuellen(gewaehlt());
    if (!gelesen) {
        // Told once the activation that read the list is over.
        QTimer::singleShot(0, ui_->file1, [this, meldung = gelesen.message()] {
            fehlerZeigen(kProgramTitle, meldung);
        });
    } else if (const QString hinweis = ui_->konten->nichtAngezeigt();
               !hinweis.isEmpty() && hinweis != ui_->nichtAngezeigtGesagt) {
        // An account the list leaves out would vanish without a word.
        ui_->nichtAngezeigtGesagt = hinweis;
        // The note is remembered in ui_, so the same text is shown once per load of the window
        // rather than on every activation.
        QTimer::singleShot(0, ui_->file1, [this, hinweis] {
            meldungZeigen(form(), Meldungssymbol::Information, kProgramTitle, hinweis);
        });
    }
}

void ChildAccountsWindow::listeFuellen(const QString &auswahl)
{
    // Blocked so that clearing and restoring the row does not reach the itemSelectionChanged
    // handler.
    const QSignalBlocker blocker(ui_->file1);
    namenZeigen(*ui_->file1, ui_->konten->liste());
    // Both the current row and the selection are cleared, because the selection, not the current
    // row, marks the account.
    ui_->file1->setCurrentRow(-1);
    ui_->file1->clearSelection();
    // Another computer may have deleted the account the panel shows.
    const int zeile = auswahl.isEmpty() ? -1 : int(ui_->konten->liste().indexOf(auswahl));
    // For example, with "Konto1._" selected and the list read back as Konto0._, Konto1._, the row
    // becomes 1; if Konto1._ has gone, the settings panel hides.
    if (zeile >= 0)
        ui_->file1->setCurrentRow(zeile);
    else
        ui_->frmEinstellungen->hide();
}

void ChildAccountsWindow::file1Click()
{
    // Loads first, so that keinKonto describes the file just loaded.
    EinstellungenLaden();
    // A file that is no account shows no settings: the teacher learns why
    // once the list's own signal has returned.
    const QString keinKonto = ui_->kurs->keinKonto();
    ui_->frmEinstellungen->setVisible(keinKonto.isEmpty());
    if (!keinKonto.isEmpty())
        QTimer::singleShot(0, ui_->file1,
                           [this, keinKonto] { fehlerZeigen(kProgramTitle, keinKonto); });
}

void ChildAccountsWindow::cmdNeuClick()
{
    // The panel is raised over both buttons, the field is emptied, and the list is read again so
    // it shows what the folder holds before a name is typed.
    ui_->frmNeuesKind->show();
    ui_->frmNeuesKind->raise();
    ui_->text1->setFocus();
    ui_->text1->clear();
    listeLesen();
}

void ChildAccountsWindow::Namenseingabe()
{
    const QString name = ui_->text1->text();
    const tpx::Namenseingabe eingabe = ui_->konten->anlegen(name);
    using Ausgang = tpx::Namenseingabe::Ausgang;
    switch (eingabe.ausgang) {
    case Ausgang::Leer:
        ui_->frmNeuesKind->hide();
        return;
    case Ausgang::Vorhanden:
        // An existing name creates and selects nothing, yet it still becomes the run's current
        // account, as typed.
        lauf().AktuellesKonto = name;
        return;
    case Ausgang::Abgelehnt:
        // A refused name gets the name-rule title; other failures get the program title.
        fehlerZeigen(nameRefusedTitle(), eingabe.meldung);
        return;
    case Ausgang::Fehler:
        fehlerZeigen(kProgramTitle, eingabe.meldung);
        return;
    case Ausgang::Angelegt:
        break;
    }
    lauf().AktuellesKonto = name;
    // Refilled with no selection; the new row is set next with signals live, so the selection
    // handler runs file1Click and opens its settings.
    listeFuellen(QString());
    // As by a click: the panel opens for the new account.
    if (eingabe.zeile >= 0)
        ui_->file1->setCurrentRow(eingabe.zeile);
    // Selecting the row runs file1Click first, so ui_ is checked before it is used again.
    if (isLoaded())
        ui_->text1->clear();
}

void ChildAccountsWindow::cmdText1OkClick()
{
    Namenseingabe();
    // Namenseingabe can end with a message, so isLoaded guards ui_ after it.
    if (isLoaded())
        ui_->frmNeuesKind->hide();
}

void ChildAccountsWindow::cmdLoeschenClick()
{
    // Any open name panel closes before the question is asked.
    ui_->frmNeuesKind->hide();
    const QString datei = gewaehlt();
    if (datei.isEmpty())
        return;
    const Antwort antwort = frageZeigen(
        form(), QStringLiteral("Kinderkonto löschen?"),
        QStringLiteral("Soll das Konto von '%1' wirklich gelöscht werden?").arg(kontoName(datei)));
    // Anything but Ja does nothing; the window may also have gone while the question was open, so
    // isLoaded is checked before ui_ is used.
    if (antwort != Antwort::Ja || !isLoaded())
        return;
    const Result<void> geloescht = ui_->konten->loeschen(datei);
    // The list is refilled with no selection and the settings panel hides, since the deleted
    // account was the selected one.
    listeFuellen(QString());
    ui_->frmEinstellungen->hide();
    if (!geloescht)
        fehlerZeigen(kProgramTitle, geloescht.message());
}

void ChildAccountsWindow::cmdKontoClick()
{
    // Connected before showing, so the pop-up's closing is always heard.
    eigenesPopupZeigen(kontoFenster);
    if (FormWindow *konto = windows().window(kontoFenster))
        konto->show();
}

void ChildAccountsWindow::imgAbbildungClick()
{
    eigenesPopupZeigen(LessonPicturePopup::Name);
    if (auto *bild = windows().window<LessonPicturePopup>(LessonPicturePopup::Name))
        bild->oeffnenOhneArchiv(lektion_);
}

void ChildAccountsWindow::EinstellungenLaden()
{
    const QString datei = gewaehlt();
    // The run's current account follows the selection, named by kontoName from the file name.
    lauf().AktuellesKonto = kontoName(datei);
    anzeigen(ui_->kurs->laden(datei));
}

void ChildAccountsWindow::reglerBewegt(Regler regler, int wert)
{
    // The change is wrapped in a lambda, so EinstellungenSpeichern runs it only when an entry is
    // selected.
    EinstellungenSpeichern([&] { return ui_->kurs->reglerGeaendert(regler, wert); });
}

void ChildAccountsWindow::optionGewaehlt(Option option, int index)
{
    EinstellungenSpeichern([&] { return ui_->kurs->optionGewaehlt(option, index); });
}

void ChildAccountsWindow::EinstellungenSpeichern(const std::function<WriteResult()> &aenderung)
{
    // The selected entry is the account; with none, nothing is stored.
    const QString datei = gewaehlt();
    if (datei.isEmpty())
        return;
    // The run's current account follows the account being changed.
    lauf().AktuellesKonto = kontoName(datei);
    gespeichert(aenderung());
}

void ChildAccountsWindow::gespeichert(const WriteResult &ergebnis)
{
    // After a failure the panel goes back to what was stored before, or goes
    // for a file that turned out to be no account.
    anzeigen(ui_->kurs->anzeige());
    if (!ui_->kurs->keinKonto().isEmpty())
        ui_->frmEinstellungen->hide();
    // A successful store shows nothing.
    if (ergebnis || meldungAusstehend_)
        return;
    // The message waits until the slider or option has finished its event;
    // a drag that goes on meanwhile adds no second one.
    meldungAusstehend_ = true;
    QTimer::singleShot(0, ui_->file1, [this, ergebnis] {
        // Cleared first, so a failure after this message can be reported again.
        meldungAusstehend_ = false;
        // An unreachable data store gets ausfallMelden's own notice instead of the plain error
        // message.
        if (ergebnis.error() == WriteError::Unreachable) {
            ausfallMelden(form(), ergebnis.message());
            return;
        }
        fehlerZeigen(kProgramTitle, ergebnis.message());
        // The account is gone: so is its entry, and with it the panel.
        if (ergebnis.error() == WriteError::FileMissing && isLoaded())
            listeLesen();
    });
}

void ChildAccountsWindow::anzeigen(const Kursanzeige &anzeige)
{
    const Kurswerte &w = anzeige.werte;
    // Kept for the lesson picture pop-up that imgAbbildung opens.
    lektion_ = w.wert(Regler::Lektion);
    for (std::size_t o = 0; o < ui_->paar.size(); ++o) {
        // The group and both of its buttons are blocked, so showing a stored choice does not store
        // it again.
        const QSignalBlocker gruppe(ui_->paar[o]);
        const QSignalBlocker knopf0(ui_->option[o][0]);
        const QSignalBlocker knopf1(ui_->option[o][1]);
        // Any stored value other than 0 shows as button 1; a stored 2, for example, checks button
        // 1.
        ui_->option[o][std::size_t(w.optionen[o] == 0 ? 0 : 1)]->setChecked(true);
    }
    for (Regler r : {Regler::Lektion, Regler::Stufe, Regler::Wdh, Regler::Speed}) {
        QLabel *label = ui_->wert[std::size_t(r)];
        // Speed is shown in seconds through sekundenText; the other values are shown as whole
        // numbers.
        label->setText(r == Regler::Speed ? sekundenText(w.wert(r)) : QString::number(w.wert(r)));
        label->adjustSize();
        QSlider *slider = ui_->slider[std::size_t(r)];
        const QSignalBlocker blocker(slider);
        // The range first: a value above the old maximum would be cut.
        if (r == Regler::Stufe)
            slider->setMaximum(anzeige.stufenAnzahl);
        slider->setValue(w.wert(r));
    }
    ui_->lblLektionTitel->setText(anzeige.lektionTitel);
    ui_->lblStufeTitel->setText(anzeige.stufeTitel);
    ui_->txtStufeText->setPlainText(anzeige.stufeText);
}

void ChildAccountsWindow::fehlerZeigen(const QString &titel, const QString &meldung)
{
    // Once the window is unloaded there is no form to parent the message, so it is dropped.
    if (isLoaded())
        meldungZeigen(form(), Meldungssymbol::Kritisch, titel, meldung);
}

void ChildAccountsWindow::Timer1_Timer()
{
    if (!isLoaded())
        return;
    // The time frame shows only while button 1 of Balken ("mit Zeit üben") is checked; polling
    // also catches the changes anzeigen makes while signals are blocked.
    ui_->frmZeit->setVisible(!ui_->option[std::size_t(Option::Balken)][0]->isChecked());
}

} // namespace tpx
