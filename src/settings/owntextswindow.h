#pragma once

#include "forms/loadedparts.h"
#include "settings/owntexts.h"
#include "settings/settingschildwindow.h"

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace tpx {

class TextEditor;

// einstTexte, the own texts: the list of texts, of which the selected one is
// the chosen group's text, an editor, and the buttons that create and delete
// texts. It closes as soon as it stops being the active window.
//
// A change is saved a second after the last key, and always before the
// teacher leaves the text (another text, a new one, a deletion) or the
// window: on a share a save takes several file operations, which typing
// must never wait for.
class OwnTextsWindow final : public SettingsChildWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OwnTextsWindow)

  public:
    OwnTextsWindow();

    // Timer1_Timer, every 100 ms: the length label, and the editor frame
    // shown exactly while a text is selected.
    void Timer1_Timer();

    // Controls while loaded, else nullptr.
    QListWidget *fileText() const { return ui_ ? ui_->fileText : nullptr; }
    QPushButton *cmdNeuerText() const { return ui_ ? ui_->cmdNeuerText : nullptr; }
    QPushButton *cmdTextLoeschen() const { return ui_ ? ui_->cmdTextLoeschen : nullptr; }
    QFrame *frmNeuerText() const { return ui_ ? ui_->frmNeuerText : nullptr; }
    QLineEdit *txtNeuerText() const { return ui_ ? ui_->txtNeuerText : nullptr; }
    QPushButton *cmdAufgabeOk() const { return ui_ ? ui_->cmdAufgabeOk : nullptr; }
    QFrame *frmText() const { return ui_ ? ui_->frmText : nullptr; }
    TextEditor *text1() const { return ui_ ? ui_->text1 : nullptr; }
    QLabel *lblLaenge() const { return ui_ ? ui_->lblLaenge : nullptr; }
    QTimer *timer1() const { return ui_ ? ui_->timer1 : nullptr; }
    // The single shot that saves a change once the typing pauses.
    QTimer *speicherTimer() const { return ui_ ? ui_->speicherTimer : nullptr; }

    // The pause after the last change before it is saved.
    static constexpr int kSpeicherPauseMs = 1000;

  protected:
    QWidget *createForm() override;
    void formActivate() override;
    void formDeactivate() override;
    void formUnload() override;

  private:
    void listeFuellen();
    void eintragWaehlen(int zeile);
    void fileTextClick(int zeile);
    void text1Change();
    // Saves the editor's text if it changed since the last save.
    TextResult<void> ausstehendesSpeichern();
    void speicherTimerTimer();
    void cmdNeuerTextClick();
    void cmdAufgabeOkClick();
    void cmdTextLoeschenClick();
    // After a failure: the message, then the list as the rules read it anew
    // (or, for a text too large to save, with that text still selected).
    void fehlerZeigen(TextFehler art, const QString &meldung);

    std::optional<EigeneTexte> texte_;
    bool ungespeichert_ = false;
    // What was said about texts left out of the list, to say it once.
    QString nichtAngezeigtGesagt_;

    struct Controls {
        QListWidget *fileText = nullptr;
        QPushButton *cmdNeuerText = nullptr;
        QPushButton *cmdTextLoeschen = nullptr;
        QFrame *frmNeuerText = nullptr;
        QLineEdit *txtNeuerText = nullptr;
        QPushButton *cmdAufgabeOk = nullptr;
        QFrame *frmText = nullptr;
        TextEditor *text1 = nullptr;
        QLabel *lblLaenge = nullptr;
        QTimer *timer1 = nullptr;
        QTimer *speicherTimer = nullptr;
    };
    LoadedParts<Controls> ui_;
};

} // namespace tpx
