#pragma once

#include "forms/exerciseframewindow.h"
#include "forms/loadedparts.h"

#include "records/kursstand.h"

#include <QString>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;

namespace tpx {

class LessonPictureWidget;
struct Kursstand;

// Tastatur0, the course home ("Dein Lernstand im Tippomatix-Kurs"): the
// child's lesson with its title and picture, the level with its title and the
// learning hint. START, or the Space key, opens the level window the lesson's
// kind asks for; a click on the picture opens the lesson picture archive. It
// reads the account and the lesson file each time it loads and writes
// nothing. After the last lesson it congratulates and offers no START; lesson
// data that can't be read show their message in the hint box and START stays
// disabled.
class CourseHomeWindow final : public Uebungsrahmen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CourseHomeWindow)

  public:
    static inline const QString Name = QStringLiteral("Tastatur0");
    static inline const QString Einzeilerfenster = QStringLiteral("Tastatur1");
    static inline const QString Fliesstextfenster = QStringLiteral("Tastatur2");
    static inline const QString Glueckwunsch =
        QStringLiteral("Herzlichen Glückwunsch! Du hast alle 30 Lektionen geschafft.");
    // The hint while the data folder can't be reached, one line of the hint
    // box: nothing is stored from here, and START comes back on its own.
    static inline const QString Ausfallhinweis =
        QStringLiteral("Die Datenablage ist gerade nicht erreichbar.");

    CourseHomeWindow();
    ~CourseHomeWindow() override;

    // The level window for a lesson kind: only "Einzeiler" exactly opens the
    // one-line window.
    static QString stufenfensterFuer(const QString &lektionArt);

    // Kept from the last set-up, for START and the picture.
    int lektion() const { return lektion_; }
    const QString &lektionArt() const { return lektionArt_; }
    bool startBereit() const { return startBereit_; }

    // The window's own controls while it is loaded, else nullptr.
    QLabel *lblLektion() const;
    QLabel *lblNameLektion() const;
    LessonPictureWidget *imgAbbildung() const;
    QLabel *lblStufe() const;
    QLabel *lblNameStufe() const;
    QLabel *lblHinweisName() const;
    QPushButton *cmdNeuesSpiel() const;

    // While the data folder can't be reached, the set-up runs again every
    // kAusfallTaktMs, so that START comes back once the share answers. The
    // timer's handler, for tests.
    void ausfallTakt();
    bool ausfallTaktLaeuft() const;

  protected:
    void buildControls(QWidget &form) override;
    void eigeneEinrichtung() override;
    void startaufstellung() override;
    void formUnload() override;
    bool formEvent(QEvent *event) override;

  private:
    void zeigeStand(const Kursstand &stand);
    void zeigeKursBeendet();
    void zeigeUnbenutzbar();
    void neuesSpiel();
    void abbildungGeklickt();

    int lektion_ = 1;
    QString lektionArt_;
    // Why the child can't use the account, as the last set-up found it.
    QString unbenutzbar_;
    bool startBereit_ = false;
    // The last course state read whole, and whose account it was: while the
    // data folder is away the home shows it rather than lesson 1.
    std::optional<Kursstand> zuletzt_;
    QString zuletztKonto_;

    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
