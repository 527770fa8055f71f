#pragma once

#include "forms/loadedparts.h"
#include "records/teachercode.h"

#include <QObject>
#include <functional>

class QLabel;
class QWidget;

namespace tpx {

class EndPanel;
class FormWindow;
class InfoPanel;
class PictureButtonWidget;
class TeacherCodePanel;

// The three panels of the title page's bottom bar: the teacher code, the
// information and the end question. The title page owns one instance for the
// run (the code cache lives in it), hands its frames over through aufbauen()
// each time it is loaded and takes them back in abbauen() when it is
// unloaded. A panel is built into its frame when it is first asked for: none
// is on the page when it first comes up, and the start-up need not wait for
// them.
class TitlePagePanels final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitlePagePanels)

  public:
    // What the panels use of the loaded title page.
    struct Seite {
        FormWindow *fenster = nullptr; // Lern1
        QWidget *frmKlasse = nullptr;
        QWidget *frmPin = nullptr;
        QWidget *frmInfo = nullptr;
        QWidget *frmEnde = nullptr;
        PictureButtonWidget *cmdLehrkraft = nullptr;
        PictureButtonWidget *cmdInfo = nullptr;
        PictureButtonWidget *imgEnde = nullptr;
        PictureButtonWidget *cmdAllesZurueck = nullptr;
        QLabel *lblKlasse = nullptr;
        QLabel *lblName = nullptr;
        // Zurück: the page back to its group choice.
        std::function<void()> zurueck;
    };

    TitlePagePanels();
    ~TitlePagePanels() override;

    void aufbauen(const Seite &seite);
    void abbauen();

    // The panels while the page is loaded, else nullptr.
    TeacherCodePanel *pinPanel();
    InfoPanel *infoPanel();
    EndPanel *endPanel();
    const Codepruefung &codepruefung() const { return code_; }

    // The name of the settings mode's frame window.
    static QString einstellungsmodus();

    // The end question, as the end picture opens it.
    void endeFragen() { imgEndeClick(); }

  private:
    void cmdLehrkraftClick();
    void codePruefen(bool perOk);
    void command1Click();
    void cmdInfoClick();
    void linkClick();
    void cmdInfoOkClick();
    void imgEndeClick();
    void cmdNeinClick();
    void cmdJaClick();
    // Back from the end question to the choice of group and name.
    void zurueckZurWahl();
    void leisteZeigen(bool sichtbar);

    Codepruefung code_;

    // The page and the panels built into its frames: children of the page's
    // frames, they go with the page, and abbauen() lets go of them first.
    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
