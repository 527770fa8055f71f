/*
 * Tests of the exercise frame through the ExerciseFrame fixture. Each test builds a stub exercise
 * with a caption and a choice of third button, then checks what loading puts in the bar and on the
 * form, and what the end and third buttons do when clicked or pressed. The stubs count their own
 * set-ups and restarts, so a test can tell a restart from a reload. settle is called before each
 * check that depends on an unload or a page switch having gone through.
 */
#include "forms/exerciseframewindow.h"
#include "forms/centring.h"
#include "support/exerciseframetesting.h"

#include <QLabel>
#include <QScreen>

using namespace tpx;
using namespace tpx::testing;

namespace {

TEST_F(ExerciseFrame, loadFillsTheBarThenRunsTheWindowsOwnSetUp)
{
    StubExercise *w = exercise(QStringLiteral("Spiel: Fallende Steine"),
                               Uebungsrahmen::DritterKnopf::NeustartKlick);
    EXPECT_EQ(w->lblName()->text(), QStringLiteral("Lena"));
    EXPECT_EQ(w->lblKlasse()->text(), QStringLiteral("3a/"));
    EXPECT_EQ(w->lblUeb()->text(), QStringLiteral("Spiel: Fallende Steine"));
    // The window's own set-up ran exactly once, and the name label already read "Lena" when it
    // ran, so the bar is filled before that set-up.
    EXPECT_EQ(w->eigeneEinrichtungen, 1);
    EXPECT_EQ(w->nameBeimEinrichten, QStringLiteral("Lena"));
    EXPECT_EQ(w->form()->size(), QSize(800, 600));
    EXPECT_TRUE(w->form()->windowFlags() & Qt::FramelessWindowHint);
    // The form is frameless, so it is centred with no margins: on a 1024x768 screen that gives
    // (112, 84).
    EXPECT_EQ(w->form()->pos(),
              zentriert(w->form()->screen()->geometry(), QSize(800, 600)));
    EXPECT_TRUE(w->imgEnde()->hasPicture());
    EXPECT_TRUE(w->imgHilfe()->hasPicture());
    EXPECT_TRUE(w->imgNeu()->hasPicture());
    EXPECT_EQ(w->form()->palette().brush(QPalette::Window).textureImage().size(), QSize(800, 600));
    // The buttons are 60x60 along the bottom right, 70 px apart: the end button ends 12 px from
    // the right edge (800 - 12 - 60 = 728) and 8 px from the bottom (600 - 8 - 60 = 532).
    EXPECT_EQ(w->imgEnde()->geometry(), QRect(728, 532, 60, 60));
    EXPECT_EQ(w->imgHilfe()->geometry(), QRect(658, 532, 60, 60));
    EXPECT_EQ(w->imgNeu()->geometry(), QRect(588, 532, 60, 60));
}

TEST_F(ExerciseFrame, nameLabelDropsTheAccountEndingAndNeverShowsAShortValue)
{
    struct Case {
        const char *konto;
        const char *name;
    };
    // "._" is the account ending that gets dropped; "._" alone, a single "L" without that ending
    // and an empty account all leave the label empty.
    for (const Case &c :
         {Case{"Lena._", "Lena"}, Case{"A._", "A"}, Case{"._", ""}, Case{"L", ""}, Case{"", ""}}) {
        EXPECT_EQ(kontoAnzeigename(QString::fromUtf8(c.konto)), QString::fromUtf8(c.name))
            << c.konto;
    }
}

TEST_F(ExerciseFrame, centringIsNotClampedOnASmallScreen)
{
    EXPECT_EQ(zentriert(QRect(0, 0, 1024, 768), QSize(800, 600)), QPoint(112, 84));
    // (640 - 800) / 2 = -80 and (480 - 600) / 2 = -60: the window overhangs the top and left edges
    // instead of being pushed to 0.
    EXPECT_EQ(zentriert(QRect(0, 0, 640, 480), QSize(800, 600)), QPoint(-80, -60));
}

TEST_F(ExerciseFrame, endButtonClicksAndSwitchesToTheTitlePage)
{
    StubExercise *w = exercise(QStringLiteral("Spiel: Fallende Steine"),
                               Uebungsrahmen::DritterKnopf::NeustartKlick);
    QTest::mouseClick(w->imgEnde(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_TRUE(titlePage->isLoaded());
    // Only the title page is left visible, and the click plays the button sound once.
    EXPECT_EQ(visiblePages().size(), 1u);
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("knopf.wav")});
}

TEST_F(ExerciseFrame, endButtonAlsoUnloadsTheNamedWindow)
{
    StubMainWindow *sheet = stub(QStringLiteral("HilfeFehlerbericht"));
    StubExercise *w =
        exercise(QStringLiteral("Text tippen"), Uebungsrahmen::DritterKnopf::NeustartKlick);
    // The sheet is shown first and the exercise then made active again, so that the click lands on
    // the exercise while the sheet is still loaded.
    w->setAlsoUnloadOnEnd(QStringLiteral("HilfeFehlerbericht"));
    sheet->show();
    w->form()->activateWindow();
    settle();
    QTest::mouseClick(w->imgEnde(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(sheet->isLoaded());
    EXPECT_TRUE(titlePage->isLoaded());
}

TEST_F(ExerciseFrame, restartRunsStartaufstellungWithoutReloading)
{
    StubExercise *w = exercise(QStringLiteral("Spiel: Wolken treffen"),
                               Uebungsrahmen::DritterKnopf::NeustartKlick);
    // A QPointer would become null if restarting destroyed the form, so comparing it afterwards
    // proves the same form is kept.
    QPointer<QWidget> form = w->form();
    QTest::mouseClick(w->imgNeu(), Qt::RightButton);
    EXPECT_EQ(w->startaufstellungen, 0) << "a right click is no click";
    QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
    EXPECT_EQ(w->startaufstellungen, 1);
    // A restart runs only Startaufstellung; the window's own set-up count stays at 1.
    EXPECT_EQ(w->eigeneEinrichtungen, 1);
    EXPECT_EQ(w->form(), form.data());
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("knopf.wav")});
}

TEST_F(ExerciseFrame, conveyorBeltRestartsAsSoonAsAnyButtonGoesDown)
{
    StubExercise *w =
        exercise(QStringLiteral("Spiel: Fließband"), Uebungsrahmen::DritterKnopf::NeustartDruck);
    // With NeustartDruck the restart happens on the press of any mouse button, and the release
    // does not run it a second time.
    QTest::mousePress(w->imgNeu(), Qt::RightButton);
    EXPECT_EQ(w->startaufstellungen, 1);
    QTest::mouseRelease(w->imgNeu(), Qt::RightButton);
    EXPECT_EQ(w->startaufstellungen, 1);
}

TEST_F(ExerciseFrame, levelWindowGoesBackToTheCourseHome)
{
    StubExercise *w = exercise(QStringLiteral("Tippomatix - Der Kurs"),
                               Uebungsrahmen::DritterKnopf::ZurueckZumKurs);
    // With ZurueckZumKurs the third button unloads the exercise and loads the course home instead
    // of the title page.
    QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_TRUE(courseHome->isLoaded());
    EXPECT_FALSE(titlePage->isLoaded());
}

TEST_F(ExerciseFrame, courseHomeHasNoThirdButton)
{
    StubExercise *w =
        exercise(QStringLiteral("Tippomatix - Der Kurs"), Uebungsrahmen::DritterKnopf::Keiner);
    // With Keiner there is no third button at all: neither the accessor nor a child named imgNeu
    // exists.
    EXPECT_EQ(w->imgNeu(), nullptr);
    EXPECT_EQ(w->form()->findChild<QWidget *>(QStringLiteral("imgNeu")), nullptr);
}

} // namespace
