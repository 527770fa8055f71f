#include "forms/artwork.h"
#include "forms/messagedialog.h"
#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"
#include "shell/titlepagewindow.h"
#include "support/fileaccesscount.h"
#include "support/seconduser.h"
#include "support/tempdatafolder.h"
#include "support/windowtesting.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <cerrno>
#include <functional>
#include <vector>

using namespace tpx;
using namespace tpx::testing;

namespace {

class TitlePage : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(data.ok());
        lauf() = SharedState{};
        lauf().Datenablage = data.root();
        registry->registerWindow(QStringLiteral("Lern1"),
                                 [] { return std::make_unique<TitlePageWindow>(); });
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        lauf() = SharedState{};
    }

    // A group folder, its settings with records 1-5 as given (no file when
    // empty) and its accounts.
    void gruppe(const QString &name, const QList<int> &freigaben = {1, 1, 1, 1, 1},
                const QStringList &konten = {})
    {
        const QString ordner = data.path(QStringLiteral("Gruppen/") + name + QLatin1Char('/'));
        ASSERT_TRUE(QDir().mkpath(ordner));
        if (!freigaben.isEmpty()) {
            Satzspeicher datei(ordner + QStringLiteral("TPX.ein"));
            for (int i = 0; i < freigaben.size(); ++i) {
                const Satzwert wert =
                    freigaben[i] < 0 ? Satzwert() : Satzwert::fromInteger(qint16(freigaben[i]));
                ASSERT_TRUE(datei.writeVariant(i + 1, wert, CreateMode::CreateIfMissing).ok());
            }
        }
        // Accounts as the program makes them: a child may choose only such
        // a file. The file "._" of an empty name too, which the name rule
        // keeps the settings mode from making.
        for (const QString &konto : konten)
            ASSERT_TRUE(
                Kinderkonto::anlegen(ordner + konto + QStringLiteral("._"), data.root()).ok());
    }

    TitlePageWindow *show()
    {
        auto *page = registry->window<TitlePageWindow>(QStringLiteral("Lern1"));
        page->show();
        settle();
        return page;
    }

    QStringList rows(TitlePageWindow *page)
    {
        QStringList shown;
        for (int i = 0; i < Gruppenzeilen; ++i) {
            if (page->lblGruppe(i)->isVisible())
                shown << page->lblGruppe(i)->text();
        }
        return shown;
    }

    void pressRow(TitlePageWindow *page, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(page->lblGruppe(row), button);
        QTest::mouseRelease(page->lblGruppe(row), button);
        settle();
    }

    void pressName(TitlePageWindow *page, const QString &file)
    {
        QListWidget *list = page->file1();
        const auto items = list->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
        settle();
    }

    test::TempDataFolder data;
};

TEST_F(TitlePage, noGroupLeavesEveryRowHidden)
{
    TitlePageWindow *page = show();
    EXPECT_TRUE(rows(page).isEmpty());
    EXPECT_EQ(page->scrGruppe()->maximum(), 0);
    EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Klasse)->isVisible());
    EXPECT_FALSE(page->cmdAllesZurueck()->isVisible());
}

TEST_F(TitlePage, rowsFollowTheScrollValue)
{
    struct Case {
        int groups;
        int value;
        QStringList expected;
    };
    const auto names = [](int first, int last) {
        QStringList list;
        for (int i = first; i <= last; ++i)
            list << QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0'));
        return list;
    };
    for (int i = 1; i <= 12; ++i)
        gruppe(QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')));
    TitlePageWindow *page = show();
    EXPECT_EQ(page->scrGruppe()->maximum(), 11);
    for (const Case &c :
         {Case{12, 0, names(1, 9)}, Case{12, 3, names(4, 12)}, Case{12, 11, names(12, 12)}}) {
        page->scrGruppe()->setValue(c.value);
        EXPECT_EQ(rows(page), c.expected) << c.value;
    }
}

TEST_F(TitlePage, threeGroupsScrollUntilTheLastStandsAlone)
{
    for (const char *name : {"Igel", "Baeren", "Hasen"})
        gruppe(QString::fromLatin1(name));
    TitlePageWindow *page = show();
    EXPECT_EQ(rows(page), (QStringList{"Baeren", "Hasen", "Igel"}));
    EXPECT_EQ(page->scrGruppe()->maximum(), 2);
    page->scrGruppe()->setValue(1);
    EXPECT_EQ(rows(page), (QStringList{"Hasen", "Igel"}));
    page->scrGruppe()->setValue(2);
    EXPECT_EQ(rows(page), (QStringList{"Igel"}));
}

TEST_F(TitlePage, rowPressReadsTheReleasesAndListsTheAccounts)
{
    gruppe(QStringLiteral("Hasen"), {1, 0, 1, -1, 1},
           {QStringLiteral("Anna"), QStringLiteral("Ben")});
    TitlePageWindow *page = show();
    pressRow(page, 0, Qt::RightButton);

    EXPECT_EQ(lauf().AktuelleGruppe, QStringLiteral("Hasen/"));
    EXPECT_EQ(page->lblKlasse()->text(), QStringLiteral("Hasen/"));
    EXPECT_EQ(lauf().GruppeGewaehlt, 1);
    EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Namen)->isVisible());
    EXPECT_FALSE(page->txtKeineKonten()->isVisible());
    ASSERT_EQ(page->file1()->count(), 2);
    EXPECT_EQ(page->file1()->item(0)->text(), QStringLiteral("Anna._"));
    const bool released[] = {true, false, true, false, true};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(page->cmdUebung(i)->isEnabled(), released[i - 1]) << i;
        EXPECT_EQ(page->cmdUebung(i)->pictureName() == art::knopfGesperrt, !released[i - 1]) << i;
    }
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("knopf.wav")});
}

// A folder that never had the group template is no group the child can
// choose; a group that lost it since it was listed withholds every exercise
// and gets no file from the child's choice.
TEST_F(TitlePage, groupWithoutSettingsFileWithholdsAllAndCreatesNothing)
{
    gruppe(QStringLiteral("Hasen"), {}, {QStringLiteral("Ben")});
    gruppe(QStringLiteral("Igel"), {1, 1, 1, 1, 1}, {QStringLiteral("Mia")});
    TitlePageWindow *page = show();
    ASSERT_EQ(rows(page), QStringList{QStringLiteral("Igel")});
    ASSERT_TRUE(QFile::remove(data.path(QStringLiteral("Gruppen/Igel/TPX.ein"))));
    pressRow(page, 0);
    EXPECT_EQ(page->file1()->count(), 1);
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(page->cmdUebung(i)->isEnabled()) << i;
    EXPECT_FALSE(QFile::exists(data.path(QStringLiteral("Gruppen/Igel/TPX.ein"))));
    EXPECT_FALSE(QFile::exists(data.path(QStringLiteral("Gruppen/Hasen/TPX.ein"))));
}

// In "Gruppen" open to every pupil (1777), a pupil makes forty empty
// folders that sort ahead of the groups, and "Klasse 3" with a copy of the
// group template. Another child's title page offers the folders that hold
// a template only: the groups, hers among them (whose owner the settings
// mode names).
TEST_F(TitlePage, foldersWithoutAGroupTemplateAreNotOffered)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as two pupils";
    gruppe(QStringLiteral("Hasen"), {1, 1, 1, 1, 1}, {QStringLiteral("Anna")});
    ASSERT_TRUE(test::openParentOf(data.root()));
    ASSERT_TRUE(test::shareFolders(data.root(), QStringLiteral("Gruppen")));
    const QString gruppen = data.path(QStringLiteral("Gruppen/"));
    {
        const test::AsUser pupil(test::kPupil, test::kPupilGroup);
        ASSERT_TRUE(pupil.ok());
        for (int i = 1; i <= 40; ++i)
            ASSERT_TRUE(QDir().mkdir(gruppen + QStringLiteral("A %1").arg(i, 2, 10, QChar('0'))));
        ASSERT_TRUE(QDir().mkdir(gruppen + QStringLiteral("Klasse 3")));
        ASSERT_TRUE(QFile::copy(gruppen + QStringLiteral("TPX.ein"),
                                gruppen + QStringLiteral("Klasse 3/TPX.ein")));
    }
    const test::AsUser child(test::kTeacher, test::kClassGroup);
    ASSERT_TRUE(child.ok());
    TitlePageWindow *page = show();
    EXPECT_EQ(rows(page), (QStringList{QStringLiteral("Hasen"), QStringLiteral("Klasse 3")}));
    EXPECT_EQ(page->scrGruppe()->maximum(), 1);
}

// Every way back to the group choice lists "Gruppen" again. What a folder
// holds is looked at once in a run: a pupil's three hundred empty folders
// cost the way back no call, once the first listing has looked into them.
TEST_F(TitlePage, comingBackToTheChoiceLooksIntoNoFolderAgain)
{
    gruppe(QStringLiteral("Hasen"), {1, 1, 1, 1, 1}, {QStringLiteral("Anna")});
    const QString gruppen = data.path(QStringLiteral("Gruppen"));
    TitlePageWindow *page = show();
    const auto callsOfComingBack = [&] {
        pressRow(page, 0);
        const int before = fileSystemCalls();
        QTest::mouseClick(page->cmdAllesZurueck(), Qt::LeftButton);
        settle();
        return fileSystemCalls() - before;
    };
    // Each measured way back follows one that read the listing afresh.
    ASSERT_TRUE(test::makeOlder(gruppen, 60));
    (void)callsOfComingBack();
    const int ohne = callsOfComingBack();
    for (int i = 1; i <= 300; ++i) {
        const QString leer = gruppen + QStringLiteral("/Leer %1").arg(i, 3, 10, QChar('0'));
        ASSERT_TRUE(QDir().mkdir(leer));
    }
    ASSERT_TRUE(test::makeOlder(gruppen, 60));
    (void)callsOfComingBack();
    EXPECT_EQ(callsOfComingBack(), ohne);
    EXPECT_EQ(rows(page), QStringList{QStringLiteral("Hasen")});
}

TEST_F(TitlePage, groupWithoutAccountsShowsTheMessageQuotingTheGroupTwice)
{
    gruppe(QStringLiteral("Igel"));
    TitlePageWindow *page = show();
    pressRow(page, 0);
    ASSERT_TRUE(page->txtKeineKonten()->isVisible());
    EXPECT_EQ(page->txtKeineKonten()->text().count(QStringLiteral("'Igel/'")), 2);
    EXPECT_EQ(page->txtKeineKonten()->font().pixelSize(), 11);
}

// A pupil's hard link to a child's account makes both names links, which
// the list leaves out: the child is told why her account is not there.
TEST_F(TitlePage, accountsLeftOutAsLinksAreToldOnceWhenTheGroupIsPressed)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil";
    gruppe(QStringLiteral("Hasen"), {1, 1, 1, 1, 1},
           {QStringLiteral("Anna"), QStringLiteral("Ben")});
    const QString ordner = data.path(QStringLiteral("Gruppen/Hasen"));
    ASSERT_TRUE(test::openParentOf(data.root()));
    ASSERT_TRUE(test::setMode(ordner, 01777));
    ASSERT_TRUE(test::setMode(ordner + QStringLiteral("/Anna._"), 0666));
    {
        const test::AsUser pupil(test::kPupil, test::kPupilGroup);
        ASSERT_TRUE(pupil.ok());
        ASSERT_EQ(::link(QFile::encodeName(ordner + QStringLiteral("/Anna._")).constData(),
                         QFile::encodeName(ordner + QStringLiteral("/Cem._")).constData()),
                  0);
    }
    std::vector<Meldung> meldungen;
    ScopedMeldungsAnzeige anzeige{[&](const Meldung &m) { meldungen.push_back(m); }};
    TitlePageWindow *page = show();
    pressRow(page, 0);
    settle();

    ASSERT_EQ(page->file1()->count(), 1);
    EXPECT_EQ(page->file1()->item(0)->text(), QStringLiteral("Ben._"));
    ASSERT_EQ(meldungen.size(), 1u);
    const QString &text = meldungen[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("werden nicht angezeigt, weil")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1Char('\'') + ordner + QStringLiteral("/Anna._'")));
    EXPECT_TRUE(text.contains(QLatin1Char('\'') + ordner + QStringLiteral("/Cem._'")));
    EXPECT_FALSE(text.contains(QStringLiteral("Ben._")));
}

// A group the pupil's title page offers but she may not open: "Gruppen"
// made unreadable for her while her page lists the groups, or a group
// folder she may list but not enter (mode 1776), so that its names can be
// read but not the accounts in it. Pressing it names the first folder she
// may not open and the right that is missing; it does not do nothing, nor
// say that the group has no accounts and that the teacher should make some.
TEST_F(TitlePage, aGroupThatMayNotBeOpenedSaysWhichFolderAndRightWhenPressed)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil";
    gruppe(QStringLiteral("Hasen"), {1, 1, 1, 1, 1}, {QStringLiteral("Anna")});
    const QString gruppen = data.path(QStringLiteral("Gruppen"));
    const QString hasen = data.path(QStringLiteral("Gruppen/Hasen"));
    ASSERT_TRUE(test::openParentOf(data.root()));
    ASSERT_TRUE(test::shareFolders(data.root(), QStringLiteral("Gruppen/Hasen")));
    ASSERT_TRUE(test::setMode(data.root(), 01777));
    struct Case {
        const char *name;
        QString gesperrt;
        mode_t modus;
        bool nachDerListe;
        QString fehlt;
    };
    const Case cases[] = {
        {"Gruppen closed after the listing", gruppen, 0700, true,
         QStringLiteral("das Leserecht (r) und das Recht, ihn zu betreten (x)")},
        {"a group folder that may be listed, not entered", hasen, 01776, false,
         QStringLiteral("das Recht, ihn zu betreten (x)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Meldung> meldungen;
        ScopedMeldungsAnzeige anzeige{[&](const Meldung &m) { meldungen.push_back(m); }};
        if (!c.nachDerListe) {
            ASSERT_TRUE(test::setMode(c.gesperrt, c.modus));
        }
        TitlePageWindow *page = nullptr;
        {
            const test::AsUser pupil(test::kPupil, test::kPupilGroup);
            ASSERT_TRUE(pupil.ok());
            page = show();
            ASSERT_EQ(rows(page), QStringList{QStringLiteral("Hasen")});
        }
        if (c.nachDerListe) {
            ASSERT_TRUE(test::setMode(c.gesperrt, c.modus));
        }
        {
            const test::AsUser pupil(test::kPupil, test::kPupilGroup);
            pressRow(page, 0);
            settle();
        }
        ASSERT_TRUE(test::setMode(c.gesperrt, 01777));

        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_EQ(meldungen[0].text,
                  QStringLiteral("Die Gruppe \"Hasen\" kann nicht geöffnet werden: Dir fehlt für "
                                 "den Ordner '%1' %2. Bitte sag deiner Lehrkraft Bescheid; sie "
                                 "kann dir das Recht geben lassen.")
                      .arg(c.gesperrt, c.fehlt));
        EXPECT_FALSE(page->txtKeineKonten()->isVisible());
        EXPECT_FALSE(page->rahmen(TitlePageWindow::Rahmen::Namen)->isVisible());
        EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Klasse)->isVisible());
        EXPECT_EQ(lauf().GruppeGewaehlt, 0);
        page->unload();
        settle();
    }
}

// On a share every call waits for the server: a child pressing her group
// waits as long in a class of 300 as in a class of two. The first press of
// a run lists the folder; a second name within the group is still found.
TEST_F(TitlePage, pressingAGroupCostsTheSameCallsWhateverItsSize)
{
    QStringList viele;
    for (int n = 1; n <= 300; ++n)
        viele << QStringLiteral("Kind %1").arg(n, 3, 10, QLatin1Char('0'));
    gruppe(QStringLiteral("Bienen"), {1, 1, 1, 1, 1}, viele);
    gruppe(QStringLiteral("Hasen"), {1, 1, 1, 1, 1},
           {QStringLiteral("Anna"), QStringLiteral("Ben")});
    const QString bienen = data.path(QStringLiteral("Gruppen/Bienen/"));
    ASSERT_EQ(::link(QFile::encodeName(bienen + QStringLiteral("Kind 001._")).constData(),
                     QFile::encodeName(bienen + QStringLiteral("Kind 301._")).constData()),
              0);
    std::vector<Meldung> meldungen;
    ScopedMeldungsAnzeige anzeige{[&](const Meldung &m) { meldungen.push_back(m); }};
    TitlePageWindow *page = show();
    ASSERT_EQ(rows(page), (QStringList{QStringLiteral("Bienen"), QStringLiteral("Hasen")}));

    const auto callsOfPressing = [&](int row) {
        const int before = fileSystemCalls();
        pressRow(page, row);
        const int calls = fileSystemCalls() - before;
        settle();
        return calls;
    };
    const int klein = callsOfPressing(1);
    EXPECT_EQ(page->file1()->count(), 2);
    QTest::mouseClick(page->cmdAllesZurueck(), Qt::LeftButton);
    settle();
    const int gross = callsOfPressing(0);
    EXPECT_EQ(page->file1()->count(), 299);
    // The two names that share a file number are looked at, one call each:
    // a share's client may give one number to every file.
    EXPECT_EQ(gross, klein + 2);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains(QStringLiteral("Kind 301._")))
        << meldungen[0].text.toStdString();
}

TEST_F(TitlePage, choiceIsRestoredForTheSameChildAfterAnExercise)
{
    gruppe(QStringLiteral("Hasen"), {1, 0, 1, 1, 1}, {QStringLiteral("Anna")});
    StubMainWindow *text = stub(QStringLiteral("Textübung0"));
    StubMainWindow *cloud = stub(QStringLiteral("Tastatur3"), QStringLiteral("Lern1"));
    TitlePageWindow *page = show();
    pressRow(page, 0);
    pressName(page, QStringLiteral("Anna._"));
    EXPECT_EQ(page->lblName()->text(), QStringLiteral("Anna"));
    ASSERT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Sprache)->isVisible());

    // A withheld exercise does not react.
    QTest::mouseClick(page->cmdUebung(2), Qt::LeftButton);
    settle();
    EXPECT_FALSE(text->isLoaded());

    QTest::mouseClick(page->cmdUebung(3), Qt::LeftButton);
    settle();
    EXPECT_EQ(lauf().AktuellesKonto, QStringLiteral("Anna._"));
    EXPECT_EQ(lauf().UebungsNummer, 3);
    EXPECT_EQ(lauf().UebungsTitel, QStringLiteral("Spiel: Wolken treffen"));
    EXPECT_FALSE(page->isLoaded());
    ASSERT_TRUE(cloud->isLoaded());

    QTest::mouseClick(cloud->button, Qt::LeftButton);
    settle();
    ASSERT_TRUE(page->isLoaded());
    EXPECT_EQ(visiblePages().size(), 1u);
    EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Sprache)->isVisible());
    EXPECT_EQ(page->lblName()->text(), QStringLiteral("Anna"));
    EXPECT_EQ(page->lblKlasse()->text(), QStringLiteral("Hasen/"));
    EXPECT_EQ(lauf().UebungsNummer, 0);
    EXPECT_TRUE(lauf().UebungsTitel.isEmpty());
    // Loaded anew, the withheld exercise shows its released picture and stays still.
    EXPECT_FALSE(page->cmdUebung(2)->isEnabled());
    EXPECT_NE(page->cmdUebung(2)->pictureName(), art::knopfGesperrt);
}

// Back from an exercise the page shows the child's choice as it holds it:
// it lists no folder (the groups and the names are not shown) and reads the
// group's releases once, behind, to see that the group is still there.
TEST_F(TitlePage, theWayBackShowsTheChoiceItHoldsAndListsNoFolder)
{
    gruppe(QStringLiteral("Hasen"), {1, 0, 1, 1, 1}, {QStringLiteral("Anna")});
    gruppe(QStringLiteral("Igel"));
    StubMainWindow *cloud = stub(QStringLiteral("Tastatur3"), QStringLiteral("Lern1"));
    TitlePageWindow *page = show();
    pressRow(page, 0);
    pressName(page, QStringLiteral("Anna._"));
    QTest::mouseClick(page->cmdUebung(3), Qt::LeftButton);
    settle();
    ASSERT_TRUE(cloud->isLoaded());

    test::FileAccessCount count({data.root(), data.path(QStringLiteral("Gruppen")),
                                 data.path(QStringLiteral("Gruppen/Hasen"))});
    ASSERT_TRUE(count.ok());
    QTest::mouseClick(cloud->button, Qt::LeftButton);
    settle();
    count.collect();
    ASSERT_TRUE(page->isLoaded());
    EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Sprache)->isVisible());
    EXPECT_EQ(page->lblName()->text(), QStringLiteral("Anna"));
    EXPECT_TRUE(page->cmdUebung(1)->isEnabled());
    EXPECT_FALSE(page->cmdUebung(2)->isEnabled());
    EXPECT_EQ(count.listings(), 0);
    EXPECT_EQ(count.file(QStringLiteral("TPX.ein")).opens, 1);
    EXPECT_EQ(count.file(QStringLiteral("Anna._")).opens, 0);
}

TEST_F(TitlePage, exerciseWithoutItsWindowChangesNothing)
{
    gruppe(QStringLiteral("Hasen"), {1, 1, 1, 1, 1}, {QStringLiteral("Anna")});
    TitlePageWindow *page = show();
    pressRow(page, 0);
    pressName(page, QStringLiteral("Anna._"));
    QTest::mouseClick(page->cmdUebung(1), Qt::LeftButton);
    settle();
    EXPECT_TRUE(page->isLoaded());
    EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Sprache)->isVisible());
    EXPECT_EQ(lauf().UebungsNummer, 0);
    EXPECT_TRUE(lauf().AktuellesKonto.isEmpty());
}

TEST_F(TitlePage, vanishedGroupBringsBackTheGroupChoiceWithFreshRows)
{
    gruppe(QStringLiteral("Hasen"), {1, 1, 1, 1, 1}, {QStringLiteral("Anna")});
    gruppe(QStringLiteral("Igel"));
    StubMainWindow *cloud = stub(QStringLiteral("Tastatur3"), QStringLiteral("Lern1"));
    TitlePageWindow *page = show();
    pressRow(page, 0);
    pressName(page, QStringLiteral("Anna._"));
    QTest::mouseClick(page->cmdUebung(3), Qt::LeftButton);
    settle();
    ASSERT_TRUE(QDir(data.path(QStringLiteral("Gruppen/Hasen"))).removeRecursively());

    QTest::mouseClick(cloud->button, Qt::LeftButton);
    settle();
    ASSERT_TRUE(page->isLoaded());
    EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Klasse)->isVisible());
    EXPECT_FALSE(page->rahmen(TitlePageWindow::Rahmen::Sprache)->isVisible());
    EXPECT_EQ(rows(page), QStringList{QStringLiteral("Igel")});
    EXPECT_EQ(lauf().GruppeGewaehlt, 0);
    EXPECT_FALSE(QDir(data.path(QStringLiteral("Gruppen/Hasen"))).exists());

    // A row pressed after its folder went: the same, without a crash.
    ASSERT_TRUE(QDir(data.path(QStringLiteral("Gruppen/Igel"))).removeRecursively());
    pressRow(page, 0);
    EXPECT_TRUE(rows(page).isEmpty());
    EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Klasse)->isVisible());
    EXPECT_FALSE(QDir(data.path(QStringLiteral("Gruppen/Igel"))).exists());
}

// Ende in an exercise while the data folder is away: the page says so in
// the group choice instead of standing empty, tries again on its own, and
// brings back the groups and the child's choice once the folder answers. A
// data folder moved away (or a share unmounted, which leaves the folder
// without its own folders) is such an outage, not a deleted group.
TEST_F(TitlePage, anOutageAfterAnExerciseIsSaidAndTheChoiceComesBackWithTheShare)
{
    gruppe(QStringLiteral("Hasen"), {1, 1, 1, 1, 1}, {QStringLiteral("Anna")});
    gruppe(QStringLiteral("Igel"));
    const QString root = data.path(QString());
    const QString weg = root.chopped(1) + QStringLiteral("-weg");
    const QString gruppen = data.path(QStringLiteral("Gruppen"));
    const QString gruppenWeg = data.path(QStringLiteral("Gruppen-weg"));
    struct Case {
        const char *name;
        std::function<void()> away;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"share away", [] { injectFileFault(EIO); }, [] { clearFileFault(); }},
        {"data folder moved away", [&] { ASSERT_TRUE(QDir().rename(root, weg)); },
         [&] { ASSERT_TRUE(QDir().rename(weg, root)); }},
        {"share unmounted", [&] { ASSERT_TRUE(QDir().rename(gruppen, gruppenWeg)); },
         [&] { ASSERT_TRUE(QDir().rename(gruppenWeg, gruppen)); }},
    };
    StubMainWindow *cloud = stub(QStringLiteral("Tastatur3"), QStringLiteral("Lern1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TitlePageWindow *page = show();
        if (!page->rahmen(TitlePageWindow::Rahmen::Sprache)->isVisible()) {
            pressRow(page, 0);
            pressName(page, QStringLiteral("Anna._"));
        }
        QTest::mouseClick(page->cmdUebung(3), Qt::LeftButton);
        settle();
        ASSERT_TRUE(cloud->isLoaded());
        c.away();
        QTest::mouseClick(cloud->button, Qt::LeftButton);
        settle();
        ASSERT_TRUE(page->isLoaded());
        EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Klasse)->isVisible());
        EXPECT_TRUE(rows(page).isEmpty());
        EXPECT_TRUE(page->txtAusfall()->isVisible());
        EXPECT_TRUE(page->txtAusfall()->text().contains(QStringLiteral("nicht erreichbar")));
        EXPECT_TRUE(page->ausfallTaktLaeuft());
        // Still away: the tick changes nothing.
        page->ausfallTakt();
        EXPECT_TRUE(page->txtAusfall()->isVisible());
        EXPECT_TRUE(page->ausfallTaktLaeuft());

        c.back();
        page->ausfallTakt();
        EXPECT_FALSE(page->ausfallTaktLaeuft());
        EXPECT_FALSE(page->txtAusfall()->isVisible());
        EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Sprache)->isVisible());
        EXPECT_EQ(page->lblName()->text(), QStringLiteral("Anna"));
        EXPECT_EQ(page->lblKlasse()->text(), QStringLiteral("Hasen/"));
        EXPECT_EQ(lauf().GruppeGewaehlt, 1);
        // Back to the group choice: the groups are there.
        QTest::mouseClick(page->cmdAllesZurueck(), Qt::LeftButton);
        settle();
        EXPECT_EQ(rows(page), (QStringList{QStringLiteral("Hasen"), QStringLiteral("Igel")}));
    }
}

TEST_F(TitlePage, backButtonReturnsToTheGroupChoiceAndKeepsTheLastChoice)
{
    gruppe(QStringLiteral("Hasen"), {1, 1, 1, 1, 1}, {QStringLiteral("Anna")});
    TitlePageWindow *page = show();
    pressRow(page, 0);
    pressName(page, QStringLiteral("Anna._"));
    QTest::mouseClick(page->cmdAllesZurueck(), Qt::LeftButton);
    EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Klasse)->isVisible());
    EXPECT_TRUE(page->lblName()->text().isEmpty());
    EXPECT_TRUE(page->lblKlasse()->text().isEmpty());
    EXPECT_EQ(lauf().GruppeGewaehlt, 0);
    EXPECT_EQ(lauf().AktuelleGruppe, QStringLiteral("Hasen/"));
}

// The teacher makes a group on another computer while a child waits on the
// title page: every way back to the group choice shows it, not only a new
// loading of the page after an exercise.
TEST_F(TitlePage, aGroupMadeElsewhereShowsWheneverTheChildComesBackToTheChoice)
{
    gruppe(QStringLiteral("Hasen"), {1, 1, 1, 1, 1}, {QStringLiteral("Anna")});
    TitlePageWindow *page = show();
    struct Way {
        const char *name;
        std::function<void()> back;
    };
    const std::vector<Way> ways = {
        {"the back arrow from the names",
         [&] {
             pressRow(page, 0);
             QTest::mouseClick(page->cmdAllesZurueck(), Qt::LeftButton);
         }},
        {"the back arrow from the exercises",
         [&] {
             pressRow(page, 0);
             pressName(page, QStringLiteral("Anna._"));
             QTest::mouseClick(page->cmdAllesZurueck(), Qt::LeftButton);
         }},
    };
    QStringList expected = {QStringLiteral("Hasen")};
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        const QString neu = QStringLiteral("Neu %1").arg(expected.size());
        gruppe(neu, {1, 1, 1, 1, 1}, {QStringLiteral("Cem")});
        expected << neu;
        way.back();
        settle();
        EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Klasse)->isVisible());
        EXPECT_EQ(rows(page), expected);
    }
}

TEST_F(TitlePage, shortAccountNameNeverShowsTheFileName)
{
    gruppe(QStringLiteral("Hasen"), {1, 1, 1, 1, 1}, {QString(), QStringLiteral("A")});
    TitlePageWindow *page = show();
    pressRow(page, 0);
    // A file named only "._" is hidden on this platform and is no account.
    EXPECT_TRUE(page->file1()->findItems(QStringLiteral("._"), Qt::MatchExactly).isEmpty());
    pressName(page, QStringLiteral("A._"));
    EXPECT_EQ(page->lblName()->text(), QStringLiteral("A"));
}

TEST_F(TitlePage, highlightFollowsTheMouseOverRowsAndClearsOverTheFrame)
{
    gruppe(QStringLiteral("Baeren"));
    gruppe(QStringLiteral("Hasen"));
    TitlePageWindow *page = show();
    QTest::mouseMove(page->lblGruppe(1));
    EXPECT_TRUE(page->lblGruppe(1)->autoFillBackground());
    EXPECT_FALSE(page->lblGruppe(0)->autoFillBackground());
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(page->rahmen(TitlePageWindow::Rahmen::Klasse), &move);
    EXPECT_FALSE(page->lblGruppe(1)->autoFillBackground());
}

} // namespace
