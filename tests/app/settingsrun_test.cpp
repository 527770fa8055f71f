// The settings mode from the title page: the teacher code, a group's general
// settings and its child accounts, and the title page and course that follow
// them.
#include "settingsruntesting.h"

#include "course/coursehomewindow.h"
#include "course/lessonarchivewindow.h"
#include "course/lessonpicturewidget.h"
#include "forms/picturebuttonwidget.h"
#include "settings/childaccountswindow.h"
#include "settings/generalsettingswindow.h"
#include "settings/grouplistwindow.h"
#include "settings/startpagewindow.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

using namespace tpx;
using namespace tpx::testing;

namespace {

using SettingsRun = SettingsRunTest;

TEST_F(SettingsRun, aBeltGameWithheldInTheSettingsModeIsWithheldOnTheTitlePage)
{
    page()->show();
    settle();
    chooseAnna();
    // Before any settings change, exercise 5 is released to Klasse 1, so its button is enabled for
    // Anna.
    ASSERT_TRUE(page()->cmdUebung(5)->isEnabled());

    click(page()->cmdLehrkraft());
    // The digits spell the factory code 9517 on the keypad, clicked one by one instead of through
    // typeCode.
    for (const char *digit :
         {"cmdPinZahl9", "cmdPinZahl5", "cmdPinZahl1", "cmdPinZahl7", "cmdPinOk"})
        click(page()->form()->findChild<QPushButton *>(digit));
    auto *frame = registry->window<SettingsFrameWindow>(einst::Rahmen);
    ASSERT_TRUE(frame->isLoaded());
    // Going into the settings mode unloads the title page.
    EXPECT_FALSE(page()->isLoaded());

    // Start page button 3 opens the group's general settings.
    ASSERT_NO_FATAL_FAILURE(openForKlasse1(3));
    auto *general = registry->window<GeneralSettingsWindow>(einst::Allgemein);
    ASSERT_TRUE(general->isLoaded());
    // A press on exercise 5's picture unchecks its box, withholding the belt game from the group.
    QTest::mousePress(general->image2(5), Qt::LeftButton);
    settle();
    ASSERT_EQ(general->chkUebung(5)->checkState(), Qt::Unchecked);

    ASSERT_TRUE(frame->form()->close());
    settle();

    // Closing the frame reloads the title page; choosing Anna again reads the group's new
    // releases.
    ASSERT_TRUE(page()->isLoaded());
    EXPECT_TRUE(page()->form()->isVisible());
    chooseAnna();
    EXPECT_FALSE(page()->cmdUebung(5)->isEnabled());
    // Only exercise 5 is withheld; exercises 1 to 4 stay enabled.
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(page()->cmdUebung(i)->isEnabled()) << i;
}

TEST_F(SettingsRun, anAccountMadeInTheSettingsModeStartsTheCourseWhereTheTeacherPutIt)
{
    page()->show();
    settle();
    typeCode(QStringLiteral("9517"));
    ASSERT_TRUE(frame()->isLoaded());
    // Start page button 1 opens the child accounts window.
    ASSERT_NO_FATAL_FAILURE(openForKlasse1(1));

    auto *konten = registry->window<ChildAccountsWindow>(einst::Tastatur);
    ASSERT_TRUE(konten->isLoaded());
    EXPECT_EQ(konten->form()->windowTitle(), "Kurs-Konten");
    click(konten->cmdNeu());
    // The carriage return confirms the name Clara and shows the account's settings panel.
    test::typeText(konten->text1(), u"Clara\r");
    ASSERT_TRUE(konten->frmEinstellungen()->isVisible());
    // The lesson slider is set to 3 and the Wdh slider to 2 before the account is used.
    konten->slider(Regler::Lektion)->setValue(3);
    konten->slider(Regler::Wdh)->setValue(2);

    // The picture of the panel's lesson, alone.
    QTest::mouseClick(konten->imgAbbildung(), Qt::LeftButton);
    settle();
    auto *bild = registry->window<LessonArchiveWindow>(LessonArchiveWindow::Name);
    ASSERT_TRUE(bild->isLoaded());
    EXPECT_EQ(bild->form()->windowTitle(), "Lektion 3");
    EXPECT_FALSE(bild->frmArchiv()->isVisible());
    EXPECT_TRUE(bild->imgAbbildung()->hatBild());
    // The picture opens beside the accounts window without unloading it.
    EXPECT_TRUE(konten->isLoaded());

    ASSERT_TRUE(frame()->form()->close());
    settle();
    ASSERT_TRUE(page()->isLoaded());
    chooseChild(QStringLiteral("Clara._"));
    click(page()->cmdUebung(1));
    auto *home = registry->window<CourseHomeWindow>(CourseHomeWindow::Name);
    ASSERT_TRUE(home->isLoaded());
    // The course home starts Clara at the lesson the slider set, on level 1 of 12.
    EXPECT_EQ(home->lblLektion()->text(), "Lektion 3");
    EXPECT_EQ(home->lblStufe()->text(), "Stufe 1 von 12");
}

} // namespace
