#pragma once

#include "forms/formwindow.h"
#include "forms/loadedparts.h"
#include "settings/groupbar.h"

class QAction;
class QLabel;
class QMdiArea;
class QTimer;

namespace tpx {

// einst0, the settings mode: a maximized frame whose settings windows open
// inside it, one at a time; the group bar shows the chosen group or blinks a
// warning that none is chosen. It opens on the group list with no group
// chosen; closing it (close button, system menu, Alt+F4) closes its child
// with the child's own closing work and shows the title page again.
class SettingsFrameWindow final : public FormWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsFrameWindow)

  public:
    SettingsFrameWindow();

    bool isMainWindow() const override { return true; }
    QMdiArea *mdiArea() const override { return ui_ ? ui_->area : nullptr; }

    // Closes every child window (and the data folder dialog) in a fixed
    // order, each with its own closing work; one that is not open is left
    // alone. May be called from a child's own handler: the child's window
    // goes later, its instance stays.
    void Unloaden();
    // Unloaden, then shows the window `name`. A window that does not exist in
    // this program yet changes nothing at all.
    void oeffnen(const QString &name);

    // The group bar's caption; the bar is repainted at once.
    void setGruppenleiste(const QString &caption);
    void keineGruppeZeigen() { setGruppenleiste(GroupBar::keineGruppeText()); }
    const GroupBar &gruppenleiste() const { return bar_; }

    // Timer1_Timer, every 300 ms: the bar blinks, and while no group is
    // chosen the accounts window is closed.
    void Timer1_Timer();

    // Controls while loaded, else nullptr.
    QLabel *lblKlasse() const { return ui_ ? ui_->lblKlasse : nullptr; }
    QAction *klassen() const { return ui_ ? ui_->klassen : nullptr; }
    QAction *hauptmenue() const { return ui_ ? ui_->hauptmenue : nullptr; }
    QAction *code() const { return ui_ ? ui_->code : nullptr; }
    QAction *datenablage() const { return ui_ ? ui_->datenablage : nullptr; }
    QTimer *timer1() const { return ui_ ? ui_->timer1 : nullptr; }

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formUnload() override;
    void showForm(QWidget &form) override;
    bool formEvent(QEvent *event) override;

  private:
    void hauptmenueClick();
    void datenablageClick();
    void leisteMalen();

    struct Controls {
        QLabel *lblKlasse = nullptr;
        QMdiArea *area = nullptr;
        QAction *klassen = nullptr;
        QAction *hauptmenue = nullptr;
        QAction *code = nullptr;
        QAction *datenablage = nullptr;
        QTimer *timer1 = nullptr;
    };
    LoadedParts<Controls> ui_;
    GroupBar bar_;
};

} // namespace tpx
