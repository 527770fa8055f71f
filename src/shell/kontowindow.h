#pragma once

#include "forms/loadedparts.h"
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
    ~KontoWindow() override;

    // Controls while loaded, else nullptr.
    QLabel *lblLektion() const;
    QLabel *lblStufe() const;
    QLabel *lblGenau() const;
    QLabel *lblRichtig() const;
    QLabel *lblAnschlaegeDurchschnitt() const;
    QLabel *lblHighWolken() const;
    QLabel *lblHighTetris() const;
    QLabel *lblHighFliessband() const;

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formActivate() override;
    void formUnload() override;

  private:
    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
