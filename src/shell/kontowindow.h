#pragma once

#include "forms/loadedparts.h"
#include "forms/popupwindow.h"
#include "records/backgroundread.h"
#include "shell/kontoanzeige.h"

class QLabel;

namespace tpx {

// Konto, the account statistics of one child: lesson and level of the course,
// accuracy, texts typed and keystrokes per minute, the three high scores. The
// caller sets `AktuellesKonto` (with or without "._") and shows the window;
// it stays above all windows and closes when another window of ours becomes
// active. It only reads the account file, behind the run's writes and off
// the window's thread (see BackgroundRead): the window is on the screen at
// once, and the figures come in when they are read.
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
    // Stands over the figures while the data folder does not answer.
    QLabel *lblHinweis() const;

    static inline const QString Ausfallhinweis =
        QStringLiteral("Die Datenablage ist gerade nicht erreichbar. Der Kontostand erscheint, "
                       "sobald sie wieder antwortet.");

    // While the read is on the way, every kLesenAbholenMs: the figures once
    // they have come, the note that the data folder does not answer once
    // they have waited kLesenBisAusfall. The timer's handler, for tests.
    void leseTakt();
    // While the data folder can't be reached, the figures are read again
    // every kAusfallTaktMs. The timer's handler, for tests.
    void ausfallTakt();

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formActivate() override;
    void formUnload() override;

  private:
    void lesen();
    void zeigen(const Kontoanzeige &anzeige);
    // No figures: none known yet, or none that are the child's.
    void leeren();

    BackgroundRead<Kontoanzeige> lesung_;

    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
