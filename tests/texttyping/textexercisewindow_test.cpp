/*
 * Runs TextExerciseWindow and its evaluation sheet inside an account-window fixture. Texts are
 * written as RTF into the data folder and named in the group's record 106, and time comes from a
 * ManualClock given to the window registry. Tests type into the strip widget, call timer1Tick by
 * hand, and read the labels, the keyboard guidance, the recorded sounds, the caught messages and
 * the child's account records. Account writes go through file seams, so a test can remove the
 * account file or inject an I/O fault. That shows how counts wait and are stored later, including
 * by the shared background writer.
 */
#include "texttyping/evaluationsheetwindow.h"
#include "texttyping/textexercisewindow.h"
#include "texttyping/texttypingwindows.h"

#include "forms/messagedialog.h"
#include "forms/picturebuttonwidget.h"
#include "forms/sounds.h"
#include "keyboard/cellcolours.h"
#include "keyboard/keyboardlayout.h"
#include "keyboard/keyboardwidget.h"
#include "keyboard/textdisplaywidget.h"
#include "platform/rtf.h"
#include "records/backgroundwriter.h"
#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/safefiles.h"
#include "records/satzspeicher.h"
#include "support/accountwindowtesting.h"
#include "support/typing.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <chrono>
#include <limits>

namespace tpx {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::settle;

// Lena of 3a typing the text that record 106 of her group names; the
// exercise reads the time from a hand-driven clock.
class TextExerciseWindowTest : public testing::AccountWindowTest {
  protected:
    void registerWindows() override
    {
        // The windows get the same clock, so clock.advance drives both the exercise time and the
        // blinking. Lern1 is a stub for the window that the End button loads.
        registerTextTypingWindows(*registry, clock);
        stub(u"Lern1"_s);
    }

    // Writes the text as an RTF document, then names it in record 106 so that the next open loads
    // it.
    void groupText(const QString &name, const QString &plain)
    {
        QFile file(data.path(u"Data/Texte/"_s + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_GT(file.write(rtf::writeDocument(plain)), 0);
        file.close();
        storeRecord106(name);
    }
    void storeRecord106(const QString &name)
    {
        Satzspeicher settings(data.folder().gruppeneinstellungen(u"3a/"_s).path());
        ASSERT_TRUE(
            settings.writeString(gruppensatz::gruppeText, name, CreateMode::ExistingOnly).ok());
    }

    // The player is cleared after showing, so the sounds checked later come only from keys and
    // clicks made after opening.
    TextExerciseWindow *open()
    {
        auto *w = registry->window<TextExerciseWindow>(TextExerciseWindow::windowName());
        w->show();
        settle();
        player.clear();
        return w;
    }
    EvaluationSheetWindow *sheet()
    {
        return registry->window<EvaluationSheetWindow>(EvaluationSheetWindow::Name);
    }
    void type(TextExerciseWindow *w, QStringView text) { test::typeText(w->picture1(), text); }

    ManualClock clock;
    QList<Meldung> messages;
    // Collects every Meldung for as long as the fixture lives, so tests can count and read them.
    ScopedMeldungsAnzeige recorder{[this](const Meldung &m) { messages.append(m); }};
};

TEST_F(TextExerciseWindowTest, rtfTextWithUmlautsAndAFinalLineBreakIsTypedToTheSheetAndCounted)
{
    groupText(u"Igel.txt"_s, u"Bär\r\nÖl\r\n"_s);
    TextExerciseWindow *w = open();
    EXPECT_EQ(w->lblBib()->text(), u"Igel.txt"_s);
    // B, ä, r, paragraph mark, line feed, Ö, l, paragraph mark, line feed: nine characters.
    EXPECT_EQ(w->exercise()->characterCount(), 9);
    EXPECT_EQ(w->lblRichtig()->text(), u"0"_s);
    EXPECT_EQ(w->lblAnschlaegeDurchschnitt()->text(), u"0"_s);
    EXPECT_TRUE(w->blinkRunning());
    // Blinking runs from the moment of opening, while the tick timer waits for the first correct
    // key.
    EXPECT_FALSE(w->tickRunning());

    // Enter takes the paragraph mark at cell 4 and steps over the line feed, leaving the cursor on
    // cell 6. That is the position behind the 180 strokes below.
    type(w, u"Bär\r"_s);
    EXPECT_TRUE(w->tickRunning());
    clock.advance(2000);
    w->timer1Tick();
    EXPECT_EQ(w->lblZeit()->text(), u"2"_s);
    EXPECT_EQ(w->lblAnschlaege()->text(), u"180"_s); // Int(6 * 60 / 2)
    type(w, u"Öl\r"_s);
    // Lets pending events run before the sheet and the account are checked.
    settle();

    EXPECT_EQ(player.files().mid(player.files().size() - 2),
              (QStringList{sounds::Knopf, sounds::Ding}));
    EXPECT_EQ(lauf().AuswertungsText,
              u"Du hast den Text in 2 Sekunden getippt.\r\r"
              u"Das entspricht einer Tippgeschwindigkeit von 180 Anschlägen pro Minute.\r\r"
              u"Beim Tippen hast du 0 Fehler gemacht."_s);
    ASSERT_TRUE(sheet()->isLoaded());
    EXPECT_TRUE(sheet()->lbl()->toPlainText().startsWith(u"Du hast den Text in 2 Sekunden"_s));
    EXPECT_TRUE(konto().lies(Kontosatz::KontoTexte).sameAs(Satzwert::fromInteger(1)));
    // The first average is stored as Text, the same kind textZaehlen gives a first text.
    EXPECT_TRUE(konto().lies(Kontosatz::KontoAnschlaege).sameAs(Satzwert::fromText(u"180"_s)));
    // The same text waits again; the account's figures are shown.
    EXPECT_EQ(w->exercise()->position(), 1);
    EXPECT_FALSE(w->tickRunning());
    EXPECT_EQ(w->lblZeit()->text(), u"0"_s);
    EXPECT_EQ(w->lblRichtig()->text(), u"1"_s);
    EXPECT_EQ(w->lblAnschlaegeDurchschnitt()->text(), u"180"_s);
    EXPECT_TRUE(messages.isEmpty());
}

// NaN and the infinities (a damaged account; nothing the exercise counts) show
// as 0, as the games show such a high score, in both kinds a record can hold
// them; a text typed then counts from that 0.
TEST_F(TextExerciseWindowTest, aNumberThatIsNoFigureShowsAsZeroAndCountsFromIt)
{
    groupText(u"Igel.txt"_s, u"Bär"_s);
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, const char *> values[] = {
        {std::numeric_limits<double>::quiet_NaN(), "NaN"}, {inf, "inf"}, {-inf, "-Inf"}};
    // Three values in three kinds make nine runs. Each run rewrites both records before opening
    // the window.
    for (const auto &[stored, spelt] : values) {
        // Also a Text that spells it: no count of the program is stored so.
        for (const Satzwert &wert :
             {Satzwert::fromDouble(stored), Satzwert::fromSingle(float(stored)),
              Satzwert::fromText(QString::fromLatin1(spelt))}) {
            SCOPED_TRACE(wert.toText(QLocale::c()).toStdString());
            ASSERT_TRUE(konto().schreibe({{Kontosatz::KontoTexte, wert},
                                          {Kontosatz::KontoAnschlaege, wert}}));
            TextExerciseWindow *w = open();
            EXPECT_EQ(w->lblRichtig()->text(), u"0"_s);
            EXPECT_EQ(w->lblAnschlaegeDurchschnitt()->text(), u"0"_s);

            // Typed before a clock tick: 0 strokes, stored as the first average.
            type(w, u"Bär"_s);
            settle();
            // The damaged values count as 0: texts become Integer 1 and, with 0 strokes, the
            // average is the Text "0" of a first text.
            EXPECT_TRUE(konto().lies(Kontosatz::KontoTexte).sameAs(Satzwert::fromInteger(1)));
            EXPECT_TRUE(
                konto().lies(Kontosatz::KontoAnschlaege).sameAs(Satzwert::fromText(u"0"_s)));
            EXPECT_EQ(w->lblRichtig()->text(), u"1"_s);
            EXPECT_EQ(w->lblAnschlaegeDurchschnitt()->text(), u"0"_s);
            // Both windows are unloaded so that the next run opens a fresh window on the rewritten
            // records.
            sheet()->unload();
            w->unload();
            settle();
        }
    }
}

TEST_F(TextExerciseWindowTest, aFiveDigitAverageShowsWhole)
{
    groupText(u"Igel.txt"_s, u"Bär"_s);
    // 12345 is wider than the usual figures, so the label must hold five digits without clipping
    // them.
    ASSERT_TRUE(konto().schreibe(Kontosatz::KontoAnschlaege, Satzwert::fromDouble(12345)).ok());
    TextExerciseWindow *w = open();
    const QLabel *average = w->lblAnschlaegeDurchschnitt();
    ASSERT_EQ(average->text().count(QRegularExpression(u"[0-9]"_s)), 5);
    EXPECT_LE(average->fontMetrics().horizontalAdvance(average->text()), average->width());
    // It stays clear of the time beside it.
    EXPECT_LT(average->geometry().right(), w->lblZeit()->geometry().left());
}

TEST_F(TextExerciseWindowTest, aLongTextNameIsShortenedClearOfTheCaptionWithTheWholeNameAsTip)
{
    struct Case {
        QString name;
        bool gekuerzt;
    };
    const Case cases[] = {
        {u"Igel.txt"_s, false},
        {u"Der Igel im Herbst.txt"_s, true},
        {u"Die Abenteuer der kleinen Raupe Nimmersatt.txt"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        groupText(c.name, u"Bär"_s);
        TextExerciseWindow *w = open();
        const QLabel *bib = w->lblBib();
        const auto *caption = w->form()->findChild<QLabel *>(u"Label1_1"_s);
        ASSERT_NE(caption, nullptr);
        ASSERT_EQ(caption->text(), u"Getippte Texte insgesamt"_s);
        // The caption's words start where its centred text starts.
        const int captionText =
            caption->x() +
            (caption->width() - caption->fontMetrics().horizontalAdvance(caption->text())) / 2;
        // Taking the minimum means the name must stay clear of both the caption widget and its
        // drawn words.
        EXPECT_LT(bib->geometry().right(), std::min(caption->x(), captionText));
        EXPECT_LE(bib->fontMetrics().horizontalAdvance(bib->text()), bib->width());
        // A shortened name contains an ellipsis, U+2026, and carries the whole name as its
        // tooltip. A name that fits has no tooltip.
        if (c.gekuerzt) {
            EXPECT_NE(bib->text(), c.name);
            EXPECT_TRUE(bib->text().contains(QChar(0x2026))) << bib->text().toStdString();
            EXPECT_EQ(bib->toolTip(), c.name);
        } else {
            EXPECT_EQ(bib->text(), c.name);
            EXPECT_TRUE(bib->toolTip().isEmpty());
        }
        w->unload();
        settle();
    }
}

// Record 106 empty, naming a file that is gone, or a path outside the texts.
TEST_F(TextExerciseWindowTest, missingTextIsToldAndLeavesNothingToType)
{
    const QString names[] = {QString(), u"Weg.txt"_s, u"../TPX.ein"_s};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        storeRecord106(name);
        messages.clear();
        TextExerciseWindow *w = open();
        // Exactly one message comes with each opening, before any key is typed.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().text.startsWith(
            u"Der Text für deine Gruppe wurde nicht gefunden. Bitte sag deiner Lehrkraft Bescheid."_s));
        EXPECT_EQ(w->lblBib()->text(), name);
        EXPECT_EQ(w->exercise()->characterCount(), 0);
        // Keys on an empty exercise are ignored: no sound, no sheet, and KontoTexte stays Integer
        // 0.
        type(w, u"RichTextBox1\r"_s);
        EXPECT_TRUE(player.files().isEmpty());
        EXPECT_FALSE(sheet()->isLoaded());
        EXPECT_TRUE(konto().lies(Kontosatz::KontoTexte).sameAs(Satzwert::fromInteger(0)));
        w->unload();
        settle();
    }
}

TEST_F(TextExerciseWindowTest, guidanceShowsEnterAtAParagraphMarkAndBackspaceWhileAnErrorWaits)
{
    groupText(u"Zwei.txt"_s, u"ab\r\ncd"_s);
    TextExerciseWindow *w = open();
    const KeyboardModel &keyboard = w->keyboard()->model();
    type(w, u"ab"_s);
    // At the paragraph mark on cell 3, the frame goes around Enter and the right little finger
    // shows.
    EXPECT_EQ(keyboard.frameRect(), glowFrameRect(keys::Enter));
    EXPECT_TRUE(keyboard.fingerVisible(fingers::RightLittle));
    EXPECT_FALSE(keyboard.fingerVisible(9)); // never the L key on a mark

    type(w, u"l"_s); // the dot's letter is an error on a mark
    EXPECT_EQ(w->picture1()->cellColor(3).rgb(), cellcolours::Wrong);
    // While an error waits, the guidance switches to Backspace and puts its symbol on the
    // fingertip.
    EXPECT_EQ(keyboard.frameRect(), glowFrameRect(keys::Backspace));
    EXPECT_TRUE(keyboard.fingerVisible(fingers::RightLittle));
    EXPECT_EQ(keyboard.fingertip().caption, QString(kBackspaceSymbol));
    EXPECT_EQ(w->lblFehler()->text(), u"1"_s);
    EXPECT_EQ(player.files(), (QStringList{sounds::Knopf, sounds::Knopf, sounds::Falsch}));

    type(w, u"\b"_s);
    // Backspace returns to cell 3, the paragraph mark, so Enter is framed again.
    EXPECT_EQ(w->exercise()->position(), 3);
    EXPECT_EQ(keyboard.frameRect(), glowFrameRect(keys::Enter));
    // The error count stays.
    EXPECT_EQ(w->lblFehler()->text(), u"1"_s);
}

TEST_F(TextExerciseWindowTest, restartWhileAnErrorWaitsStartsCleanAndLeavesTheAccount)
{
    groupText(u"Kurz.txt"_s, u"abc"_s);
    TextExerciseWindow *w = open();
    type(w, u"ax"_s);
    // The account file's bytes are taken before the restart to prove that restarting writes
    // nothing.
    const QByteArray before = kontoBytes();
    QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
    EXPECT_EQ(player.files().last(), sounds::Knopf);
    EXPECT_EQ(w->exercise()->position(), 1);
    EXPECT_EQ(w->lblFehler()->text(), u"0"_s);
    EXPECT_FALSE(w->tickRunning());
    EXPECT_EQ(w->picture1()->cellColor(2).rgb(), cellcolours::White);
    EXPECT_EQ(w->keyboard()->model().frameRect(), glowFrameRect(30)); // "a"
    EXPECT_EQ(kontoBytes(), before);
}

TEST_F(TextExerciseWindowTest, sheetIsOneWindowOnTopThatEachTextBringsBackUntilTheEndButton)
{
    groupText(u"Eins.txt"_s, u"a"_s);
    TextExerciseWindow *w = open();
    type(w, u"a"_s);
    settle();
    ASSERT_TRUE(sheet()->isLoaded());
    // The sheet's form is kept so the later checks can show that the same widget is reused.
    QWidget *first = sheet()->form();
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(first->windowTitle(), u"Tippomaix"_s);
    // The close box only, also where the window manager shows a plain
    // window's buttons whatever it asks for: a dialog has none of them.
    const Qt::WindowFlags flags = first->windowFlags();
    // WindowType_Mask isolates the window type, which must be Dialog. With no minimise or maximise
    // hints and equal minimum and maximum sizes, the sheet cannot be resized.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(first->minimumSize(), first->maximumSize());

    // The child minimises the sheet and goes back to the exercise: the sheet
    // stays, and the next text brings it back.
    first->showMinimized();
    w->show();
    settle();
    ASSERT_TRUE(sheet()->isLoaded());
    EXPECT_EQ(sheet()->form(), first);
    ASSERT_TRUE(first->isMinimized());

    // These 3000 ms pass before the first key, while the clock is off. The one-letter text starts
    // and finishes on the same key, so the sheet reports 0 seconds.
    clock.advance(3000);
    type(w, u"a"_s);
    settle();
    EXPECT_EQ(sheet()->form(), first);
    EXPECT_FALSE(first->isMinimized());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(registry->activeWindow(), sheet());
    EXPECT_TRUE(sheet()->lbl()->toPlainText().contains(u"Text in 0 Sekunden"_s));
    EXPECT_TRUE(konto().lies(Kontosatz::KontoTexte).sameAs(Satzwert::fromInteger(2)));
    // Counts the top-level widgets named as the sheet, so a second sheet built beside the first
    // would be found.
    int sheets = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        sheets += top->objectName() == EvaluationSheetWindow::Name ? 1 : 0;
    EXPECT_EQ(sheets, 1);

    // End unloads both the exercise and the sheet and loads Lern1.
    QTest::mouseClick(w->imgEnde(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_FALSE(sheet()->isLoaded());
    EXPECT_TRUE(registry->window(u"Lern1"_s)->isLoaded());
}

TEST_F(TextExerciseWindowTest, failedAccountWriteIsToldAndTheExerciseGoesOn)
{
    groupText(u"Eins.txt"_s, u"a"_s);
    TextExerciseWindow *w = open();
    // Without the account file the count fails, and the window must not create the file again.
    ASSERT_TRUE(QFile::remove(kontoPfad()));
    type(w, u"a"_s);
    settle();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages.front().text.isEmpty());
    EXPECT_FALSE(QFile::exists(kontoPfad()));
    ASSERT_TRUE(sheet()->isLoaded());
    EXPECT_FALSE(sheet()->lbl()->toPlainText().isEmpty());
    ASSERT_TRUE(w->isLoaded());
    // The figure stays 0 because nothing was stored, while the exercise still resets to cell 1 for
    // the next text.
    EXPECT_EQ(w->lblRichtig()->text(), u"0"_s);
    EXPECT_EQ(w->exercise()->position(), 1);
}

TEST_F(TextExerciseWindowTest, textsFinishedWhileTheShareIsAwayAreToldOnceAndCountedWhenItAnswers)
{
    groupText(u"Eins.txt"_s, u"a"_s);
    TextExerciseWindow *w = open();
    // File operations fail with EIO until the fault is cleared, so both finished texts wait. The
    // second failure adds no second message.
    injectFileFault(EIO);
    type(w, u"a"_s);
    settle();
    type(w, u"a"_s);
    settle();
    clearFileFault();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().text.contains(u"nicht erreichbar"_s));
    ASSERT_TRUE(w->isLoaded());
    EXPECT_EQ(w->lblRichtig()->text(), u"0"_s);

    // The next fresh start finds the share back.
    QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
    settle();
    EXPECT_EQ(w->lblRichtig()->text(), u"2"_s);
    EXPECT_TRUE(konto().lies(Kontosatz::KontoTexte).sameAs(Satzwert::fromInteger(2)));
    EXPECT_EQ(messages.size(), 1);
}

// Texts finished while the share is away belong to the run once the child
// leaves: counted into the child's account when the share answers, though
// the child never comes back to the exercise.
TEST_F(TextExerciseWindowTest, textsFinishedWhileTheShareIsAwayAreCountedAfterTheChildLeft)
{
    groupText(u"Eins.txt"_s, u"a"_s);
    TextExerciseWindow *w = open();
    injectFileFault(EIO);
    type(w, u"a"_s);
    settle();
    type(w, u"a"_s);
    settle();
    // Leaving with counts waiting hands them to the shared BackgroundWriter. The writer lists them
    // under the words shown to the child.
    QTest::mouseClick(w->imgEnde(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(w->isLoaded());
    EXPECT_EQ(BackgroundWriter::shared().unstored(),
              QStringList{u"die Zählung deiner letzten Texte"_s});
    clearFileFault();
    // The writer's next try, which it makes on its own.
    BackgroundWriter::shared().againNow();
    // Waits up to 30 s for the writer before the account is read.
    ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
    EXPECT_TRUE(konto().lies(Kontosatz::KontoTexte).sameAs(Satzwert::fromInteger(2)));
}

TEST_F(TextExerciseWindowTest, leavingWhileAnErrorWaitsOpensAgainOnTheFirstCharacter)
{
    groupText(u"Kurz.txt"_s, u"abc"_s);
    TextExerciseWindow *w = open();
    type(w, u"ax"_s);
    QTest::mouseClick(w->imgEnde(), Qt::LeftButton);
    settle();
    // The reopened window starts at cell 1 with no open error. The earlier red cell is gone and
    // "a" is framed.
    w = open();
    EXPECT_EQ(w->exercise()->position(), 1);
    EXPECT_FALSE(w->exercise()->errorOpen());
    EXPECT_EQ(w->keyboard()->model().frameRect(), glowFrameRect(30));
    EXPECT_EQ(w->picture1()->cellColor(1).rgb(), cellcolours::Current);
}

} // namespace
} // namespace tpx
