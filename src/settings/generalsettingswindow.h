#pragma once

#include "records/gruppeneinstellungen.h"
#include "settings/settingschildwindow.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tpx {

class PictureButtonWidget;

// einstAllgemein, the general settings of the chosen group: five check boxes
// release or withhold the exercises, read from the group's settings when the
// window opens and stored whenever it closes; and the rename of the group,
// after which the settings mode returns to the group list.
class GeneralSettingsWindow final : public SettingsChildWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GeneralSettingsWindow)

  public:
    GeneralSettingsWindow();

    // Controls while loaded, else nullptr; i from 1 to 5.
    PictureButtonWidget *image2(int i) const { return c_.image2[std::size_t(i - 1)]; }
    QCheckBox *chkUebung(int i) const { return c_.chkUebung[std::size_t(i - 1)]; }
    QLineEdit *txtUmbenennen() const { return c_.txtUmbenennen; }
    QPushButton *cmdUmbenennenOK() const { return c_.cmdUmbenennenOK; }
    // The end of a picture flash (a 50 ms single shot).
    QTimer *blinkTimer() const { return c_.blink; }

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void EinstellungenLaden();
    void EinstellungenSpeichern();
    void bildBlinken(int i);
    void bildGedrueckt(int i);
    void cmdUmbenennenOKClick();

    struct Controls {
        std::array<PictureButtonWidget *, gruppensatz::uebungen> image2{};
        std::array<QCheckBox *, gruppensatz::uebungen> chkUebung{};
        QLineEdit *txtUmbenennen = nullptr;
        QPushButton *cmdUmbenennenOK = nullptr;
        QTimer *blink = nullptr;
    };
    Controls c_;
};

} // namespace tpx
