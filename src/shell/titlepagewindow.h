#pragma once

#include "forms/formwindow.h"
#include "forms/grouprows.h"
#include "shell/titlepage.h"
#include "shell/titlepagepanels.h"

#include <array>

class QLabel;
class QListWidget;
class QScrollBar;

namespace tpx {

class PictureButtonWidget;

// Lern1, the title page: a child picks its group, its name and an exercise;
// the exercise window then replaces the page through the window switch. The
// page redoes its set-up each time it becomes the active window of the
// program, and after an exercise it reopens in the same child's exercise
// choice.
//
// The three panels of the bottom bar (teacher code, information, end
// question) share the window: their frames are here, hidden, for the panel
// code to fill.
class TitlePageWindow final : public FormWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitlePageWindow)

  public:
    TitlePageWindow();

    bool isMainWindow() const override { return true; }

    // Zurück: back to the group choice; changes no shared variable.
    void zurueck();

    // The six frames in the middle of the page.
    enum class Rahmen { Klasse, Namen, Sprache, Pin, Info, Ende };

    // Controls while loaded, else nullptr.
    QWidget *rahmen(Rahmen r) const { return rahmen_[static_cast<std::size_t>(r)]; }
    QLabel *lblGruppe(int i) const { return gruppenZeilen_.row(i); }
    QScrollBar *scrGruppe() const { return scrGruppe_; }
    QListWidget *file1() const { return file1_; }
    QLabel *txtKeineKonten() const { return txtKeineKonten_; }
    // i from 1 to 5
    PictureButtonWidget *cmdUebung(int i) const
    {
        return cmdUebung_[static_cast<std::size_t>(i - 1)];
    }
    PictureButtonWidget *cmdKonto() const { return cmdKonto_; }
    PictureButtonWidget *cmdAllesZurueck() const { return cmdAllesZurueck_; }
    PictureButtonWidget *cmdLehrkraft() const { return cmdLehrkraft_; }
    PictureButtonWidget *cmdInfo() const { return cmdInfo_; }
    PictureButtonWidget *imgEnde() const { return imgEnde_; }
    QLabel *lblName() const { return lblName_; }
    QLabel *lblKlasse() const { return lblKlasse_; }
    QLabel *lblUeb() const { return lblUeb_; }

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formActivate() override;
    void formUnload() override;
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
    // Back to the group choice with the rows read anew, for a group folder
    // that is gone (another computer deleted or renamed it).
    void gruppeVerschwunden();
    void gruppenLesenUndFuellen();
    bool namenslisteSetzen(const QString &gruppe);

    QStringList gruppen_;
    // The teacher code, information and end panels; the code cache lives here.
    TitlePagePanels panels_;

    std::array<QWidget *, 6> rahmen_{};
    GroupRows gruppenZeilen_;
    QWidget *weissesFeld_ = nullptr;
    QScrollBar *scrGruppe_ = nullptr;
    QListWidget *file1_ = nullptr;
    QLabel *txtKeineKonten_ = nullptr;
    std::array<PictureButtonWidget *, 5> cmdUebung_{};
    PictureButtonWidget *cmdKonto_ = nullptr;
    PictureButtonWidget *cmdAllesZurueck_ = nullptr;
    PictureButtonWidget *cmdLehrkraft_ = nullptr;
    PictureButtonWidget *cmdInfo_ = nullptr;
    PictureButtonWidget *imgEnde_ = nullptr;
    QLabel *lblName_ = nullptr;
    QLabel *lblKlasse_ = nullptr;
    QLabel *lblUeb_ = nullptr;
};

} // namespace tpx
