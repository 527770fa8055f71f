#pragma once

#include "forms/lessonpicturepopup.h"

#include <QString>
#include <array>

class QLabel;
class QTimer;

namespace tpx {

class LessonPictureWidget;

// frmAbbildung, the lesson picture archive: a lesson picture at its own size
// and, below it, the bar "Lektionsbilder-Archiv" with one cell per lesson.
// The cells up to the child's lesson can be clicked to see their pictures
// again; the picture goes blank for 0.1 s before the next one shows. A pop-up:
// it closes as soon as another window of the program becomes active.
class LessonArchiveWindow final : public LessonPicturePopup {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LessonArchiveWindow)

  public:
    static constexpr int Zellen = 30;
    static constexpr int BlankMs = 100;

    LessonArchiveWindow();

    // From the course home, for the child's lesson N: the click sound, the
    // picture and caption of N, the cells 1 to N clickable and N marked, then
    // the window shows. After the last lesson (N above 30) no cell is marked,
    // all 30 are clickable and the last lesson's picture shows.
    void oeffnenAusKurs(int lektion);
    // From the teacher settings mode: the click sound, the picture and caption
    // of lesson N, no archive bar.
    void oeffnenOhneArchiv(int lektion) override;

    // The parts an opener sets before it shows the window; each loads the
    // window when it is not loaded.
    void setzeBild(int lektion);
    void setzeTitel(const QString &titel);
    void setArchivSichtbar(bool sichtbar);
    // Marks lessons 1 to `erreicht` clickable and `markiert` as shown (0: none).
    void setzeZellen(int erreicht, int markiert);

    // A cell's state (1 to 30), as its colours show it.
    bool zelleKlickbar(int zelle) const;
    bool zelleMarkiert(int zelle) const;
    // lblArchiv_Click: a click on cell `zelle` (0 is the bar's title).
    void zelleGeklickt(int zelle);

    // The blank after a click: the lesson whose picture follows, or 0.
    int ausstehendeLektion() const { return ausstehend_; }
    // Ends the blank now (the timer does this after BlankMs).
    void blankBeenden();

    LessonPictureWidget *imgAbbildung() const { return bild_; }
    QWidget *frmArchiv() const { return archiv_; }
    QLabel *zelle(int i) const;

  protected:
    QWidget *createForm() override;
    void formUnload() override;
    void showForm(QWidget &form) override;

  private:
    QWidget *archiv_ = nullptr;
    LessonPictureWidget *bild_ = nullptr;
    std::array<QLabel *, Zellen + 1> zellen_{};
    QTimer *blank_ = nullptr;
    int ausstehend_ = 0;
};

} // namespace tpx
