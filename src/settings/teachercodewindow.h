#pragma once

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
    QLabel *lblPin() const { return c_.lblPin; }
    QLineEdit *textPin() const { return c_.textPin; }
    QPushButton *cmdPinOk() const { return c_.cmdPinOk; }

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
    Controls c_;
};

} // namespace tpx
