#pragma once

#include "forms/loadedparts.h"
#include "settings/settingschildwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tpx {

// einstCode, the teacher code: shows the code that opens the settings mode
// and stores a new one of four digits. A code that can't be stored ends the
// program after a message.
class TeacherCodeWindow final : public SettingsChildWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TeacherCodeWindow)

  public:
    TeacherCodeWindow();

    // Controls while loaded, else nullptr.
    QLabel *lblPin() const { return ui_ ? ui_->lblPin : nullptr; }
    QLineEdit *textPin() const { return ui_ ? ui_->textPin : nullptr; }
    QPushButton *cmdPinOk() const { return ui_ ? ui_->cmdPinOk : nullptr; }

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formUnload() override;

  private:
    void cmdPinOkClick();

    struct Controls {
        QLabel *lblPin = nullptr;
        QLineEdit *textPin = nullptr;
        QPushButton *cmdPinOk = nullptr;
    };
    LoadedParts<Controls> ui_;
};

} // namespace tpx
