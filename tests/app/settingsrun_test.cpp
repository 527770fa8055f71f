// The settings mode from the title page: the teacher code, a group's general
// settings, and the title page that follows them.
#include "settingsruntesting.h"

#include "forms/picturebuttonwidget.h"
#include "settings/generalsettingswindow.h"
#include "settings/grouplistwindow.h"
#include "settings/startpagewindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace tpx;
using namespace tpx::testing;

namespace {

using SettingsRun = SettingsRunTest;

TEST_F(SettingsRun, aBeltGameWithheldInTheSettingsModeIsWithheldOnTheTitlePage)
{
    page()->show();
    settle();
    chooseAnna();
    ASSERT_TRUE(page()->cmdUebung(5)->isEnabled());

    click(page()->cmdLehrkraft());
    for (const char *digit : {"cmdPinZahl9", "cmdPinZahl5", "cmdPinZahl1", "cmdPinZahl7", "cmdPinOk"})
        click(page()->form()->findChild<QPushButton *>(digit));
    auto *frame = registry->window<SettingsFrameWindow>(einst::Rahmen);
    ASSERT_TRUE(frame->isLoaded());
    EXPECT_FALSE(page()->isLoaded());

    auto *list = registry->window<GroupListWindow>(einst::Klassen);
    ASSERT_EQ(list->lblGruppe(0)->text(), "Klasse 1");
    QTest::mousePress(list->lblGruppe(0), Qt::LeftButton);
    settle();
    click(registry->window<StartPageWindow>(einst::Haupt)->cmd(3));
    auto *general = registry->window<GeneralSettingsWindow>(einst::Allgemein);
    ASSERT_TRUE(general->isLoaded());
    QTest::mousePress(general->image2(5), Qt::LeftButton);
    settle();
    ASSERT_EQ(general->chkUebung(5)->checkState(), Qt::Unchecked);

    ASSERT_TRUE(frame->form()->close());
    settle();

    ASSERT_TRUE(page()->isLoaded());
    EXPECT_TRUE(page()->form()->isVisible());
    chooseAnna();
    EXPECT_FALSE(page()->cmdUebung(5)->isEnabled());
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(page()->cmdUebung(i)->isEnabled()) << i;
}

} // namespace
