#pragma once

#include "forms/loadedparts.h"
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
    PictureButtonWidget *image2(int i) const
    {
        return ui_ ? ui_->image2[std::size_t(i - 1)] : nullptr;
    }
    QCheckBox *chkUebung(int i) const { return ui_ ? ui_->chkUebung[std::size_t(i - 1)] : nullptr; }
    QLineEdit *txtUmbenennen() const { return ui_ ? ui_->txtUmbenennen : nullptr; }
    QPushButton *cmdUmbenennenOK() const { return ui_ ? ui_->cmdUmbenennenOK : nullptr; }
    // The end of a picture flash (a 50 ms single shot).
    QTimer *blinkTimer() const { return ui_ ? ui_->blink : nullptr; }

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
    LoadedParts<Controls> ui_;
};

} // namespace tpx
