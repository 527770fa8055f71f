// From the title page into the settings mode and back: a text the teacher
// writes is the text the group types, and a new teacher code is the code the
// title page grants.
#include "settingsruntesting.h"

#include "settings/grouplistwindow.h"
#include "settings/owntextswindow.h"
#include "settings/startpagewindow.h"
#include "settings/teachercodewindow.h"
#include "settings/texteditor.h"
#include "support/typing.h"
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

class OwnTextsRun : public SettingsRunTest {
  protected:
    // Closes the settings frame through its form and lets events run; every caller relies on the
    // title page being loaded again afterwards.
    void closeFrame()
    {
        ASSERT_TRUE(frame()->form()->close());
        settle();
        ASSERT_TRUE(page()->isLoaded());
    }
};

TEST_F(OwnTextsRun, aNewTextIsTypedByTheGroupAndANewCodeOpensTheSettingsMode)
{
    page()->show();
    settle();
    // 9517 is the Pin the fixture's settings file holds, so the keypad opens the settings frame.
    typeCode(u"9517"_s);
    ASSERT_TRUE(frame()->isLoaded());

    // Start page button 2 of Klasse 1 opens the window of the teacher's own texts.
    ASSERT_NO_FATAL_FAILURE(openForKlasse1(2));
    auto *texte = registry->window<OwnTextsWindow>(einst::Texte);
    ASSERT_TRUE(texte->isLoaded());
    click(texte->cmdNeuerText());
    // The new text is named Diktat; the exercise later shows it as Diktat.txt.
    test::typeText(texte->txtNeuerText(), u"Diktat\n"_s);
    test::typeText(texte->text1(), u"Der Bär\nbrummt."_s);
    closeFrame();

    chooseAnna();
    click(page()->cmdUebung(2));
    auto *uebung = registry->window<TextExerciseWindow>(TextExerciseWindow::windowName());
    ASSERT_TRUE(uebung->isLoaded());
    EXPECT_EQ(uebung->lblBib()->text(), u"Diktat.txt"_s);
    // The line break typed as \n comes back from the exercise as \r\n.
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
    // The label shows the new code as soon as OK is clicked.
    EXPECT_EQ(code->lblPin()->text(), u"2468"_s);
    closeFrame();

    typeCode(u"9517"_s);
    // Once the code is changed to 2468, 9517 is turned down and the title page stays.
    EXPECT_FALSE(frame()->isLoaded()) << "the factory code no longer opens it";
    ASSERT_TRUE(page()->isLoaded());
    typeCode(u"2468"_s);
    EXPECT_TRUE(frame()->isLoaded());
}

} // namespace
