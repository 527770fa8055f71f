#pragma once

#include "course/levelaccount.h"
#include "course/levelprogress.h"
#include "forms/exerciseframewindow.h"
#include "forms/messagedialog.h"
#include "forms/programtitle.h"

#include <QPointer>
#include <QString>
#include <QTimer>

class QLabel;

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

    // While an advance waits for the data folder, it is tried again this
    // often, also when no key comes.
    static constexpr int kSpeicherTaktMs = kAusfallTaktMs;
    // The retry timer's handler, for tests that move time by hand.
    void speicherTakt();
    bool speicherTaktLaeuft() const;
    // While keys are stored in the background, their outcomes are taken
    // this often, so that an outage is told within moments of the
    // write's wait running out, also when no key comes.
    static constexpr int kSchreibTaktMs = 100;
    void schreibTakt();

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
    // Called as the window goes, before its model does: an advance still
    // waiting for the data folder gets one more try, and if that fails too
    // the child is told that the level must be typed again, rather than
    // losing it unseen.
    void letzterSpeicherversuch();

    // The account the window's model reads and writes.
    RunAccount account_;

  private:
    void stufeWeiterschalten(const LevelAccountSteps &account);
    void backToCourse();
    void stopSpeicherTakt();

    // A child of the form while it is loaded.
    QPointer<QTimer> speicherTimer_;
    QPointer<QTimer> schreibTimer_;
};

} // namespace tpx
