#pragma once

#include "forms/popupwindow.h"

class QLabel;

namespace tpx {

// Hilfe: a small pop-up above the exercise that names the exercise chosen on
// the title page and explains it. It closes as soon as another window of the
// program (the exercise) becomes active again.
class HelpWindow final : public PopupWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpWindow)

  public:
    HelpWindow();

    // The controls while loaded.
    QLabel *lblUebung() const { return lblUebung_; }
    QLabel *label1() const { return label1_; }
    // The text chosen at the last activation.
    const QString &hilfetext() const { return hilfetext_; }

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formActivate() override;
    void formUnload() override;

  private:
    QString hilfetext_;
    QLabel *lblUebung_ = nullptr;
    QLabel *label1_ = nullptr;
};

} // namespace tpx
