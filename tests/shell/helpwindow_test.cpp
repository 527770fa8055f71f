/*
 * Drives the help window through a stub exercise. A click on the exercise's help image opens the
 * window registered as "Hilfe", filled from the exercise title held in the shared state. Each test
 * calls settle() after a click or an activation, so the resulting events run before the checks.
 * The tests cover the title line, the text, the caption, the size, the click sound and the
 * centring. They also check that activating the exercise unloads help, that reopening shows the
 * same text in a single help window, and that an inexact title gets the fallback text.
 */
#include "shell/helpwindow.h"
#include "shell/shellwindows.h"
#include "support/exerciseframetesting.h"

#include <QLabel>
#include <QScreen>

using namespace tpx;
using namespace tpx::testing;

namespace {

class HelpFromExercise : public ExerciseFrame {
  protected:
    // Puts the shell windows, help among them, into the frame's registry, so help() can look the
    // window up by its name.
    void registerWindows() override { registerShellWindows(*registry); }
    HelpWindow *help() { return registry->window<HelpWindow>(QStringLiteral("Hilfe")); }
};

TEST_F(HelpFromExercise, helpButtonOpensTheTextOfTheChosenExercise)
{
    StubExercise *w =
        exercise(QStringLiteral("Tippomatix - Der Kurs"), Uebungsrahmen::DritterKnopf::Keiner);
    QTest::mouseClick(w->imgHilfe(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(help()->isLoaded());
    EXPECT_EQ(help()->lblUebung()->text(), QStringLiteral(" Tippomatix - Der Kurs "));
    EXPECT_TRUE(help()->label1()->text().startsWith(QStringLiteral("Der Tippomatix-Kurs")));
    EXPECT_EQ(help()->form()->windowTitle(), QStringLiteral("Hilfe"));
    // This is the client size of the form; the frame adds the caption bar on top of it.
    EXPECT_EQ(help()->form()->size(), QSize(610, 473));
    // The click plays exactly one sound, the button sound.
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("knopf.wav")});
    // Opening help leaves the exercise loaded beneath it.
    EXPECT_TRUE(w->isLoaded());
}

// Centred by its frame: the caption bar counts, so the help window does not
// sit a caption bar low over the exercise.
TEST_F(HelpFromExercise, helpIsCentredByItsFrameOverTheExercise)
{
    StubExercise *w =
        exercise(QStringLiteral("Tippomatix - Der Kurs"), Uebungsrahmen::DritterKnopf::Keiner);
    QTest::mouseClick(w->imgHilfe(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(help()->isLoaded());
    QWidget *form = help()->form();
    const QRect frame = form->frameGeometry();
    // Frame centring and client centring only differ when the frame is taller than the client, so
    // without a caption bar the check below would prove nothing.
    ASSERT_GT(frame.height(), form->height()) << "the platform gives the window no caption bar";
    const QRect screen = form->screen()->geometry();
    // These are integer halves of the free space: a 1920x1080 screen and a 616x504 frame give
    // (652, 288).
    EXPECT_EQ(frame.topLeft(), QPoint((screen.width() - frame.width()) / 2,
                                      (screen.height() - frame.height()) / 2));
}

TEST_F(HelpFromExercise, clickIntoTheExerciseClosesHelpAndReopeningShowsTheSameText)
{
    StubExercise *w =
        exercise(QStringLiteral("Spiel: Fließband"), Uebungsrahmen::DritterKnopf::NeustartDruck);
    // Help takes its title from the shared state; the trailing-blank test below sets it apart from
    // the exercise's own title and gets the fallback.
    lauf().UebungsTitel = QStringLiteral("Spiel: Fließband");
    QTest::mouseClick(w->imgHilfe(), Qt::LeftButton);
    settle();
    const QString first = help()->label1()->text();

    // Activating the exercise form unloads help, and settle() lets the activation arrive.
    w->form()->activateWindow();
    settle();
    EXPECT_FALSE(help()->isLoaded());

    QTest::mouseClick(w->imgHilfe(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(help()->isLoaded());
    EXPECT_EQ(help()->label1()->text(), first);
    // Reopening must not leave a second help form behind.
    EXPECT_EQ(livingForms(), 2) << "the exercise and one help window";
}

TEST_F(HelpFromExercise, titleWithATrailingBlankGetsTheFallbackText)
{
    StubExercise *w =
        exercise(QStringLiteral("Spiel: Fließband"), Uebungsrahmen::DritterKnopf::NeustartDruck);
    lauf().UebungsTitel = QStringLiteral("Spiel: Fließband ");
    QTest::mouseClick(w->imgHilfe(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(help()->isLoaded());
    // The title line keeps the trailing blank, so it ends in two blanks.
    EXPECT_EQ(help()->lblUebung()->text(), QStringLiteral(" Spiel: Fließband  "));
    EXPECT_EQ(help()->label1()->text(),
              QStringLiteral("Der Hilfetext für diese Übung ist nicht verfügbar."));
}

} // namespace
