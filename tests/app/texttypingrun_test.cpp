// The road of a typed text through the program's own windows: the title
// page, the text exercise with its evaluation sheet, and the account
// statistics that show what the text stored.
#include "texttyping/evaluationsheetwindow.h"
#include "texttyping/textexercisewindow.h"

#include "forms/picturebuttonwidget.h"
#include "keyboard/textdisplaywidget.h"
#include "forms/sounds.h"
#include "programruntesting.h"
#include "shell/kontowindow.h"
#include "shell/titlepagewindow.h"
#include "support/typing.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

namespace tpx {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::settle;

// The whole program's windows; a new group's settings release every
// exercise and name the first shipped text.
class TextTypingRun : public testing::ProgramRunTest {
  protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        // The title page chooses group and child itself.
        lauf().AktuelleGruppe.clear();
        lauf().AktuellesKonto.clear();
    }
};

TEST_F(TextTypingRun, shippedTextTypedFromTheTitlePageIsCountedAndShownInTheAccount)
{
    ASSERT_NO_FATAL_FAILURE(uebungWaehlen(2));
    auto *page = registry->window<TitlePageWindow>(u"Lern1"_s);

    auto *w = registry->window<TextExerciseWindow>(TextExerciseWindow::windowName());
    ASSERT_TRUE(w->isLoaded());
    EXPECT_EQ(w->lblName()->text(), u"Lena"_s);
    EXPECT_EQ(w->lblBib()->text(), u"Text_001.txt"_s);
    QString keys = w->exercise()->text();
    keys.replace(u"\r\n"_s, u"\r"_s);
    ASSERT_GT(keys.size(), 200);

    // One deliberate error, taken back, in the first line.
    test::typeText(w->picture1(), keys.left(10) + u"#\b"_s);
    test::typeText(w->picture1(), keys.mid(10, 90));
    clock.advance(60'000);
    w->timer1Tick();
    // A minute: the strokes are the cell number (paragraph ends count two cells).
    const QString strokes = QString::number(w->exercise()->position());
    ASSERT_EQ(w->lblAnschlaege()->text(), strokes);
    test::typeText(w->picture1(), keys.mid(100));
    settle();

    EXPECT_TRUE(player.files().endsWith(sounds::Ding));
    const QString evaluation =
        u"Du hast den Text in 60 Sekunden getippt.\r\r"
        u"Das entspricht einer Tippgeschwindigkeit von "_s + strokes +
        u" Anschlägen pro Minute.\r\rBeim Tippen hast du 1 Fehler gemacht."_s;
    EXPECT_EQ(lauf().AuswertungsText, evaluation);
    auto *sheet = registry->window<EvaluationSheetWindow>(EvaluationSheetWindow::Name);
    ASSERT_TRUE(sheet->isLoaded());
    EXPECT_EQ(sheet->lbl()->toPlainText(), QString(evaluation).replace(u'\r', u'\n'));
    EXPECT_TRUE(konto().lies(Kontosatz::KontoTexte).sameAs(Satzwert::fromInteger(1)));
    EXPECT_TRUE(konto().lies(Kontosatz::KontoAnschlaege).sameAs(Satzwert::fromText(strokes)));

    QTest::mouseClick(w->imgEnde(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_FALSE(sheet->isLoaded());
    ASSERT_TRUE(page->isLoaded());
    QTest::mouseClick(page->cmdKonto(), Qt::LeftButton);
    settle();
    auto *kontoWindow = registry->window<KontoWindow>(u"Konto"_s);
    ASSERT_TRUE(kontoWindow->isLoaded());
    EXPECT_EQ(kontoWindow->lblRichtig()->text(), u"1"_s);
    EXPECT_EQ(kontoWindow->lblAnschlaegeDurchschnitt()->text(), strokes);
}

TEST_F(TextTypingRun, helpOpenedBesideTheEvaluationSheetLiesAboveIt)
{
    ASSERT_NO_FATAL_FAILURE(uebungWaehlen(2));
    auto *w = registry->window<TextExerciseWindow>(TextExerciseWindow::windowName());
    ASSERT_TRUE(w->isLoaded());
    QString keys = w->exercise()->text();
    keys.replace(u"\r\n"_s, u"\r"_s);
    test::typeText(w->picture1(), keys);
    settle();
    auto *sheet = registry->window<EvaluationSheetWindow>(EvaluationSheetWindow::Name);
    ASSERT_TRUE(sheet->isLoaded());
    ASSERT_TRUE(sheet->form()->windowFlags() & Qt::WindowStaysOnTopHint);

    QTest::mouseClick(w->imgHilfe(), Qt::LeftButton);
    settle();

    FormWindow *hilfe = registry->window(u"Hilfe"_s);
    ASSERT_TRUE(hilfe->isLoaded());
    EXPECT_TRUE(hilfe->form()->isVisible());
    // In the sheet's layer above the other windows, and shown after it: the
    // window system puts it on top of the sheet.
    EXPECT_TRUE(hilfe->form()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(QGuiApplication::focusWindow(), hilfe->form()->windowHandle());
    EXPECT_TRUE(sheet->isLoaded());

    // Back in the exercise the help goes, and the sheet stays.
    w->form()->activateWindow();
    settle();
    EXPECT_FALSE(hilfe->isLoaded());
    EXPECT_TRUE(sheet->isLoaded());
}

} // namespace
} // namespace tpx
