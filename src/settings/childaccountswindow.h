#pragma once

#include "forms/loadedparts.h"
#include "settings/childaccounts.h"
#include "settings/coursesettings.h"
#include "settings/settingschildwindow.h"

#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace tpx {

class PictureButtonWidget;

// einstTastatur, "Kurs-Konten": the accounts of the chosen group with the
// panels that create one and that show the course settings of the selected
// one, each change stored at once. It closes as soon as another window of
// the program becomes active; the pop-ups it opens itself (the account
// statistics and the lesson picture) don't close it, as its own message
// boxes don't.
class ChildAccountsWindow final : public SettingsChildWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChildAccountsWindow)

  public:
    ChildAccountsWindow();

    // Timer1_Timer, every 50 ms: the speed panel shows only with practice
    // against time.
    void Timer1_Timer();
    // The panel's lesson number; it outlives the window's unload.
    int lektion() const { return lektion_; }

    // Controls while loaded, else nullptr.
    QListWidget *file1() const { return ui_ ? ui_->file1 : nullptr; }
    QPushButton *cmdNeu() const { return ui_ ? ui_->cmdNeu : nullptr; }
    QPushButton *cmdLoeschen() const { return ui_ ? ui_->cmdLoeschen : nullptr; }
    QFrame *frmNeuesKind() const { return ui_ ? ui_->frmNeuesKind : nullptr; }
    QLineEdit *text1() const { return ui_ ? ui_->text1 : nullptr; }
    QPushButton *cmdText1Ok() const { return ui_ ? ui_->cmdText1Ok : nullptr; }
    QFrame *frmEinstellungen() const { return ui_ ? ui_->frmEinstellungen : nullptr; }
    PictureButtonWidget *cmdKonto() const { return ui_ ? ui_->cmdKonto : nullptr; }
    PictureButtonWidget *imgAbbildung() const { return ui_ ? ui_->imgAbbildung : nullptr; }
    QSlider *slider(Regler r) const { return ui_ ? ui_->slider[std::size_t(r)] : nullptr; }
    QLabel *wertLabel(Regler r) const { return ui_ ? ui_->wert[std::size_t(r)] : nullptr; }
    QPushButton *option(Option o, int index) const
    {
        return ui_ ? ui_->option[std::size_t(o)][std::size_t(index)] : nullptr;
    }
    QLabel *lblLektionTitel() const { return ui_ ? ui_->lblLektionTitel : nullptr; }
    QLabel *lblStufeTitel() const { return ui_ ? ui_->lblStufeTitel : nullptr; }
    QPlainTextEdit *txtStufeText() const { return ui_ ? ui_->txtStufeText : nullptr; }
    QFrame *frmZeit() const { return ui_ ? ui_->frmZeit : nullptr; }
    QTimer *timer1() const { return ui_ ? ui_->timer1 : nullptr; }

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formActivate() override;
    void formDeactivate() override;
    void formUnload() override;

  private:
    void baueEinstellungen(QWidget *panel);
    // The list read anew; the selected entry stays selected while it is there.
    void listeLesen();
    // The list as read last, with `auswahl` selected quietly when it is there;
    // without it the settings panel closes.
    void listeFuellen(const QString &auswahl);
    QString gewaehlt() const;
    void file1Click();
    void cmdNeuClick();
    void Namenseingabe();
    void cmdText1OkClick();
    void cmdLoeschenClick();
    void cmdKontoClick();
    void imgAbbildungClick();
    void EinstellungenLaden();
    void reglerBewegt(Regler regler, int wert);
    void optionGewaehlt(Option option, int index);
    // Runs the teacher's change of the course panel on the selected account.
    void EinstellungenSpeichern(const std::function<WriteResult()> &aenderung);
    void gespeichert(const WriteResult &ergebnis);
    // The panel shows `anzeige`, without a single notification of its controls.
    void anzeigen(const Kursanzeige &anzeige);
    void fehlerZeigen(const QString &titel, const QString &meldung);
    void eigenesPopupZeigen(const QString &name);
    void popupGeschlossen();
    bool istEigenesPopup(const FormWindow *window) const;

    int lektion_ = 1;
    bool meldungAusstehend_ = false;

    struct Controls {
        std::optional<ChildAccounts> konten;
        // What was said about accounts left out of the list, to say it once.
        QString nichtAngezeigtGesagt;
        std::optional<CourseSettings> kurs;
        QListWidget *file1 = nullptr;
        QPushButton *cmdNeu = nullptr;
        QPushButton *cmdLoeschen = nullptr;
        QFrame *frmNeuesKind = nullptr;
        QLineEdit *text1 = nullptr;
        QPushButton *cmdText1Ok = nullptr;
        QFrame *frmEinstellungen = nullptr;
        PictureButtonWidget *cmdKonto = nullptr;
        PictureButtonWidget *imgAbbildung = nullptr;
        std::array<QSlider *, 4> slider{};
        std::array<QLabel *, 4> wert{};
        std::array<std::array<QPushButton *, 2>, 3> option{};
        std::array<QButtonGroup *, 3> paar{};
        QLabel *lblLektionTitel = nullptr;
        QLabel *lblStufeTitel = nullptr;
        QPlainTextEdit *txtStufeText = nullptr;
        QFrame *frmZeit = nullptr;
        QTimer *timer1 = nullptr;
    };
    LoadedParts<Controls> ui_;
};

} // namespace tpx
