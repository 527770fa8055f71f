#pragma once

#include "forms/formwindow.h"
#include "forms/loadedparts.h"

class QLabel;

namespace tpx {

class PictureButtonWidget;

// Uebungsrahmen: the frame of every exercise window. The window is borderless,
// 800 x 600 with a full-size background picture, centred on the screen when it
// loads; a bar at the bottom left shows the child, the group and the exercise,
// and picture buttons at the bottom right lead back to the title page (end),
// open the help window and, by the window, restart the exercise in place or go
// back to the course home. Every button plays "knopf.wav".
//
// A member window builds its own controls in buildControls(), runs its own
// part of Form_Load in eigeneEinrichtung() and restarts in startaufstellung().
class Uebungsrahmen : public FormWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Uebungsrahmen)

  public:
    enum class DritterKnopf {
        Keiner,         // the course home
        ZurueckZumKurs, // the level windows: back to the course home on a click
        NeustartKlick,  // restart in place on a click
        NeustartDruck,  // restart in place as soon as any mouse button goes down
    };

    static constexpr int Breite = 800;
    static constexpr int Hoehe = 600;

    // name: the window's global name; uebungsTitel: the fixed text of LblÜb.
    Uebungsrahmen(QString name, QString uebungsTitel, DritterKnopf dritterKnopf,
                  QString hintergrund = {});
    ~Uebungsrahmen() override;

    bool isMainWindow() const override { return true; }

    // A window that the end button unloads right after this one.
    void setAlsoUnloadOnEnd(const QString &name) { alsoUnloadOnEnd_ = name; }

    // The frame's controls while the window is loaded, else nullptr. imgNeu is
    // nullptr in a window without a third button.
    QLabel *lblName() const;
    QLabel *lblKlasse() const;
    QLabel *lblUeb() const;
    PictureButtonWidget *imgNeu() const;
    PictureButtonWidget *imgHilfe() const;
    PictureButtonWidget *imgEnde() const;

  protected:
    // The exercise's own controls, as children of the 800 x 600 form.
    virtual void buildControls(QWidget &form);
    // The exercise's own part of Form_Load, after the frame's set-up.
    virtual void eigeneEinrichtung();
    // Sets the exercise up for a new run (the restart in place).
    virtual void startaufstellung();

    // The restart in place: the click sound, then startaufstellung(); the
    // window is not reloaded. For further restart buttons of a member window.
    void neustartAmPlatz();

    QWidget *createForm() final;
    void formLoad() final;
    // A member window that overrides this calls it at its end.
    void formUnload() override;
    // Closing the window by the window system is its end button: a child
    // who presses Alt+F4 lands on the title page, not on the bare cover.
    void formClose() override;

  private:
    void endeGeklickt();
    void hilfeGeklickt();
    void zurueckZumKurs();

    QString uebungsTitel_;
    DritterKnopf dritterKnopf_;
    QString hintergrund_;
    QString alsoUnloadOnEnd_;

    struct Frame;
    LoadedParts<Frame> frame_;
};

// The child's name of an account file name: without its "._" (the last two
// characters); "" when it is shorter than that.
QString kontoAnzeigename(const QString &kontoDatei);

} // namespace tpx
