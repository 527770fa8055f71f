// The panels inside the real title page, and the account button that opens
// the statistics.
#include "platform/klangspielen.h"
#include "support/settingsfile.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "shell/kontowindow.h"
#include "forms/picturebuttonwidget.h"
#include "records/sharedstate.h"
#include "shell/titlepagewindow.h"
#include "support/tempdatafolder.h"
#include "support/typing.h"
#include "support/windowtesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace tpx;
using namespace tpx::testing;
using Rahmen = TitlePageWindow::Rahmen;

namespace {

// Fixture: each test starts from a title page already loaded and shown over a fresh temporary data
// folder, with the "Konto" window registered so that the account button has a window to open.
class PanelsOnTitlePage : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(data.ok());
        // The shared state is reset before the data folder is set, so no choice left by an earlier
        // test leaks in; TearDown resets it again once the windows are gone.
        lauf() = SharedState{};
        lauf().Datenablage = data.root();
        registry->registerWindow(QStringLiteral("Lern1"),
                                 [] { return std::make_unique<TitlePageWindow>(); });
        registry->registerWindow(QStringLiteral("Konto"),
                                 [] { return std::make_unique<KontoWindow>(); });
        page = registry->window<TitlePageWindow>(QStringLiteral("Lern1"));
        page->show();
        settle();
        // Every test reads the page's widgets, so a page that did not load ends the test here.
        ASSERT_TRUE(page->isLoaded());
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        lauf() = SharedState{};
    }
    void click(QWidget *w)
    {
        // Clicks the widget's centre, then settles so the slots the click triggers have run before
        // the test looks.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        settle();
    }
    template <class T> T *child(const char *name)
    {
        // Finds a form child by object name and returns null when none matches, which is why the
        // tests assert before using a result.
        return page->form()->findChild<T *>(QString::fromUtf8(name));
    }
    // Collects the frames visible within the form, in a fixed order, so a one-frame result
    // compares exactly against a one-element vector. isVisibleTo ignores whether the top-level
    // window itself is shown.
    std::vector<Rahmen> shown() const
    {
        std::vector<Rahmen> frames;
        for (Rahmen r : {Rahmen::Klasse, Rahmen::Namen, Rahmen::Sprache, Rahmen::Pin, Rahmen::Info,
                         Rahmen::Ende}) {
            if (page->rahmen(r)->isVisibleTo(page->form()))
                frames.push_back(r);
        }
        return frames;
    }

    test::TempDataFolder data;
    TitlePageWindow *page = nullptr;
};

// The teacher button toggles the code panel: the first click shows only Pin, and the second hides
// it without bringing back Klasse. From a reopened panel, "command1" returns to the group choice.
TEST_F(PanelsOnTitlePage, twoClicksOnTheTeacherButtonLeaveTheMiddleEmpty)
{
    click(page->cmdLehrkraft());
    EXPECT_EQ(shown(), std::vector<Rahmen>{Rahmen::Pin});
    click(page->cmdLehrkraft());
    EXPECT_TRUE(shown().empty());
    click(page->cmdLehrkraft());
    click(child<PictureButtonWidget>("command1"));
    EXPECT_EQ(shown(), std::vector<Rahmen>{Rahmen::Klasse});
}

TEST_F(PanelsOnTitlePage, theCodePanelsHintsShowTheirLinesWhole)
{
    click(page->cmdLehrkraft());
    // heightForWidth gives the height the wrapped text needs at the label's current width, so a
    // label at least that tall shows its lines whole.
    for (const char *name : {"Label5_0", "Label5_1"}) {
        SCOPED_TRACE(name);
        const auto *label = child<QLabel>(name);
        ASSERT_TRUE(label);
        // Descenders included, and clear of the next control below.
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
    }
    // The first one's text ends above the second.
    const auto *first = child<QLabel>("Label5_0");
    EXPECT_LE(first->y() + first->heightForWidth(first->width()), child<QLabel>("Label5_1")->y());
    EXPECT_LT(child<QLabel>("Label5_1")->geometry().bottom(),
              child<QWidget>("Frame1")->geometry().top());
}

// The settings file holds the code 2580. Typing "2x5Y8!0" yields that code only if the letters and
// "!" are dropped, and "\r" submits it; the granted code loads einst0 once and unloads the title
// page.
TEST_F(PanelsOnTitlePage, aGrantedCodeSwitchesToTheSettingsModeAndLettersAreIgnored)
{
    const test::ScopedSettingsFile settings(QByteArray("Pin=2580\n"));
    StubMainWindow *einst0 = stub(QStringLiteral("einst0"));
    click(page->cmdLehrkraft());
    auto *text1 = child<QLineEdit>("Text1");
    ASSERT_TRUE(text1);
    test::typeText(text1, u"2x5Y8!0\r");
    settle();
    EXPECT_EQ(einst0->loads, 1);
    EXPECT_FALSE(page->isLoaded());
}

TEST_F(PanelsOnTitlePage, theInformationAndEndPanelsHideTheBottomBar)
{
    // The information panel hides the teacher, information and end controls; its OK button brings
    // back the group choice and the end image.
    click(page->cmdInfo());
    EXPECT_EQ(shown(), std::vector<Rahmen>{Rahmen::Info});
    for (QWidget *w :
         {static_cast<QWidget *>(page->cmdLehrkraft()), static_cast<QWidget *>(page->cmdInfo()),
          static_cast<QWidget *>(page->imgEnde())})
        EXPECT_FALSE(w->isVisibleTo(page->form()));
    click(child<PictureButtonWidget>("cmdInfoOk"));
    EXPECT_EQ(shown(), std::vector<Rahmen>{Rahmen::Klasse});
    EXPECT_TRUE(page->imgEnde()->isVisibleTo(page->form()));

    click(page->imgEnde());
    EXPECT_EQ(shown(), std::vector<Rahmen>{Rahmen::Ende});
    EXPECT_FALSE(page->cmdInfo()->isVisibleTo(page->form()));
    click(child<PictureButtonWidget>("cmdNein"));
    EXPECT_EQ(shown(), std::vector<Rahmen>{Rahmen::Klasse});
    EXPECT_TRUE(page->cmdInfo()->isVisibleTo(page->form()));
}

TEST_F(PanelsOnTitlePage, theAccountButtonShowsTheChildsStatistics)
{
    ASSERT_EQ(gruppeAnlegen(data.folder(), "Klasse 1").ausgang, Gruppenanlage::Ausgang::Angelegt);
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Anna").ok());
    const Kinderkonto anna(data.folder().kinderkonto("Klasse 1/", "Anna").path());
    ASSERT_TRUE(anna.schreibe(Kontosatz::KontoGenau, Satzwert::fromDouble(97.456)));
    // The group and account are made after SetUp loaded the page, so the page is unloaded and
    // shown again to list them.
    page->unload();
    settle();
    page->show();
    settle();

    QTest::mousePress(page->lblGruppe(0), Qt::LeftButton);
    settle();
    QListWidget *list = page->file1();
    // The list holds account file names, so the name carries the "._" suffix.
    const auto items = list->findItems(QStringLiteral("Anna._"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.front()).center());
    settle();
    ASSERT_EQ(shown(), std::vector<Rahmen>{Rahmen::Sprache});
    click(page->cmdKonto());
    auto *konto = registry->window<KontoWindow>(QStringLiteral("Konto"));
    ASSERT_TRUE(konto->isLoaded());
    // The stored 97.456 is shown rounded to two decimals with a comma: "97,46 %".
    EXPECT_EQ(konto->lblGenau()->text(), QStringLiteral("97,46 %"));
    EXPECT_EQ(konto->lblLektion()->text(), QStringLiteral("1"));
}

} // namespace
