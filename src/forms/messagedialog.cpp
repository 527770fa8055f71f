#include "forms/messagedialog.h"

#include "forms/programtitle.h"
#include "platform/keyinput.h"
#include "records/satzspeicher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tpx {

namespace {
MeldungsAnzeige &anzeige()
{
    static MeldungsAnzeige current;
    return current;
}

FrageAnzeige &frageAnzeige()
{
    static FrageAnzeige current;
    return current;
}

// A box without a title of its own shows the program's name.
QString boxTitle(const QString &titel)
{
    return titel.isEmpty() ? kProgramTitle : titel;
}

QMessageBox::Icon iconOf(Meldungssymbol symbol)
{
    switch (symbol) {
    case Meldungssymbol::Information:
        return QMessageBox::Information;
    case Meldungssymbol::Kritisch:
        return QMessageBox::Critical;
    case Meldungssymbol::Keines:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box waits for its answer and blocks every other window of ours, so it
// opens above them all. A window kept on top (the evaluation sheet, the
// account statistics) would cover a box of the window beneath it and hold
// the program unseen: the box opens over that one, and the window system
// keeps it above.
QWidget *obersterBesitzer(QWidget *parent)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && !window->isMinimized() &&
            window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return window;
    }
    return parent;
}

// Keys typed before a box came up (while a window waited for the share,
// say, or right behind the key that brought it up) were meant for that
// window: none of them may answer the box, nor reach the window behind it
// once the box is gone. Where a test's recorder stands in for the box,
// that is all: it has no keyboard and is never drawn.
void keysBeforeTheBoxAway()
{
    Eingabesperre::instanz().abJetzt();
}

int &offeneBoxen()
{
    static int offen = 0;
    return offen;
}

// Counts a box as open for as long as it waits for its answer, recorders
// included, so that tests see the same guard as the program.
class OffeneBox final {
  public:
    OffeneBox() { ++offeneBoxen(); }
    ~OffeneBox() { --offeneBoxen(); }
    OffeneBox(const OffeneBox &) = delete;
    OffeneBox &operator=(const OffeneBox &) = delete;
};

// A real box is up only once it has the keyboard and is drawn, which may
// come well after it was asked for and in either order; until a reaction
// time after the later of the two, no key answers it (see Eingabesperre).
class KeysUntilTheBoxIsSeen final : public QObject {
  public:
    explicit KeysUntilTheBoxIsSeen(QMessageBox &box) : box_(box) { box.installEventFilter(this); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An activation that the window system reports late, when the box
        // is gone already, brought nothing up.
        const bool up = box_.isVisible();
        const bool activated = up && event->type() == QEvent::WindowActivate && !activated_;
        const bool painted = up && event->type() == QEvent::Paint && !painted_;
        if (activated || painted) {
            activated_ = activated_ || activated;
            painted_ = painted_ || painted;
            Eingabesperre::instanz().meldungErschienen();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    const QMessageBox &box_;
    bool activated_ = false;
    bool painted_ = false;
};

} // namespace

bool meldungOffen()
{
    return offeneBoxen() > 0;
}

void meldungZeigen(QWidget *parent, Meldungssymbol symbol, const QString &titel,
                   const QString &text)
{
    keysBeforeTheBoxAway();
    const OffeneBox offen;
    if (anzeige()) {
        anzeige()(Meldung{symbol, titel, text});
        return;
    }
    QMessageBox box(iconOf(symbol), boxTitle(titel), text, QMessageBox::Ok,
                    obersterBesitzer(parent));
    const KeysUntilTheBoxIsSeen keys(box);
    box.exec();
}

Antwort frageZeigen(QWidget *parent, const QString &titel, const QString &text)
{
    keysBeforeTheBoxAway();
    const OffeneBox offen;
    if (frageAnzeige())
        return frageAnzeige()(Meldung{Meldungssymbol::Keines, titel, text});
    QMessageBox box(QMessageBox::NoIcon, boxTitle(titel), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    obersterBesitzer(parent));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    const KeysUntilTheBoxIsSeen keys(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Antwort::Ja;
    case QMessageBox::No:
        return Antwort::Nein;
    default:
        return Antwort::Abbrechen;
    }
}

bool ausfallMelden(QWidget *parent, const QString &text)
{
    if (!ausfallZuMelden())
        return false;
    meldungZeigen(parent, Meldungssymbol::Kritisch, kProgramTitle, text);
    return true;
}

bool rechteFehlerMelden(QWidget *parent, const QString &text)
{
    if (!rechteFehlerZuMelden())
        return false;
    meldungZeigen(parent, Meldungssymbol::Kritisch, kProgramTitle, text);
    return true;
}

bool frageZeigen(QWidget *parent, Meldungssymbol symbol, const QString &titel, const QString &text,
                 const QString &ja, const QString &nein)
{
    keysBeforeTheBoxAway();
    const OffeneBox offen;
    if (frageAnzeige())
        return frageAnzeige()(Meldung{symbol, titel, text}) == Antwort::Ja;
    QMessageBox box(iconOf(symbol), boxTitle(titel), text, QMessageBox::NoButton,
                    obersterBesitzer(parent));
    QPushButton *jaKnopf = box.addButton(ja, QMessageBox::AcceptRole);
    QPushButton *neinKnopf = box.addButton(nein, QMessageBox::RejectRole);
    box.setDefaultButton(jaKnopf);
    box.setEscapeButton(neinKnopf);
    const KeysUntilTheBoxIsSeen keys(box);
    box.exec();
    return box.clickedButton() == jaKnopf;
}

ScopedMeldungsAnzeige::ScopedMeldungsAnzeige(MeldungsAnzeige neu)
    : previous_(std::exchange(anzeige(), std::move(neu)))
{
}

ScopedMeldungsAnzeige::~ScopedMeldungsAnzeige()
{
    anzeige() = std::move(previous_);
}

ScopedFrageAnzeige::ScopedFrageAnzeige(FrageAnzeige neu)
    : previous_(std::exchange(frageAnzeige(), std::move(neu)))
{
}

ScopedFrageAnzeige::~ScopedFrageAnzeige()
{
    frageAnzeige() = std::move(previous_);
}

} // namespace tpx
