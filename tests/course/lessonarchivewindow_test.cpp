/*
 * Drives the lesson archive window through the shared course-window fixture, with the fixture's
 * player recording every sound played. Opening from the course makes the cells up to the child's
 * lesson clickable and bold and marks that lesson's cell. A click on a reachable cell blanks the
 * picture, marks the cell and keeps its lesson pending until blankBeenden runs, when the title and
 * picture switch to it. The tests call blankBeenden themselves in place of waiting for the timer.
 * The settings mode shows picture and caption without the cell bar, and the window closes once the
 * course home is active again.
 */
#include "course/coursehomewindow.h"
#include "course/lessonarchivewindow.h"
#include "course/lessonpicturewidget.h"
#include "coursewindowtesting.h"

#include <QLabel>

using namespace tpx;
using namespace tpx::testing;

namespace {

class Archive : public CourseWindowTest {
  protected:
    // Looked up in the registry on every call rather than kept in the fixture.
    LessonArchiveWindow *archiv() const
    {
        return registry->window<LessonArchiveWindow>(LessonArchiveWindow::Name);
    }
    // Lets pending events run before returning, so the caller sees the window after it has loaded.
    LessonArchiveWindow *oeffnen(int lektion)
    {
        archiv()->oeffnenAusKurs(lektion);
        settle();
        return archiv();
    }
    // Index 0 is clicked too in a test below, where it stands for the title.
    void klicke(int zelle) { QTest::mouseClick(archiv()->zelle(zelle), Qt::LeftButton); }
};

TEST_F(Archive, theCellsUpToTheChildsLessonAreClickableAndItsOwnIsMarked)
{
    struct Fall {
        int lektion;
        int klickbar;
        int markiert; // 0: none
        int bild;
    };
    // Lesson 31 lies past the last cell: all 30 cells stay clickable, none is marked and picture
    // 30 is shown.
    for (const Fall fall :
         {Fall{1, 1, 1, 1}, Fall{12, 12, 12, 12}, Fall{30, 30, 30, 30}, Fall{31, 30, 0, 30}}) {
        SCOPED_TRACE(fall.lektion);
        // Cleared each round so that only this opening's knopf.wav is expected.
        player.clear();
        LessonArchiveWindow *a = oeffnen(fall.lektion);
        ASSERT_TRUE(a->isLoaded());
        EXPECT_EQ(player.files(), QStringList{QStringLiteral("knopf.wav")});
        EXPECT_EQ(a->form()->windowTitle(), QStringLiteral("Lektion %1").arg(fall.bild));
        EXPECT_TRUE(a->imgAbbildung()->hatBild());
        EXPECT_TRUE(a->frmArchiv()->isVisible());
        for (int i = 1; i <= LessonArchiveWindow::Zellen; ++i) {
            EXPECT_EQ(a->zelleKlickbar(i), i <= fall.klickbar) << i;
            EXPECT_EQ(a->zelleMarkiert(i), i == fall.markiert) << i;
            EXPECT_EQ(a->zelle(i)->font().bold(), i <= fall.klickbar) << i;
        }
        a->unload();
        settle();
    }
}

TEST_F(Archive, aClickBlanksThePictureThenTheLastClickedLessonShows)
{
    LessonArchiveWindow *a = oeffnen(12);
    player.clear();
    klicke(3);
    EXPECT_TRUE(a->zelleMarkiert(3));
    EXPECT_FALSE(a->zelleMarkiert(12));
    // During the blank the widget shows neither an image nor the placeholder, and the title still
    // names lesson 12.
    EXPECT_FALSE(a->imgAbbildung()->hatBild());
    EXPECT_FALSE(a->imgAbbildung()->zeigtPlatzhalter());
    EXPECT_EQ(a->form()->windowTitle(), QStringLiteral("Lektion 12"));

    // A second click before the blank ends replaces the pending lesson, so only lesson 5 shows
    // afterwards.
    klicke(5);
    EXPECT_EQ(a->ausstehendeLektion(), 5);
    EXPECT_TRUE(a->zelleMarkiert(5));
    EXPECT_FALSE(a->zelleMarkiert(3));

    a->blankBeenden();
    EXPECT_EQ(a->form()->windowTitle(), QStringLiteral("Lektion 5"));
    EXPECT_TRUE(a->imgAbbildung()->hatBild());
    EXPECT_EQ(a->ausstehendeLektion(), 0);
    EXPECT_EQ(player.files(),
              (QStringList{QStringLiteral("knopf.wav"), QStringLiteral("knopf.wav")}));
    // The reachable cells stay as they were.
    EXPECT_TRUE(a->zelleKlickbar(12));
    // Clicking an earlier lesson does not shrink or widen the reachable range, which still ends at
    // 12.
    EXPECT_FALSE(a->zelleKlickbar(13));
}

TEST_F(Archive, aClickOnTheMarkedCellShowsTheSamePictureAgainAfterTheBlank)
{
    LessonArchiveWindow *a = oeffnen(4);
    klicke(4);
    EXPECT_FALSE(a->imgAbbildung()->hatBild());
    a->blankBeenden();
    EXPECT_TRUE(a->imgAbbildung()->hatBild());
    EXPECT_EQ(a->form()->windowTitle(), QStringLiteral("Lektion 4"));
}

TEST_F(Archive, theTitleAndUnreachableCellsIgnoreClicksWithoutSound)
{
    LessonArchiveWindow *a = oeffnen(1);
    player.clear();
    klicke(0);
    klicke(2);
    klicke(30);
    EXPECT_TRUE(player.files().isEmpty());
    EXPECT_TRUE(a->imgAbbildung()->hatBild());
    EXPECT_TRUE(a->zelleMarkiert(1));
    EXPECT_EQ(a->ausstehendeLektion(), 0);
}

TEST_F(Archive, aMissingPictureShowsThePlaceholderAtThePicturesSize)
{
    // Taking lesson 2's bitmap out of the temporary data folder makes the window fall back to the
    // placeholder.
    ASSERT_TRUE(QFile::remove(data.path("Data/Tastatur/Lektion2.bmp")));
    LessonArchiveWindow *a = oeffnen(3);
    klicke(2);
    a->blankBeenden();
    EXPECT_FALSE(a->imgAbbildung()->hatBild());
    EXPECT_EQ(a->imgAbbildung()->platzhalter(), QStringLiteral("Lektion 2"));
    EXPECT_EQ(a->imgAbbildung()->size(), LessonPictureWidget::Bildgroesse);
    EXPECT_EQ(a->form()->windowTitle(), QStringLiteral("Lektion 2"));
}

TEST_F(Archive, theSettingsModeShowsPictureAndCaptionWithoutTheBar)
{
    archiv()->oeffnenOhneArchiv(7);
    settle();
    LessonArchiveWindow *a = archiv();
    ASSERT_TRUE(a->isLoaded());
    EXPECT_EQ(a->form()->windowTitle(), QStringLiteral("Lektion 7"));
    EXPECT_TRUE(a->imgAbbildung()->hatBild());
    EXPECT_FALSE(a->frmArchiv()->isVisible());
}

TEST_F(Archive, closesWhenTheCourseHomeBecomesActiveAgain)
{
    auto *home = registry->window<CourseHomeWindow>(CourseHomeWindow::Name);
    home->show();
    settle();
    LessonArchiveWindow *a = oeffnen(1);
    ASSERT_TRUE(a->isLoaded());
    home->form()->activateWindow();
    settle();
    EXPECT_FALSE(a->isLoaded());
    EXPECT_TRUE(home->isLoaded());
}

TEST_F(Archive, theBlankTimerOfAClosedArchiveDoesNothing)
{
    LessonArchiveWindow *a = oeffnen(5);
    klicke(2);
    a->unload();
    settle();
    // The blank's handler runs after the window was unloaded and must not load it again.
    a->blankBeenden();
    EXPECT_FALSE(a->isLoaded());
}

} // namespace
