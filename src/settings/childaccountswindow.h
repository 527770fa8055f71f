#pragma once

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
    QListWidget *file1() const { return c_.file1; }
    QPushButton *cmdNeu() const { return c_.cmdNeu; }
    QPushButton *cmdLoeschen() const { return c_.cmdLoeschen; }
    QFrame *frmNeuesKind() const { return c_.frmNeuesKind; }
    QLineEdit *text1() const { return c_.text1; }
    QPushButton *cmdText1Ok() const { return c_.cmdText1Ok; }
    QFrame *frmEinstellungen() const { return c_.frmEinstellungen; }
    PictureButtonWidget *cmdKonto() const { return c_.cmdKonto; }
    PictureButtonWidget *imgAbbildung() const { return c_.imgAbbildung; }
    QSlider *slider(Regler r) const { return c_.slider[std::size_t(r)]; }
    QLabel *wertLabel(Regler r) const { return c_.wert[std::size_t(r)]; }
    QPushButton *option(Option o, int index) const
    {
        return c_.option[std::size_t(o)][std::size_t(index)];
    }
    QLabel *lblLektionTitel() const { return c_.lblLektionTitel; }
    QLabel *lblStufeTitel() const { return c_.lblStufeTitel; }
    QPlainTextEdit *txtStufeText() const { return c_.txtStufeText; }
    QFrame *frmZeit() const { return c_.frmZeit; }
    QTimer *timer1() const { return c_.timer1; }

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
    Controls c_;
};

} // namespace tpx
