// The teacher code window inside the settings frame: the code that opens the
// settings mode, a new code of four digits, and the end of the program when
// the code can't be stored.
#include "forms/programend.h"
#include "settings/teachercodewindow.h"
#include "settingswindowtesting.h"
#include "support/filebytes.h"
#include "support/settingsfile.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tpx;
using namespace tpx::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

class TeacherCodeWindowTest : public SettingsWindowTest {
  protected:
    // Opens the frame and then the code window through the Daten menu's code action; the window is
    // looked up only after settle() has let the action run.
    TeacherCodeWindow *open()
    {
        openFrame();
        frame->code()->trigger();
        settle();
        auto *w = window<TeacherCodeWindow>(einst::Code);
        EXPECT_TRUE(w->isLoaded());
        return w;
    }

    // Counts each program end the window asks for, without ending the test run.
    int ends = 0;
    ScopedProgrammEnde ende{[this] { ++ends; }};
};

TEST_F(TeacherCodeWindowTest, showsTheCodeThatOpensTheSettingsMode)
{
    struct Case {
        const char *what;
        QByteArray file;
        QString shown;
    };
    const Case cases[] = {
        {"a longer code", "Pin=123456\n", u"1234"_s},
        {"no code", "Datenablage=/x/\n", u"9517"_s},
        {"a short code", "Pin=12\n", u"9517"_s},
        {"a code of its own", "Pin=2468\n", u"2468"_s},
    };
    // The frame is opened and closed for each case, so the window shows each file's code afresh.
    for (const Case &c : cases) {
        test::ScopedSettingsFile settings(c.file);
        TeacherCodeWindow *w = open();
        EXPECT_EQ(w->lblPin()->text(), c.shown) << c.what;
        // The input box starts empty, whatever code is stored.
        EXPECT_TRUE(w->textPin()->text().isEmpty());
        frame->form()->close();
        settle();
    }
}

TEST_F(TeacherCodeWindowTest, fourDigitsAreStoredAndShownAndAnythingElseNeverReachesTheFile)
{
    test::ScopedSettingsFile settings(QByteArray("Pin=9517\n"));
    TeacherCodeWindow *w = open();

    // Return after three digits stores nothing, and neither does the OK button.
    test::typeText(w->textPin(), u"123\n"_s);
    click(w->cmdPinOk());
    EXPECT_EQ(test::fileBytes(settings.path()), "Pin=9517\n") << "three digits do nothing";
    EXPECT_EQ(w->lblPin()->text(), u"9517"_s);

    w->textPin()->clear();
    // The box accepts only digit keys and at most four of them.
    test::typeText(w->textPin(), u"1a2 b-4Ü5"_s);
    EXPECT_EQ(w->textPin()->text(), u"1245"_s) << "letters never reach the box";
    w->textPin()->clear();
    // A paste of mixed text is refused as a whole, by shortcut and by paste() alike, rather than
    // cut down to its digits.
    QApplication::clipboard()->setText(u"12a4"_s);
    QTest::keyClick(w->textPin(), Qt::Key_V, Qt::ControlModifier);
    w->textPin()->paste();
    EXPECT_TRUE(w->textPin()->text().isEmpty()) << "nor does a paste";

    // A fifth digit is dropped by the box.
    test::typeText(w->textPin(), u"24689"_s);
    EXPECT_EQ(w->textPin()->text(), u"2468"_s);
    click(w->cmdPinOk());
    EXPECT_EQ(test::fileBytes(settings.path()), "[General]\nPin=2468\n");
    EXPECT_EQ(w->lblPin()->text(), u"2468"_s);
    EXPECT_EQ(w->textPin()->text(), u"2468"_s);
    EXPECT_TRUE(meldungen.empty());
    EXPECT_EQ(ends, 0);
}

TEST_F(TeacherCodeWindowTest, aCodeThatCantBeStoredIsToldAndEndsTheProgram)
{
    test::ScopedSettingsFile settings(QByteArray("Pin=9517\n"));
    TeacherCodeWindow *w = open();
    // The file is made unwritable only after opening, so the window still shows the old code.
    settings.makeUnwritable();
    test::typeText(w->textPin(), u"2468"_s);
    click(w->cmdPinOk());
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Information);
    EXPECT_EQ(meldungen[0].titel, u"Hinweis"_s);
    EXPECT_TRUE(meldungen[0].text.contains(settings.path()));
    EXPECT_TRUE(meldungen[0].text.endsWith(u"Tippomatix beendet sich jetzt automatisch."_s));
    // The failure is told once, as information, and ends the program once; the label keeps the old
    // code and no settings file exists afterwards.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(w->lblPin()->text(), u"9517"_s);
    EXPECT_FALSE(QFile::exists(settings.path()));
}

} // namespace
