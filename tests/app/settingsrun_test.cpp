// The settings mode from the title page: the teacher code, a group's general
// settings, and the title page that follows them.
#include "app/program.h"
#include "forms/picturebuttonwidget.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "records/sharedstate.h"
#include "settings/generalsettingswindow.h"
#include "settings/grouplistwindow.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"
#include "settings/startpagewindow.h"
#include "shell/titlepagewindow.h"
#include "support/settingsfile.h"
#include "support/tempdatafolder.h"
#include "support/windowtesting.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace tpx;
using namespace tpx::testing;

namespace {

class SettingsRun : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(data.ok());
        lauf() = SharedState{};
        lauf().Datenablage = data.root();
        registerProgramWindows(*registry, clock, random);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        lauf() = SharedState{};
    }
    static void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }
    TitlePageWindow *page() { return registry->window<TitlePageWindow>("Lern1"); }
    // Klasse 1, then Anna, on the title page.
    void chooseAnna()
    {
        TitlePageWindow *lern1 = page();
        ASSERT_TRUE(lern1->isLoaded());
        ASSERT_EQ(lern1->lblGruppe(0)->text(), "Klasse 1");
        QTest::mousePress(lern1->lblGruppe(0), Qt::LeftButton);
        settle();
        QListWidget *names = lern1->file1();
        const auto anna = names->findItems("Anna._", Qt::MatchExactly);
        ASSERT_EQ(anna.size(), 1);
        QTest::mousePress(names->viewport(), Qt::LeftButton, {},
                          names->visualItemRect(anna.front()).center());
        settle();
    }

    test::TempDataFolder data{{.example = true, .picturesDir = {}}};
    test::ScopedSettingsFile settings{QByteArray("Pin=9517\n")};
    ManualClock clock;
    SeededRandom random{1};
};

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
