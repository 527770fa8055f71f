#pragma once

#include "platform/singleinstance.h"
#include "forms/formwindow.h"
#include "shell/startup.h"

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

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formActivate() override;
    bool formEvent(QEvent *event) override;

  private:
    void starten();

    SingleInstance einzigeKopie_;
    bool geplant_ = false;
    bool gemalt_ = false;
    bool gestartet_ = false;
    Startergebnis ergebnis_;
};

} // namespace tpx
