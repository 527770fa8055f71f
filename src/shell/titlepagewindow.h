#pragma once

#include "forms/formwindow.h"
#include "forms/loadedparts.h"
#include "records/backgroundread.h"
#include "records/gruppeneinstellungen.h"
#include "shell/titlepage.h"
#include "shell/titlepagepanels.h"

class QLabel;
class QListWidget;
class QScrollBar;

namespace tpx {

class PictureButtonWidget;

// Lern1, the title page: a child picks its group, its name and an exercise;
// the exercise window then replaces the page through the window switch. The
// page redoes its set-up each time it becomes the active window of the
// program, and after an exercise it reopens in the same child's exercise
// choice: at once, from what it holds (the child's group and releases), and
// it reads behind the run's writes, off the window's thread, whether the
// group is still there and what it releases now (see BackgroundRead). The
// groups are read the same way whenever the group choice is shown.
//
// The three panels of the bottom bar (teacher code, information, end
// question) share the window: their frames are here, hidden, for the panel
// code to fill.
class TitlePageWindow final : public FormWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitlePageWindow)

  public:
    TitlePageWindow();
    ~TitlePageWindow() override;

    bool isMainWindow() const override { return true; }

    // The pictures the page shows when it first comes up.
    static QStringList pictures();

    // Zurück: back to the group choice, read again; changes no shared
    // variable.
    void zurueck();

    // The six frames in the middle of the page.
    enum class Rahmen { Klasse, Namen, Sprache, Pin, Info, Ende };

    // Controls while loaded, else nullptr.
    QWidget *rahmen(Rahmen r) const;
    QLabel *lblGruppe(int i) const;
    QScrollBar *scrGruppe() const;
    QListWidget *file1() const;
    QLabel *txtKeineKonten() const;
    // i from 1 to 5
    PictureButtonWidget *cmdUebung(int i) const;
    PictureButtonWidget *cmdKonto() const;
    PictureButtonWidget *cmdAllesZurueck() const;
    PictureButtonWidget *cmdLehrkraft() const;
    PictureButtonWidget *cmdInfo() const;
    PictureButtonWidget *imgEnde() const;
    QLabel *lblName() const;
    QLabel *lblKlasse() const;
    QLabel *lblUeb() const;
    // Stands in the group choice while the data folder can't be reached.
    QLabel *txtAusfall() const;

    // While the groups can't be read because the data folder can't be
    // reached, the page reads them again every kAusfallTaktMs and then sets
    // itself up as it would have: the timer's handler, for tests.
    void ausfallTakt();
    bool ausfallTaktLaeuft() const;
    // While reads are on the way, every kLesenAbholenMs: takes them once
    // they have come, and says in the group choice that the data folder
    // does not answer once they have waited kLesenBisAusfall. The timer's
    // handler, for tests.
    void leseTakt();

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formActivate() override;
    void formUnload() override;
    void formClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *buildFrame(QWidget *form, Rahmen r, const QString &title);
    void buildGroupChoice(QWidget *frame);
    void buildNameChoice(QWidget *frame);
    void buildExerciseChoice(QWidget *frame);
    void buildBottomBar(QWidget *form);

    void gruppenzeilenFuellen();
    void gruppeGedrueckt(int zeile);
    void nameGedrueckt(QMouseEvent *event);
    void uebungGeklickt(int i);
    void kontoGeklickt();
    void allesZurueckGeklickt();
    // The group choice as it was read last.
    void gruppenwahlZeigen();
    // Back to the group choice with the rows read anew, for a group folder
    // that is gone (another computer deleted or renamed it).
    void gruppeVerschwunden();
    // Fills the rows with the groups held, and reads them anew behind; when
    // the data folder can't be reached, the outage is said in the group
    // choice and the timer runs.
    void gruppenLesenUndFuellen();
    // The rows and the scroll range of the groups as the page holds them.
    void gehalteneGruppenFuellen();
    struct Gruppenlesung {
        QStringList gruppen;
        int fehler = 0;
    };
    void gruppenGelesen(const Gruppenlesung &gelesen);
    // The group choice says that the data folder can't be reached.
    void ausfallZeigen();
    // The exercise choice of the last child as the page holds it.
    void wahlZeigen();
    // Reads behind whether the last child's group is still there and what
    // it releases; the result restores the choice, or says why it can't.
    void wahlPruefen();
    struct Wahlpruefung {
        QString gruppe;
        bool ordnerDa = false;
        int fehler = 0;
        Freigaben freigaben{};
    };
    void wahlGeprueft(const Wahlpruefung &gelesen);
    void einrichten();
    // False when the group's folder can't be opened; `fehler` then says why.
    bool namenslisteSetzen(const QString &gruppe, int *fehler = nullptr);

    QStringList gruppen_;
    // The releases of the group `freigabenGruppe_` as last read.
    Freigaben freigaben_{};
    QString freigabenGruppe_;
    BackgroundRead<Gruppenlesung> gruppenLesung_;
    BackgroundRead<Wahlpruefung> wahlLesung_;
    // Why accounts of the group shown are not in its list (links), and what
    // was said of it, to say it once.
    QString nichtAngezeigt_;
    QString nichtAngezeigtGesagt_;
    // The teacher code, information and end panels; the code cache lives here.
    TitlePagePanels panels_;

    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
