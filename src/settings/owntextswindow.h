#pragma once

#include "forms/loadedparts.h"
#include "platform/clock.h"
#include "settings/owntexts.h"
#include "settings/owntextspage.h"
#include "settings/settingschildwindow.h"

#include <chrono>
#include <cstdint>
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
// window. Every file operation of the page (the opening's reads, a
// selection, a save, a new text, a deletion) runs behind the window
// (EigeneTexteSeite), in the order the teacher asked for them: on a share
// typing and painting never wait for the server. The page is shown at once
// and filled in as the reads come; while a text is being read the editor is
// hidden, and a save still on its way when the teacher leaves the page or
// the settings mode is done all the same, its failure told. A line on the
// page says so when the data folder does not answer.
class OwnTextsWindow final : public SettingsChildWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OwnTextsWindow)

  public:
    // `uhr` times how long the page's file work has waited.
    explicit OwnTextsWindow(const Clock &uhr = systemClock());

    // Timer1_Timer, every 100 ms: the length label, the editor frame shown
    // exactly while a text is shown, the line on a data folder that does not
    // answer, and the outcomes of the file work that a box held back.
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
    // The line that says the data folder does not answer.
    QLabel *lblAusfall() const { return ui_ ? ui_->lblAusfall : nullptr; }
    QTimer *timer1() const { return ui_ ? ui_->timer1 : nullptr; }
    // The single shot that saves a change once the typing pauses.
    QTimer *speicherTimer() const { return ui_ ? ui_->speicherTimer : nullptr; }

    // The pause after the last change before it is saved.
    static constexpr int kSpeicherPauseMs = 1000;
    // How long a click or the opening waits for its reads before the page
    // is drawn without them: on a local disk they are done by then, and the
    // page is drawn whole.
    static constexpr std::chrono::milliseconds kLesenWarten{50};

  protected:
    QWidget *createForm() override;
    void formActivate() override;
    void formDeactivate() override;
    void formUnload() override;

  private:
    // The list as the file work left it, nothing selected, the editor empty.
    void listeFuellen(const QStringList &liste);
    void eintragWaehlen(int zeile);
    void fileTextClick(int zeile);
    void text1Change();
    // Saves the editor's text if it changed since the last save: asked for,
    // not waited for. Only a text too large to save fails here.
    TextResult<void> ausstehendesSpeichern();
    void speicherTimerTimer();
    void cmdNeuerTextClick();
    void cmdAufgabeOkClick();
    void cmdTextLoeschenClick();
    // Takes the outcomes of the file work that are ready, in order, while
    // no box of ours is open; when the page has gone, only what failed is
    // told.
    void ergebnisseNehmen();
    void ergebnisseNehmen(bool imListenSignal);
    void ergebnisAnwenden(const TexteErgebnis &ergebnis);
    // The text `eintrag` read for the editor.
    void textZeigen(const TexteErgebnis &ergebnis);
    // After a failure: the message, then the list as the file work read it
    // anew (or, for a text too large to save, with that text still
    // selected).
    void fehlerZeigen(TextFehler art, const QString &meldung,
                      const std::optional<QStringList> &liste = std::nullopt);
    void hinweisZeigen(const QString &hinweis);
    QWidget *boxBesitzer();

    EigeneTexteSeite seite_;
    // The text the editor holds, "" while none is shown (also while one is
    // being read).
    QString angezeigt_;
    // The page's latest opening: what was asked for before belongs to a
    // page that has gone.
    std::uint64_t oeffnungNr_ = 0;
    // The latest selection (or opening) asked for: an older one's text is
    // not shown.
    std::uint64_t auswahlNr_ = 0;
    // A new text asked for and not yet made.
    bool legtAn_ = false;
    // The texts' folder could not be reached when it was last opened: the
    // page's line says so until it is opened again.
    bool ordnerFern_ = false;
    bool ungespeichert_ = false;
    // Outcomes wait for a box to be answered, and are then taken.
    bool nehmenGeplant_ = false;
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
        QLabel *lblAusfall = nullptr;
        QTimer *timer1 = nullptr;
        QTimer *speicherTimer = nullptr;
    };
    LoadedParts<Controls> ui_;
};

} // namespace tpx
