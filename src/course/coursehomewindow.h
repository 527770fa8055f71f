#pragma once

#include "forms/exerciseframewindow.h"
#include "forms/loadedparts.h"
#include "records/backgroundread.h"
#include "records/kursstand.h"

#include <QByteArray>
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
// reads the account, the lesson file and the picture each time it loads and
// writes nothing; the reads run behind the run's writes, off the window's
// thread, so the window is on the screen at once and fills in when they come
// (see BackgroundRead). After the last lesson it congratulates and offers no
// START; lesson data that can't be read show their message in the hint box
// and START stays disabled.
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
    QLabel *lblEnlarge() const;
    QLabel *lblStufe() const;
    QLabel *lblNameStufe() const;
    QLabel *lblHinweisName() const;
    QPushButton *cmdNeuesSpiel() const;

    // While the data folder can't be reached, the set-up runs again every
    // kAusfallTaktMs, so that START comes back once the share answers. The
    // timer's handler, for tests.
    void ausfallTakt();
    bool ausfallTaktLaeuft() const;
    // While the reads of an opening are on the way, every kLesenAbholenMs:
    // shows them once they have come, and says that the data folder does
    // not answer once they have waited kLesenBisAusfall. The timer's
    // handler, for tests.
    void leseTakt();
    bool liestNoch() const { return lesung_.running(); }

  protected:
    void buildControls(QWidget &form) override;
    void eigeneEinrichtung() override;
    void startaufstellung() override;
    void formUnload() override;
    bool formEvent(QEvent *event) override;

  private:
    // What an opening reads: where the child stands, the lesson picture of
    // that place, and whose account it was.
    struct Gelesen {
        Kursstand stand;
        QByteArray bild;
        QString konto;
    };

    void zeigeGelesen(Gelesen gelesen);
    // The reads have waited too long: the data folder does not answer.
    void zeigeWartenAufAblage();
    void zeigeStand(const Kursstand &stand, const QByteArray &bild);
    void zeigeKursBeendet(const QByteArray &bild);
    void zeigeUnbenutzbar();
    // Nothing of a place: no lesson, level, picture or START, the hint `hinweis`.
    void zeigeNichts(const QString &hinweis);
    // The level box and the hint box as designed, or the two as one (`gross`).
    void kaestenZeigen(bool gross);
    void neuesSpiel();
    void abbildungGeklickt();

    int lektion_ = 1;
    QString lektionArt_;
    // Why the child can't use the account, as the last set-up found it.
    QString unbenutzbar_;
    bool unbenutzbarGesagt_ = false;
    // Something read (or the outage) is shown since the load.
    bool gezeigt_ = false;
    bool startBereit_ = false;
    // The picture shows the child's lesson: a click opens the archive there.
    bool bildDesKindes_ = false;
    // The last course state read whole, with its picture, and whose account
    // it was: while the data folder is away the home shows it rather than
    // lesson 1.
    std::optional<Kursstand> zuletzt_;
    QByteArray zuletztBild_;
    QString zuletztKonto_;
    BackgroundRead<Gelesen> lesung_;

    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
