#include "course/levelwindow.h"

#include "forms/exercises.h"
#include "forms/messagedialog.h"
#include "forms/windowswitch.h"
#include "platform/klangspielen.h"

#include <QLabel>

namespace tpx {

LevelWindow::LevelWindow(QString name)
    : Uebungsrahmen(std::move(name), kurs().titel, DritterKnopf::ZurueckZumKurs)
{
}

bool LevelWindow::apply(const LevelEvents &events, const LevelAccountSteps &account)
{
    for (const LevelEvent &event : events) {
        // A message box or the switch may have let the window go already.
        if (!isLoaded())
            return false;
        switch (event.kind) {
        case LevelEvent::Kind::Sound:
            KlangSpielen(event.text);
            break;
        case LevelEvent::Kind::Accuracy:
            lblGenau()->setText(accuracyText(account.accuracy()));
            break;
        case LevelEvent::Kind::LevelDone:
            stufeWeiterschalten(account);
            return false;
        case LevelEvent::Kind::Failed:
            leaveWithMessage(event.text);
            return false;
        case LevelEvent::Kind::Outage:
            ausfallMelden(form(), event.text);
            break;
        default:
            onEvent(event);
            break;
        }
    }
    return isLoaded();
}

void LevelWindow::stufeWeiterschalten(const LevelAccountSteps &account)
{
    // The last pass shows with its number before the window goes.
    halt();
    showCounters();
    refresh();
    lblLektion()->setText(QStringLiteral("Lektion %1").arg(account.storedPlace().lessonNumber()));
    backToCourse();
}

void LevelWindow::leaveWithMessage(const QString &message)
{
    halt();
    meldungZeigen(form(), Meldungssymbol::Kritisch, MeldungTitel, message);
    backToCourse();
}

void LevelWindow::formUnload()
{
    account_.release();
    Uebungsrahmen::formUnload();
}

void LevelWindow::backToCourse()
{
    if (isLoaded())
        Fensterwechsel(*this, kurs().fenster);
}

} // namespace tpx
