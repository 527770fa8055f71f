/*
 * Drives the account window. SetUp creates the group "Klasse 1" in a temporary data folder, points
 * the shared state at it, shows a stub title page "Lern1", and registers KontoWindow under
 * "Konto". oeffnen sets the current account in the shared state and shows the window; settle()
 * then lets the load and the activation run. The window reads the account at activation, so values
 * written between load() and show() are the ones displayed. Messages the window raises are
 * collected in meldungen for the checks. The tests cover formatting, window flags, size and
 * centring, long averages fitting, non-finite values reading as defaults, a missing account or
 * group, and closing when the title page is activated.
 */
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "shell/kontowindow.h"
#include "forms/messagedialog.h"
#include "records/sharedstate.h"
#include "support/tempdatafolder.h"
#include "support/windowtesting.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <limits>
#include <utility>

using namespace tpx;
using namespace tpx::testing;

namespace {

class KontoWindowTest : public WindowTest {
  protected:
    void SetUp() override
    {
        // The base SetUp runs first, because it provides the registry and the stub() used below.
        WindowTest::SetUp();
        ASSERT_TRUE(data.ok());
        ASSERT_EQ(gruppeAnlegen(data.folder(), "Klasse 1").ausgang,
                  Gruppenanlage::Ausgang::Angelegt);
        // The data folder and the current group in the shared state tell the window where to read;
        // the group keeps its trailing slash.
        lauf().Datenablage = data.root();
        lauf().AktuelleGruppe = QStringLiteral("Klasse 1/");
        // The title page is shown so that a test can activate it later, which closes the account
        // window.
        page = stub(QStringLiteral("Lern1"));
        page->show();
        registry->registerWindow(QStringLiteral("Konto"),
                                 [] { return std::make_unique<KontoWindow>(); });
        // The tests keep this pointer across unload() and a later show(), and the loops below
        // depend on it staying usable.
        konto = registry->window<KontoWindow>(QStringLiteral("Konto"));
        settle();
    }
    void oeffnen(const QString &aktuellesKonto)
    {
        // The window takes the account name from the shared state when it reads, so the name must
        // be set before show().
        lauf().AktuellesKonto = aktuellesKonto;
        konto->show();
        settle();
    }

    test::TempDataFolder data;
    StubMainWindow *page = nullptr;
    KontoWindow *konto = nullptr;
    std::vector<Meldung> meldungen;
    // While the fixture lives, each message the window raises is appended to meldungen, so tests
    // can count the messages and check their symbol and text.
    ScopedMeldungsAnzeige anzeige{[this](const Meldung &m) { meldungen.push_back(m); }};
};

TEST_F(KontoWindowTest, aNewAccountShowsLessonOneLevelOneFullAccuracyAndZerosAboveAllWindows)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Anna").ok());
    oeffnen(QStringLiteral("Anna._"));
    ASSERT_TRUE(konto->isLoaded());
    EXPECT_EQ(konto->lblLektion()->text(), "1");
    EXPECT_EQ(konto->lblStufe()->text(), "1");
    EXPECT_EQ(konto->lblGenau()->text(), "100,00 %");
    // lblHighTetris holds the stored KontoHighSteine value, as the next test shows when it writes
    // 640 there.
    for (QLabel *null : {konto->lblHighWolken(), konto->lblHighTetris(), konto->lblHighFliessband(),
                         konto->lblRichtig(), konto->lblAnschlaegeDurchschnitt()})
        EXPECT_EQ(null->text(), "0") << null->objectName().toStdString();

    QWidget *form = konto->form();
    // The window stays above all other windows.
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tippomatix"));
    EXPECT_EQ(form->size(), QSize(561, 483));
    const QRect screen = form->screen()->geometry();
    // Centred by its frame, caption bar included.
    const QSize frame = form->frameGeometry().size();
    // pos() of a top-level widget is the frame's top-left corner. For example, a 1920x1080 screen
    // and a 567x513 frame give (676, 283).
    EXPECT_EQ(form->pos(),
              QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));
    // A readable account raises no message.
    EXPECT_TRUE(meldungen.empty());
}

TEST_F(KontoWindowTest, storedValuesShowInGermanFormFromTheBareNameToo)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Ben").ok());
    const Kinderkonto ben(data.folder().kinderkonto("Klasse 1/", "Ben").path());
    ASSERT_TRUE(ben.schreibe({{Kontosatz::KontoGenau, Satzwert::fromDouble(97.456)},
                              {Kontosatz::KontoAnschlaege, Satzwert::fromText("87")},
                              {Kontosatz::KontoHighSteine, Satzwert::fromLong(640)}}));
    // The bare name, without "._", reads the same file.
    oeffnen(QStringLiteral("Ben"));
    ASSERT_TRUE(konto->isLoaded());
    EXPECT_EQ(konto->lblGenau()->text(), "97,46 %");
    EXPECT_EQ(konto->lblAnschlaegeDurchschnitt()->text(), "87");
    EXPECT_EQ(konto->lblHighTetris()->text(), "640");
}

// An average of four or five digits (a fast typist, or a number typed
// into the record) shows whole within the window.
TEST_F(KontoWindowTest, aLongAverageShowsWholeWithinTheWindow)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Ben").ok());
    const Kinderkonto ben(data.folder().kinderkonto("Klasse 1/", "Ben").path());
    const struct {
        Satzwert wert;
        const char *gezeigt;
    } cases[] = {
        {Satzwert::fromDouble(2040), "2040"},
        {Satzwert::fromText("12345"), "12345"},
        {Satzwert::fromDouble(87), "87"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gezeigt);
        // Each case overwrites only the average and leaves the other fields as they were.
        ASSERT_TRUE(ben.schreibe(Kontosatz::KontoAnschlaege, c.wert).ok());
        oeffnen(QStringLiteral("Ben._"));
        ASSERT_TRUE(konto->isLoaded());
        const QLabel *average = konto->lblAnschlaegeDurchschnitt();
        ASSERT_EQ(average->text(), QString::fromLatin1(c.gezeigt));
        const QRect inhalt = average->contentsRect();
        // The text must fit the label's contents rectangle in width and height, and the label must
        // end inside the form; right() is inclusive, hence the width minus one.
        EXPECT_LE(average->fontMetrics().horizontalAdvance(average->text()), inhalt.width());
        EXPECT_LE(average->fontMetrics().height(), inhalt.height());
        EXPECT_LE(average->geometry().right(), konto->form()->width() - 1);
        // The window is unloaded between cases, so the next show loads it and reads the file
        // afresh.
        konto->unload();
        settle();
    }
}

// NaN and the infinities (a damaged account; nothing the program stores)
// show as the exercises read them: lesson and level 1, the starting
// accuracy, and 0 for the high scores, as the games show them, and for
// the text figures.
TEST_F(KontoWindowTest, aNumberThatIsNoFigureShowsAsTheExercisesReadIt)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Ben").ok());
    const Kinderkonto ben(data.folder().kinderkonto("Klasse 1/", "Ben").path());
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and both infinities, each paired with a Text spelling in mixed case.
    const std::pair<double, const char *> values[] = {
        {std::numeric_limits<double>::quiet_NaN(), "NaN"}, {inf, "inf"}, {-inf, "-Inf"}};
    for (const auto &[stored, spelt] : values) {
        // Also a Text that spells it: no count of the program is stored so.
        for (const Satzwert &wert :
             {Satzwert::fromDouble(stored), Satzwert::fromSingle(float(stored)),
              Satzwert::fromText(QString::fromLatin1(spelt))}) {
            // The C-locale text of the value labels each round in a failure.
            SCOPED_TRACE(wert.toText(QLocale::c()).toStdString());
            // All eight fields get the same value at once, so each label meets it.
            ASSERT_TRUE(ben.schreibe({{Kontosatz::KontoLektion, wert},
                                      {Kontosatz::KontoStufe, wert},
                                      {Kontosatz::KontoGenau, wert},
                                      {Kontosatz::KontoHighWolken, wert},
                                      {Kontosatz::KontoHighSteine, wert},
                                      {Kontosatz::KontoHighFliessband, wert},
                                      {Kontosatz::KontoTexte, wert},
                                      {Kontosatz::KontoAnschlaege, wert}}));
            oeffnen(QStringLiteral("Ben._"));
            ASSERT_TRUE(konto->isLoaded());
            // Every field reads as its default: lesson and level 1, accuracy 100,00 %, and 0 for
            // the five figures.
            EXPECT_EQ(konto->lblLektion()->text(), "1");
            EXPECT_EQ(konto->lblStufe()->text(), "1");
            EXPECT_EQ(konto->lblGenau()->text(), "100,00 %");
            for (QLabel *null :
                 {konto->lblHighWolken(), konto->lblHighTetris(), konto->lblHighFliessband(),
                  konto->lblRichtig(), konto->lblAnschlaegeDurchschnitt()})
                EXPECT_EQ(null->text(), "0") << null->objectName().toStdString();
            konto->unload();
            settle();
        }
    }
}

TEST_F(KontoWindowTest, valuesAreReadAtTheActivationNotAtTheLoad)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Ben").ok());
    const Kinderkonto ben(data.folder().kinderkonto("Klasse 1/", "Ben").path());
    lauf().AktuellesKonto = QStringLiteral("Ben._");
    // The window is loaded before the account changes; the values are checked only after show()
    // below.
    konto->load();
    // The account changes between the load and the activation.
    ASSERT_TRUE(ben.schreibe({{Kontosatz::KontoLektion, Satzwert::fromInteger(7)},
                              {Kontosatz::KontoGenau, Satzwert::fromDouble(91.5)}}));
    // Showing the window activates it, and only then is the changed file read.
    konto->show();
    settle();
    ASSERT_TRUE(konto->isLoaded());
    EXPECT_EQ(konto->lblLektion()->text(), "7");
    EXPECT_EQ(konto->lblGenau()->text(), "91,50 %");
}

TEST_F(KontoWindowTest, aMissingAccountShowsTheDefaultsWithoutCreatingTheFile)
{
    // No account was ever created under this name.
    oeffnen(QStringLiteral("Geloescht._"));
    ASSERT_TRUE(konto->isLoaded());
    EXPECT_EQ(konto->lblGenau()->text(), "100,00 %");
    EXPECT_FALSE(QFile::exists(data.path("Gruppen/Klasse 1/Geloescht._")));
}

TEST_F(KontoWindowTest, aGroupFolderThatIsGoneGivesAnInformationAndNoWindow)
{
    // The group folder is gone before the window opens.
    ASSERT_TRUE(QDir(data.path("Gruppen/Klasse 1")).removeRecursively());
    oeffnen(QStringLiteral("Anna._"));
    // The window does not stay loaded, exactly one Information message names the group, and the
    // folder is not created again.
    EXPECT_FALSE(konto->isLoaded());
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Information);
    EXPECT_TRUE(meldungen[0].text.contains(QStringLiteral("Klasse 1")));
    EXPECT_FALSE(QFile::exists(data.path("Gruppen/Klasse 1")));
}

TEST_F(KontoWindowTest, closesWhenTheTitlePageBecomesActiveAgain)
{
    oeffnen(QStringLiteral("Anna._"));
    ASSERT_TRUE(konto->isLoaded());
    // Activating the title page unloads the account window.
    page->form()->activateWindow();
    settle();
    EXPECT_FALSE(konto->isLoaded());
}

} // namespace
