#pragma once

#include "forms/popupwindow.h"

class QLabel;

namespace tpx {

// Konto, the account statistics of one child: lesson and level of the course,
// accuracy, texts typed and keystrokes per minute, the three high scores. The
// caller sets `AktuellesKonto` (with or without "._") and shows the window;
// it stays above all windows and closes when another window of ours becomes
// active. It only reads the account file.
class KontoWindow final : public PopupWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KontoWindow)

  public:
    KontoWindow();

    // Controls while loaded, else nullptr.
    QLabel *lblLektion() const { return lblLektion_; }
    QLabel *lblStufe() const { return lblStufe_; }
    QLabel *lblGenau() const { return lblGenau_; }
    QLabel *lblRichtig() const { return lblRichtig_; }
    QLabel *lblAnschlaegeDurchschnitt() const { return lblAnschlaege_; }
    QLabel *lblHighWolken() const { return lblHighWolken_; }
    QLabel *lblHighTetris() const { return lblHighTetris_; }
    QLabel *lblHighFliessband() const { return lblHighFliessband_; }

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formActivate() override;
    void formUnload() override;

  private:
    QLabel *lblLektion_ = nullptr;
    QLabel *lblStufe_ = nullptr;
    QLabel *lblGenau_ = nullptr;
    QLabel *lblRichtig_ = nullptr;
    QLabel *lblAnschlaege_ = nullptr;
    QLabel *lblHighWolken_ = nullptr;
    QLabel *lblHighTetris_ = nullptr;
    QLabel *lblHighFliessband_ = nullptr;
};

} // namespace tpx
