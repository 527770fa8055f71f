#include "course/levelwindow.h"

#include "forms/exercises.h"
#include "forms/fonts.h"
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
        case LevelEvent::Kind::Outage:
        case LevelEvent::Kind::AdvancePending:
            break;
        default:
            onEvent(event);
            break;
        }
    }
    if (!isLoaded())
        return false;
    stoerungZeigen(events, account);
    if (account.wartet()) {
        if (!schreibTimer_)
            schreibTimer_ = formTimer(*form(), kSchreibTaktMs, this, &LevelWindow::schreibTakt);
        // The opening's reads and the advance are taken as soon as they
        // come: the level fills in on a window already on the screen, and
        // its end goes on to the course home without a tick's delay.
        // Not through an outage: each look at the advance may wait a key's
        // wait for it.
        schreibTimer_->setInterval(
            account.oeffnetNoch() || (account.advancePending() && !account.stoerung())
                ? kLesenAbholenMs
                : kSchreibTaktMs);
        if (!schreibTimer_->isActive())
            schreibTimer_->start();
    }
    return true;
}

void LevelWindow::stoerungZeigen(const LevelEvents &events, const LevelAccountSteps &account)
{
    bool gezeigt = false;
    for (const LevelEvent &event : events) {
        const bool stufe = event.kind == LevelEvent::Kind::AdvancePending;
        if (!stufe && event.kind != LevelEvent::Kind::Outage &&
            event.kind != LevelEvent::Kind::NoRight)
            continue;
        // The advance's notice says what a key's would, and more.
        if (!stufe && stoerungIstStufe_ && account.advancePending())
            continue;
        if (!stoerung_) {
            stoerung_ = new QLabel(form());
            stoerung_->setObjectName(QStringLiteral("lblStoerung"));
            stoerung_->setWordWrap(true);
            stoerung_->setAlignment(Qt::AlignCenter);
            stoerung_->setFocusPolicy(Qt::NoFocus);
            stoerung_->setAttribute(Qt::WA_TransparentForMouseEvents);
            stoerung_->setFont(courierNew(9.75, true));
            stoerung_->setStyleSheet(
                QStringLiteral("QLabel { background: rgb(255, 255, 192); color: black;"
                               " border: 2px solid rgb(192, 0, 0); padding: 2px; }"));
            stoerung_->setGeometry(kStoerungsZeile);
        }
        stoerung_->setText(event.text);
        stoerungIstStufe_ = stufe;
        gezeigt = true;
    }
    if (gezeigt) {
        stoerung_->show();
        stoerung_->raise();
    } else if (stoerung_ && !account.stoerung()) {
        stoerung_->hide();
    }
}

QLabel *LevelWindow::lblStoerung() const
{
    return isLoaded() ? stoerung_.data() : nullptr;
}

void LevelWindow::schreibTakt()
{
    LevelAccountSteps *steps = accountSteps();
    if (!steps || !steps->wartet()) {
        if (schreibTimer_)
            schreibTimer_->stop();
        return;
    }
    // A box runs its own event loop, in which this timer fires: what came
    // meanwhile waits until the box is answered, so that no outcome
    // switches the box's window away under it.
    if (meldungOffen())
        return;
    zeigeNachgereicht(nachreichen());
}

bool LevelWindow::schreibTaktLaeuft() const
{
    return schreibTimer_ && schreibTimer_->isActive();
}

void LevelWindow::letzterSpeicherversuch()
{
    // The timer and the line go with this form; the next loading makes its own.
    schreibTimer_.clear();
    stoerung_.clear();
    LevelAccountSteps *steps = accountSteps();
    if (!steps || !steps->advancePending())
        return;
    LevelEvents events;
    steps->retryAdvance(events);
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
