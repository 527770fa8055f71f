#pragma once

#include "forms/loadedparts.h"
#include "settings/settingschildwindow.h"

#include <array>

class QLabel;

namespace tpx {

class PictureButtonWidget;

// einstHaupt, the start page of a chosen group: three picture buttons open
// the accounts, the general settings and the own texts.
class StartPageWindow final : public SettingsChildWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartPageWindow)

  public:
    StartPageWindow();

    // The picture buttons by their index 1 to 3 (cmd(3) stands in the
    // middle, cmd(2) on the right); the labels Label1(0..3). While loaded.
    PictureButtonWidget *cmd(int index) const
    {
        return ui_ ? ui_->cmd[std::size_t(index - 1)] : nullptr;
    }
    QLabel *label1(int index) const { return ui_ ? ui_->label1[std::size_t(index)] : nullptr; }

  protected:
    QWidget *createForm() override;
    void formUnload() override;

  private:
    void cmdClick(int index);

    struct Controls {
        std::array<PictureButtonWidget *, 3> cmd{};
        std::array<QLabel *, 4> label1{};
    };
    LoadedParts<Controls> ui_;
};

} // namespace tpx
