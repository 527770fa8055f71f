// From the title page into the settings mode and back: a text the teacher
// writes is the text the group types, and a new teacher code is the code the
// title page grants.
#include "app/program.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "records/sharedstate.h"
#include "settings/grouplistwindow.h"
#include "settings/owntextswindow.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"
#include "settings/startpagewindow.h"
#include "settings/teachercodewindow.h"
#include "settings/texteditor.h"
#include "shell/titlepagewindow.h"
#include "support/settingsfile.h"
#include "support/tempdatafolder.h"
#include "support/typing.h"
#include "support/windowtesting.h"
#include "texttyping/textexercise.h"
#include "texttyping/textexercisewindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace tpx;
using namespace tpx::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

class OwnTextsRun : public WindowTest {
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
    TitlePageWindow *page() { return registry->window<TitlePageWindow>(u"Lern1"_s); }
    SettingsFrameWindow *frame() { return registry->window<SettingsFrameWindow>(einst::Rahmen); }
    // The teacher code typed on the title page's keypad, then OK; the panel
    // opened first, or emptied when it is open.
    void typeCode(const QString &code)
    {
        QWidget *panel = page()->form()->findChild<QWidget *>(u"frmPinInhalt"_s);
        if (panel && panel->isVisible())
            click(page()->form()->findChild<QPushButton *>(u"cmdPiZurück"_s));
        else
            click(page()->cmdLehrkraft());
        for (QChar digit : code)
            click(page()->form()->findChild<QPushButton *>(u"cmdPinZahl"_s + digit));
        click(page()->form()->findChild<QPushButton *>(u"cmdPinOk"_s));
    }
    void closeFrame()
    {
        ASSERT_TRUE(frame()->form()->close());
        settle();
        ASSERT_TRUE(page()->isLoaded());
    }

    test::TempDataFolder data{{.example = true, .picturesDir = {}}};
    test::ScopedSettingsFile settings{QByteArray("Pin=9517\n")};
    ManualClock clock;
    SeededRandom random{1};
};

TEST_F(OwnTextsRun, aNewTextIsTypedByTheGroupAndANewCodeOpensTheSettingsMode)
{
    page()->show();
    settle();
    typeCode(u"9517"_s);
    ASSERT_TRUE(frame()->isLoaded());

    auto *list = registry->window<GroupListWindow>(einst::Klassen);
    ASSERT_EQ(list->lblGruppe(0)->text(), u"Klasse 1"_s);
    QTest::mousePress(list->lblGruppe(0), Qt::LeftButton);
    settle();
    click(registry->window<StartPageWindow>(einst::Haupt)->cmd(2));
    auto *texte = registry->window<OwnTextsWindow>(einst::Texte);
    ASSERT_TRUE(texte->isLoaded());
    click(texte->cmdNeuerText());
    test::typeText(texte->txtNeuerText(), u"Diktat\n"_s);
    test::typeText(texte->text1(), u"Der Bär\nbrummt."_s);
    closeFrame();

    QTest::mousePress(page()->lblGruppe(0), Qt::LeftButton);
    settle();
    QListWidget *names = page()->file1();
    const auto anna = names->findItems(u"Anna._"_s, Qt::MatchExactly);
    ASSERT_EQ(anna.size(), 1);
    QTest::mousePress(names->viewport(), Qt::LeftButton, {},
                      names->visualItemRect(anna.front()).center());
    settle();
    click(page()->cmdUebung(2));
    auto *uebung = registry->window<TextExerciseWindow>(TextExerciseWindow::windowName());
    ASSERT_TRUE(uebung->isLoaded());
    EXPECT_EQ(uebung->lblBib()->text(), u"Diktat.txt"_s);
    EXPECT_EQ(uebung->exercise()->text(), u"Der Bär\r\nbrummt."_s);
    click(uebung->imgEnde());
    ASSERT_TRUE(page()->isLoaded());

    typeCode(u"9517"_s);
    ASSERT_TRUE(frame()->isLoaded());
    frame()->code()->trigger();
    settle();
    auto *code = registry->window<TeacherCodeWindow>(einst::Code);
    ASSERT_TRUE(code->isLoaded());
    test::typeText(code->textPin(), u"2468"_s);
    click(code->cmdPinOk());
    EXPECT_EQ(code->lblPin()->text(), u"2468"_s);
    closeFrame();

    typeCode(u"9517"_s);
    EXPECT_FALSE(frame()->isLoaded()) << "the factory code no longer opens it";
    ASSERT_TRUE(page()->isLoaded());
    typeCode(u"2468"_s);
    EXPECT_TRUE(frame()->isLoaded());
}

} // namespace
