#include "course/levelwindow.h"

#include "forms/exercises.h"
#include "forms/loadedparts.h"
#include "forms/messagedialog.h"
#include "forms/windowswitch.h"
#include "platform/klangspielen.h"

#include <QLabel>
#include <algorithm>

namespace tpx {

LevelWindow::LevelWindow(QString name)
    : Uebungsrahmen(std::move(name), kurs().titel, DritterKnopf::ZurueckZumKurs)
{
}

bool LevelWindow::apply(const LevelEvents &events, const LevelAccountSteps &account)
{
    // The advance's message tells the key's outage too, and what the child
    // needs to know besides: one message for both.
    const bool advancePending = std::ranges::any_of(events, [](const LevelEvent &event) {
        return event.kind == LevelEvent::Kind::AdvancePending;
    });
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
        case LevelEvent::Kind::NoRight:
            showJudged();
            rechteFehlerMelden(form(), event.text);
            break;
        case LevelEvent::Kind::Outage:
        case LevelEvent::Kind::AdvancePending:
            showJudged();
            if (event.kind == LevelEvent::Kind::Outage) {
                if (!advancePending)
                    ausfallMelden(form(), event.text);
            } else if (!ausfallMelden(form(), event.text)) {
                // A key told the outage already; that the level waits is news.
                meldungZeigen(form(), Meldungssymbol::Kritisch, MeldungTitel, event.text);
            }
            // Started after the message, so that no advance is stored
            // behind its box.
            if (isLoaded() && account.advancePending()) {
                if (!speicherTimer_)
                    speicherTimer_ =
                        formTimer(*form(), kSpeicherTaktMs, this, &LevelWindow::speicherTakt);
                speicherTimer_->start();
            }
            break;
        default:
            onEvent(event);
            break;
        }
    }
    if (isLoaded() && account.schreibtNoch()) {
        if (!schreibTimer_)
            schreibTimer_ = formTimer(*form(), kSchreibTaktMs, this, &LevelWindow::schreibTakt);
        if (!schreibTimer_->isActive())
            schreibTimer_->start();
    }
    return isLoaded();
}

void LevelWindow::schreibTakt()
{
    LevelAccountSteps *steps = accountSteps();
    if (!steps || !steps->schreibtNoch()) {
        if (schreibTimer_)
            schreibTimer_->stop();
        return;
    }
    LevelEvents events;
    steps->nachreichen(events);
    apply(events, *steps);
}

void LevelWindow::speicherTakt()
{
    LevelAccountSteps *steps = accountSteps();
    if (!steps || !steps->advancePending()) {
        stopSpeicherTakt();
        return;
    }
    LevelEvents events;
    steps->retryAdvance(events);
    apply(events, *steps);
}

bool LevelWindow::speicherTaktLaeuft() const
{
    return speicherTimer_ && speicherTimer_->isActive();
}

void LevelWindow::stopSpeicherTakt()
{
    if (speicherTimer_)
        speicherTimer_->stop();
}

void LevelWindow::letzterSpeicherversuch()
{
    // The timers go with this form; the next loading makes its own.
    stopSpeicherTakt();
    speicherTimer_.clear();
    schreibTimer_.clear();
    LevelAccountSteps *steps = accountSteps();
    if (!steps || !steps->advancePending())
        return;
    LevelEvents events;
    steps->retryAdvance(events);
    if (steps->advancePending()) {
        meldungZeigen(form(), Meldungssymbol::Kritisch, MeldungTitel, stufeVerlorenText());
        return;
    }
    // Stored now; the window goes anyway, but an account gone meanwhile
    // is still said.
    for (const LevelEvent &event : events)
        if (event.kind == LevelEvent::Kind::Failed)
            meldungZeigen(form(), Meldungssymbol::Kritisch, MeldungTitel, event.text);
}

void LevelWindow::stufeWeiterschalten(const LevelAccountSteps &account)
{
    stopSpeicherTakt();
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
    stopSpeicherTakt();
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
