#pragma once

#include "course/levelaccount.h"
#include "course/levelprogress.h"
#include "forms/exerciseframewindow.h"
#include "forms/messagedialog.h"
#include "forms/programtitle.h"

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

namespace tpx {

// What both level windows do with the account side of their model's events,
// written once: show the accuracy that `GenauigkeitAktualisieren` stored,
// take the last look at the counters and go back to the course home once
// `StufeWeiterschalten` has stored the next level, and leave with a German
// message when the account could not be read or written.
class LevelWindow : public Uebungsrahmen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LevelWindow)

  public:
    // The title of every message a level window shows.
    static inline const QString &MeldungTitel = kProgramTitle;

    // The labels the shared steps write, while the window is loaded.
    virtual QLabel *lblLektion() const = 0;
    virtual QLabel *lblGenau() const = 0;

    // While writes are on the way (keys, an advance), their outcomes are
    // taken this often, so that an outage is told within moments of the
    // write's wait running out, also when no key comes, and the window goes
    // back to the course home once the advance is stored. Nothing is taken
    // while a message box of ours is open: it waits for the answer.
    static constexpr int kSchreibTaktMs = 100;
    // The timer's handler, for tests that move time by hand.
    void schreibTakt();
    bool schreibTaktLaeuft() const;
    // The line over the keyboard that tells the child, while the level
    // goes on, that the data folder does not answer or the account can't
    // be written: a notice that asks the child to type on takes no key, so
    // it is no box. Hidden once a write goes through again; nullptr while
    // the window is not loaded.
    QLabel *lblStoerung() const;
    // Where it stands in both level windows: over the hands, below the
    // keyboard's keys and above the lines typed, so that it covers neither.
    static constexpr QRect kStoerungsZeile{8, 356, 784, 50};

  protected:
    explicit LevelWindow(QString name);

    // Acts on the model's events in order. The sounds, the accuracy, the
    // advance and failures are handled here; every other event goes to
    // onEvent(). False when the window was left on the way.
    bool apply(const LevelEvents &events, const LevelAccountSteps &account);

    // The window's own events (flash, pass set-up, time up, special keys).
    virtual void onEvent(const LevelEvent &event) = 0;
    // Stops the window's timers: a message box runs its own event loop, and
    // no pass may go on behind it.
    virtual void halt() = 0;
    // Shows the counters as they stand, before the window goes.
    virtual void showCounters() = 0;
    // Draws the keys judged so far, before a message box covers the window:
    // a key the child sees undrawn behind the box would be typed again and
    // counted as an error.
    virtual void showJudged() = 0;

    // Shows `message` and goes back to the course home.
    void leaveWithMessage(const QString &message);

    // Lets the account go; a window that overrides this calls it at its end.
    void formUnload() override;
    // The model's account steps while the window is loaded, else nullptr.
    virtual LevelAccountSteps *accountSteps() = 0;
    // The model's late outcomes (nachreichen) while the window is loaded.
    virtual LevelEvents nachreichen() = 0;
    // Shows them as the window shows what a key brought (a level whose
    // opening's reads came late sets its pass up here).
    virtual void zeigeNachgereicht(const LevelEvents &events) = 0;
    // Called as the window goes, before its model does: an advance still
    // waiting for the data folder is tried once more now. It stays in the
    // run's queue and is stored once the share answers, whatever window is
    // open then.
    void letzterSpeicherversuch();

    // The account the window's model reads and writes.
    RunAccount account_;

  private:
    void stufeWeiterschalten(const LevelAccountSteps &account);
    void backToCourse();
    void stoerungZeigen(const LevelEvents &events, const LevelAccountSteps &account);

    // Children of the form while it is loaded.
    QPointer<QTimer> schreibTimer_;
    QPointer<QLabel> stoerung_;
    bool stoerungIstStufe_ = false;
};

} // namespace tpx
