#pragma once

#include "forms/formwindow.h"
#include "platform/singleinstance.h"
#include "shell/startup.h"

#include <QPointer>
#include <QTimer>
#include <chrono>
#include <optional>

namespace tpx {

// frmStart: the first window of the program. It asks the user to wait and,
// once it is painted, runs the start-up checks; then it hands over to the
// cover window and the title page, or to the data folder dialog, or ends the
// program after its message.
class StartWindow final : public FormWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartWindow)

  public:
    explicit StartWindow(const QString &lockPath = SingleInstance::defaultLockPath());

    // Whether the checks have run, and how they ended.
    bool gestartet() const { return gestartet_; }
    const Startergebnis &ergebnis() const { return ergebnis_; }
    // Whether the window waits for the data folder's checks.
    bool wartet() const { return laufend_.has_value(); }

    // A seam for tests: the data folder's checks and how long they are
    // waited for (ordnerPruefungen and Startfrist by default).
    void pruefungEinsetzen(Ordnerpruefung::Pruefung pruefung, std::chrono::milliseconds frist);

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formActivate() override;
    bool formEvent(QEvent *event) override;
    // The window hands over by itself once the checks have answered, and
    // asks whether to go on when they don't: a close by the window system
    // is turned down, so the start neither stops half-way nor leaves a
    // check running without a window to answer to.
    void formClose() override {}

  private:
    void starten();
    // The checks' answer has come (a queued call from their thread).
    void warten();

  public:
    // The bound of the wait for the checks has passed: the window asks
    // whether to try again unless the server answered meanwhile. The
    // timer's handler, for tests.
    void fristAbgelaufen();

  private:
    void ende(std::optional<Startergebnis> antwort);
    void abschliessen();
    // The cover and the title page, built while the checks run; taken down
    // again where the start-up does not lead to them.
    void vorbauen();
    void vorgebautesAbbauen();

    SingleInstance einzigeKopie_;
    bool geplant_ = false;
    bool gemalt_ = false;
    bool gestartet_ = false;
    Startergebnis ergebnis_;
    Ordnerpruefung::Pruefung pruefung_ = ordnerPruefungen;
    std::chrono::milliseconds frist_ = Startfrist;
    std::optional<Ordnerpruefung> laufend_;
    // The checks' answered calls when the bound last passed.
    int schritteBeiFrist_ = 0;
    // The bound of the checks, a single shot.
    QPointer<QTimer> fristUhr_;
};

} // namespace tpx
