#pragma once

#include "forms/loadedparts.h"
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
    ~HelpWindow() override;

    // The controls while loaded.
    QLabel *lblUebung() const;
    QLabel *label1() const;
    // The text chosen at the last activation.
    const QString &hilfetext() const { return hilfetext_; }

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formActivate() override;
    void formUnload() override;

  private:
    QString hilfetext_;
    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
