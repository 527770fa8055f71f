/*
 * Builds the general settings form for the current group: a picture button and a three-state check
 * box for each exercise, and a field for renaming the group. formLoad reads the group's release
 * values into the boxes, and formUnload writes them back before the controls are dropped, so every
 * close stores them. A press on a picture or a box puts a frame on that picture until the
 * single-shot blink timer clears it. A press on a picture also moves its box to the value
 * toggledReleaseBox gives. A rename is checked, then the frame unloads, the folder is renamed, the
 * current group is cleared and the group list is shown.
 */
#include "settings/generalsettingswindow.h"

#include "forms/exercises.h"
#include "forms/messagedialog.h"
#include "forms/picturebuttonwidget.h"
#include "forms/programtitle.h"
#include "forms/windowregistry.h"
#include "records/sharedstate.h"
#include "settings/groupfolders.h"
#include "settings/releaseboxes.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace tpx {

namespace {

// A grayed box shows a 2 read from the file, and keeps it until the teacher
// changes it; a click never makes one but checks the box, as a click on a
// grayed box does on the platform the data folder was made for.
class ReleaseCheckBox final : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    // Qt calls this on each click to choose the next state. Partially checked is skipped: it
    // becomes Checked, Checked becomes Unchecked, and Unchecked becomes Checked.
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

// Maps a stored value to a box state: 1 gives Checked, 2 gives PartiallyChecked, and any other
// value (0, 3 or -1) gives Unchecked.
Qt::CheckState checkState(qint16 value)
{
    if (value == 1)
        return Qt::Checked;
    return value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// The inverse of checkState, so the values 0, 1 and 2 survive a load and a store unchanged. Any
// other stored value is saved back as 0.
qint16 boxValue(const QCheckBox &box)
{
    switch (box.checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

} // namespace

GeneralSettingsWindow::GeneralSettingsWindow() : SettingsChildWindow(einst::Allgemein) {}

QWidget *GeneralSettingsWindow::createForm()
{
    // The controls must be built before any ui_-> access below, and they exist only until
    // formUnload drops them.
    ui_.build();
    QWidget *form = newForm(QStringLiteral("Allgemeine Einstellungen"), 381, 214);

    auto *frame1 = new QGroupBox(QStringLiteral("Übungen aktivieren / deaktivieren"), form);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(7, 7, 365, 113);
    for (const Uebung &uebung : uebungen()) {
        // Exercise numbers start at 1, so exercise 3 goes to index 2 with its left edge at 14 + 70
        // * 2 = 154.
        const std::size_t i = std::size_t(uebung.nummer - 1);
        const int left = 14 + 70 * int(i);
        auto *picture = new PictureButtonWidget(uebung.bild, uebung.titel, frame1);
        picture->setObjectName(QStringLiteral("Image2_%1").arg(uebung.nummer));
        picture->setGeometry(left, 21, 60, 60);
        // The number is captured by value, so each picture reports its own exercise to
        // bildGedrueckt.
        connect(picture, &PictureButtonWidget::pressed, this,
                [this, n = uebung.nummer] { bildGedrueckt(n); });
        ui_->image2[i] = picture;

        auto *box = new ReleaseCheckBox(frame1);
        box->setObjectName(QStringLiteral("chkUebung%1").arg(uebung.nummer));
        box->setGeometry(left, 84, 15, 15);
        box->setToolTip(uebung.titel);
        // The filter sees the press before the box changes its own state, so eventFilter can flash
        // the matching picture.
        box->installEventFilter(this);
        ui_->chkUebung[i] = box;
    }

    auto *frame4 = new QGroupBox(QStringLiteral("Gruppe umbenennen"), form);
    frame4->setObjectName(QStringLiteral("Frame4_1"));
    frame4->setGeometry(7, 133, 365, 71);
    ui_->txtUmbenennen = new QLineEdit(frame4);
    ui_->txtUmbenennen->setObjectName(QStringLiteral("txtUmbenennen"));
    ui_->txtUmbenennen->setGeometry(14, 28, 281, 22);
    ui_->txtUmbenennen->setMaxLength(15);
    ui_->cmdUmbenennenOK = new QPushButton(QStringLiteral("OK"), frame4);
    ui_->cmdUmbenennenOK->setObjectName(QStringLiteral("cmdUmbenennenOK"));
    ui_->cmdUmbenennenOK->setGeometry(294, 28, 50, 22);
    connect(ui_->cmdUmbenennenOK, &QPushButton::clicked, this,
            &GeneralSettingsWindow::cmdUmbenennenOKClick);
    // Return in the field renames the group just as the OK button does.
    connect(ui_->txtUmbenennen, &QLineEdit::returnPressed, this,
            &GeneralSettingsWindow::cmdUmbenennenOKClick);

    // On timeout every picture loses its frame, not just the last one flashed, so overlapping
    // flashes all end on one timeout.
    ui_->blink = formTimer(
        *form, 50, this,
        [this] {
            for (PictureButtonWidget *picture : ui_->image2)
                picture->setFramed(false);
        },
        Qt::CoarseTimer, true);
    return form;
}

void GeneralSettingsWindow::formLoad()
{
    EinstellungenLaden();
    // The rename field always opens empty, whichever group is shown.
    ui_->txtUmbenennen->clear();
}

void GeneralSettingsWindow::formUnload()
{
    // Stores while the boxes still exist. ui_.drop() removes them, so this order cannot be
    // reversed.
    EinstellungenSpeichern();
    ui_.drop();
}

void GeneralSettingsWindow::EinstellungenLaden()
{
    // Starts at all zeros, so without a current group path every box shows unchecked.
    ReleaseValues werte{};
    if (const PathResult pfad = Gruppeneinstellungen::pfadImLauf())
        werte = releaseBoxValues(Gruppeneinstellungen(pfad.path()).liesSaetze());
    for (std::size_t i = 0; i < werte.size(); ++i) {
        ui_->chkUebung[i]->setCheckState(checkState(werte[i]));
    }
}

void GeneralSettingsWindow::EinstellungenSpeichern()
{
    ReleaseValues werte{};
    for (std::size_t i = 0; i < werte.size(); ++i)
        werte[i] = boxValue(*ui_->chkUebung[i]);
    // Without a path, the failure carries the path's own message, so the teacher sees why nothing
    // was stored.
    const PathResult pfad = Gruppeneinstellungen::pfadImLauf();
    const WriteResult gespeichert =
        pfad ? Gruppeneinstellungen(pfad.path()).schreibeFreigaben(werte)
             : WriteResult::failure(WriteError::CannotWrite, pfad.message());
    // The message is parented to the frame's form because this window is closing when it is saved.
    if (!gespeichert)
        meldungZeigen(frame().form(), Meldungssymbol::Kritisch, kProgramTitle,
                      QStringLiteral("Die Freigabe der Übungen konnte nicht gespeichert "
                                     "werden.\n%1")
                          .arg(gespeichert.message()));
}

void GeneralSettingsWindow::bildBlinken(int i)
{
    ui_->image2[std::size_t(i - 1)]->setFramed(true);
    // repaint draws the frame at once, so it shows even if the event loop is busy. Restarting the
    // timer lengthens a flash that is already running.
    ui_->image2[std::size_t(i - 1)]->repaint();
    ui_->blink->start();
}

void GeneralSettingsWindow::bildGedrueckt(int i)
{
    bildBlinken(i);
    QCheckBox *box = chkUebung(i);
    // The box's current value is passed through toggledReleaseBox, and the result is shown through
    // checkState.
    box->setCheckState(checkState(toggledReleaseBox(boxValue(*box))));
}

bool GeneralSettingsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A press on a box flashes its picture; the box then changes by itself.
    if (isLoaded() && event->type() == QEvent::MouseButtonPress) {
        for (int i = 1; i <= gruppensatz::uebungen; ++i) {
            if (watched == chkUebung(i))
                bildBlinken(i);
        }
    }
    // The event always goes on to the base class, so the box still toggles itself after the flash.
    return SettingsChildWindow::eventFilter(watched, event);
}

void GeneralSettingsWindow::cmdUmbenennenOKClick()
{
    const QString neu = ui_->txtUmbenennen->text();
    // An empty field does nothing and shows no message.
    if (neu.isEmpty())
        return;
    const DataFolder ordner = DataFolder::current();
    // AktuelleGruppe holds the current group name with its trailing "/", and the folder lookup
    // accepts that form.
    const QString alt = lauf().AktuelleGruppe;
    // Checked before anything happens: a refused name leaves the window open
    // and stores nothing.
    if (const GroupChange pruefung = umbenennenPruefen(ordner, alt, neu); !pruefung.ok()) {
        meldungZeigen(form(), Meldungssymbol::Kritisch, groupChangeTitle(pruefung.error()),
                      pruefung.message());
        return;
    }
    // Taken before Unloaden: after it, this window's form is gone, and later messages use
    // rahmen.form().
    SettingsFrameWindow &rahmen = frame();
    // This window closes here and stores its boxes under the old name; the
    // rest of the handler uses only the instance and the frame.
    rahmen.Unloaden();
    const GroupChange umbenannt = gruppeUmbenennen(ordner, alt, neu);
    if (!umbenannt.ok())
        meldungZeigen(rahmen.form(), Meldungssymbol::Kritisch, groupChangeTitle(umbenannt.error()),
                      umbenannt.message());
    // Runs whether or not the rename succeeded: the frame shows no group and the list is shown for
    // a new choice.
    lauf().AktuelleGruppe.clear();
    rahmen.keineGruppeZeigen();
    if (FormWindow *liste = windows().window(einst::Klassen))
        liste->show();
}

} // namespace tpx
