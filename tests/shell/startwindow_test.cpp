#include "forms/messagedialog.h"
#include "forms/programend.h"
#include "platform/registry.h"
#include "records/fileseams.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"
#include "shell/startup.h"
#include "shell/startwindow.h"
#include "support/fileaccesscount.h"
#include "support/foldersnapshot.h"
#include "support/seconduser.h"
#include "support/tempdatafolder.h"
#include "support/windowtesting.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QWindow>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <utility>

using namespace tpx;
using namespace tpx::testing;

namespace {

// The start-up against a temporary data folder and settings file, with the
// message boxes and the end of the program recorded.
class StartUp : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(data.ok()) << data.errors().join(QLatin1Char('\n')).toStdString();
        oldConfig = qgetenv(kSettingsPathVariable);
        qputenv(kSettingsPathVariable,
                QFile::encodeName(scratch.filePath(QStringLiteral("t.conf"))));
        lockPath = scratch.filePath(QStringLiteral("tippomatix.lock"));
        lauf() = SharedState{};
        const QString lock = lockPath;
        registry->registerWindow(QStringLiteral("frmStart"),
                                 [lock] { return std::make_unique<StartWindow>(lock); });
        titlePage = stub(QStringLiteral("Lern1"));
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        qputenv(kSettingsPathVariable, oldConfig);
        lauf() = SharedState{};
    }

    void store(const QString &value)
    {
        ASSERT_EQ(
            RegWertSchreiben(Programmschluessel(), QString::fromLatin1(kWertDatenablage), value),
            regstatus::Erfolg);
    }

    // `nachZeigen` runs once the window is shown, before it is painted.
    void run(const std::function<void()> &nachZeigen = {})
    {
        start = registry->window<StartWindow>(QStringLiteral("frmStart"));
        if (pruefung)
            start->pruefungEinsetzen(pruefung->first, pruefung->second);
        start->show();
        if (nachZeigen)
            nachZeigen();
        settle();
        // The data folder's checks run beside the window: until they end,
        // or their bound has passed, and once more after a retry.
        QDeadlineTimer genug(std::chrono::seconds(60));
        while (start->isLoaded() && (start->wartet() || !start->gestartet()) && !genug.hasExpired())
            QTest::qWait(1);
        settle();
    }

    QTemporaryDir scratch;
    test::TempDataFolder data;
    QByteArray oldConfig;
    QString lockPath;
    std::vector<Meldung> meldungen;
    ScopedMeldungsAnzeige anzeige{[this](const Meldung &m) { meldungen.push_back(m); }};
    int beendet = 0;
    ScopedProgrammEnde ende{[this] { ++beendet; }};
    StubMainWindow *titlePage = nullptr;
    StartWindow *start = nullptr;
    std::optional<std::pair<Ordnerpruefung::Pruefung, std::chrono::milliseconds>> pruefung;
};

TEST_F(StartUp, validFolderLeadsToTheTitlePageAndLeavesNothingOfTheWriteTest)
{
    store(data.root());
    const auto before = test::folderSnapshot(data.root());
    run();
    EXPECT_TRUE(meldungen.empty());
    EXPECT_EQ(beendet, 0);
    EXPECT_FALSE(start->isLoaded());
    EXPECT_TRUE(registry->cover().isLoaded());
    EXPECT_TRUE(titlePage->isLoaded());
    EXPECT_EQ(visiblePages().size(), 1u);
    EXPECT_EQ(lauf().Datenablage, data.root());
    EXPECT_TRUE(lauf().Programmordner.endsWith(QLatin1Char('/')));
    // The write test's file of its own is removed again.
    EXPECT_EQ(test::folderSnapshot(data.root()), before);
}

// In a group's data folder (mode 2770, no sticky bit) a pupil can put
// anything under the write test's old name. None of it stops the teacher's
// start, and none of it is changed.
TEST_F(StartUp, nothingAPupilPutsUnderTheWriteTestsNameStopsAStart)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil and a teacher";
    const QString teacherFile = scratch.filePath(QStringLiteral("Zeugnisse.txt"));
    {
        QFile file(teacherFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("Noten"), 5);
    }
    ASSERT_TRUE(test::setOwner(teacherFile, test::kTeacher, test::kClassGroup));
    ASSERT_TRUE(test::setMode(teacherFile, 0660));
    ASSERT_TRUE(test::setMode(scratch.path(), 01777));
    ASSERT_TRUE(test::openParentOf(data.root()));
    ASSERT_TRUE(test::setOwner(data.root(), 0, test::kClassGroup));
    ASSERT_TRUE(test::setMode(data.root(), 02770));
    store(data.root());
    ASSERT_TRUE(test::setMode(Programmschluessel(), 0644));

    const QString probe = data.path(QStringLiteral("lzf75.tst"));
    const QByteArray probeName = QFile::encodeName(probe);
    const struct {
        const char *what;
        std::function<bool()> plant; // run as the pupil
    } cases[] = {
        {"fifo", [&] { return ::mkfifo(probeName.constData(), 0600) == 0; }},
        {"hard link to the teacher's file",
         [&] {
             return ::link(QFile::encodeName(teacherFile).constData(), probeName.constData()) == 0;
         }},
        {"symbolic link to the teacher's file", [&] { return QFile::link(teacherFile, probe); }},
        {"folder", [&] { return QDir().mkdir(probe); }},
        {"the pupil's own file",
         [&] {
             QFile file(probe);
             return file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            const test::AsUser pupil(test::kPupil, test::kClassGroup);
            ASSERT_TRUE(pupil.ok());
            ASSERT_TRUE(c.plant());
        }
        const auto entries = [&] {
            return QDir(data.root())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        const QStringList before = entries();
        struct stat planted {};
        ASSERT_EQ(::lstat(probeName.constData(), &planted), 0);
        {
            const test::AsUser teacher(test::kTeacher, test::kClassGroup);
            ASSERT_TRUE(teacher.ok());
            run();
        }
        EXPECT_TRUE(meldungen.empty())
            << (meldungen.empty() ? std::string() : meldungen[0].text.toStdString());
        EXPECT_EQ(beendet, 0);
        EXPECT_TRUE(titlePage->isLoaded());
        EXPECT_EQ(entries(), before);
        struct stat after {};
        ASSERT_EQ(::lstat(probeName.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, planted.st_ino);
        EXPECT_EQ(after.st_mode, planted.st_mode);
        QFile file(teacherFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("Noten"));

        // The next start, as after the program ended.
        registry.reset();
        meldungen.clear();
        (void)QFile::remove(probe);
        (void)QDir().rmdir(probe);
        lauf() = SharedState{};
        registry = std::make_unique<WindowRegistry>();
        const QString lock = lockPath;
        registry->registerWindow(QStringLiteral("frmStart"),
                                 [lock] { return std::make_unique<StartWindow>(lock); });
        titlePage = stub(QStringLiteral("Lern1"));
    }
}

TEST_F(StartUp, closingTheWaitingStartWindowLetsTheStartGoOnToTheTitlePage)
{
    store(data.root());
    bool geschlossen = true;
    run([&] { geschlossen = start->form()->windowHandle()->close(); });
    EXPECT_FALSE(geschlossen) << "the start window turns the close down";
    EXPECT_TRUE(meldungen.empty());
    EXPECT_EQ(beendet, 0);
    EXPECT_TRUE(start->gestartet());
    EXPECT_FALSE(start->isLoaded());
    EXPECT_TRUE(titlePage->isLoaded());
    EXPECT_EQ(visiblePages(), std::vector<QWidget *>{titlePage->form()});
}

TEST_F(StartUp, theRunHoldsTheSingleCopyLockUntilItEnds)
{
    store(data.root());
    run();
    ASSERT_TRUE(titlePage->isLoaded());
    QLockFile nextCopy(lockPath);
    EXPECT_FALSE(nextCopy.tryLock(0));
    // A normal end returns from the event loop, and the run's windows go.
    registry.reset();
    EXPECT_TRUE(nextCopy.tryLock(0));
}

TEST_F(StartUp, noStoredFolderShowsTheMessageWithASlashAndEnds)
{
    run();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
    EXPECT_EQ(meldungen[0].titel, QStringLiteral("Kein zulässiger Ordner für die Datenablage"));
    EXPECT_TRUE(meldungen[0].text.startsWith(QStringLiteral(
        "Der eingestellte Ordner '/' ist kein zulässiger Ordner für die Datenablage.\n\n")));
    EXPECT_TRUE(meldungen[0].text.contains(QStringLiteral("'/var/lib/tippomatix/'")));
    EXPECT_FALSE(meldungen[0].text.contains(QStringLiteral("Windows")));
    // Without the data folder dialog the message is all the program can offer.
    EXPECT_EQ(beendet, 1);
    EXPECT_FALSE(start->isLoaded());
    EXPECT_FALSE(registry->cover().isLoaded());
    EXPECT_FALSE(titlePage->isLoaded());
}

// A settings file the program refuses to read (a link, a second name, too
// large) names a valid data folder, but the program can neither read it nor
// store another one: the message names the file and why, and the program
// ends before any data folder dialog.
class RefusedSettingsFile : public StartUp {
  protected:
    QByteArray zeile() const { return "Datenablage=" + QFile::encodeName(data.root()) + "\n"; }
    static bool schreiben(const QString &pfad, const QByteArray &inhalt)
    {
        QFile file(pfad);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(inhalt) == inhalt.size();
    }
    void startenUndPruefen(const QString &grund)
    {
        StubMainWindow *dialog = stub(QStringLiteral("frmPfad"));
        run();
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
        EXPECT_EQ(meldungen[0].titel, QStringLiteral("Einstellungsdatei nicht lesbar"));
        EXPECT_TRUE(meldungen[0].text.startsWith(QStringLiteral("Die Einstellungsdatei '") +
                                                 Programmschluessel() +
                                                 QStringLiteral("' kann nicht gelesen")))
            << meldungen[0].text.toStdString();
        EXPECT_TRUE(meldungen[0].text.contains(grund)) << meldungen[0].text.toStdString();
        EXPECT_FALSE(meldungen[0].text.contains(QStringLiteral("'/'")));
        EXPECT_EQ(beendet, 1);
        EXPECT_FALSE(dialog->isLoaded());
        EXPECT_FALSE(titlePage->isLoaded());
    }
};

TEST_F(RefusedSettingsFile, aSymbolicLinkIsNamedWithItsReason)
{
    const QString ziel = scratch.filePath(QStringLiteral("echt.conf"));
    ASSERT_TRUE(schreiben(ziel, zeile()));
    ASSERT_TRUE(QFile::link(ziel, Programmschluessel()));
    startenUndPruefen(QStringLiteral("Sie ist ein symbolischer Link."));
}

TEST_F(RefusedSettingsFile, aSecondNameIsNamedWithItsReason)
{
    ASSERT_TRUE(schreiben(Programmschluessel(), zeile()));
    ASSERT_EQ(::link(QFile::encodeName(Programmschluessel()).constData(),
                     QFile::encodeName(scratch.filePath(QStringLiteral("zweit.conf"))).constData()),
              0);
    startenUndPruefen(QStringLiteral("Sie hat einen zweiten Namen"));
}

TEST_F(RefusedSettingsFile, aFileTooLargeIsNamedWithItsSize)
{
    ASSERT_TRUE(schreiben(Programmschluessel(), zeile() + QByteArray(kSettingsFileLimit, ';')));
    startenUndPruefen(
        QStringLiteral("eine Einstellungsdatei darf höchstens 65536 Bytes groß sein."));
}

TEST_F(StartUp, invalidFolderOpensTheDataFolderDialogWhenThereIsOne)
{
    StubMainWindow *dialog = stub(QStringLiteral("frmPfad"));
    QFile::remove(data.path(QStringLiteral("Data/Texte/Text_001.txt")));
    store(data.root());
    run();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains(QLatin1Char('\'') + data.root() + QLatin1Char('\'')));
    EXPECT_EQ(beendet, 0);
    EXPECT_TRUE(dialog->isLoaded());
    EXPECT_FALSE(titlePage->isLoaded());
    EXPECT_FALSE(QFile::exists(data.path(QStringLiteral("lzf75.tst"))));
}

TEST_F(StartUp, aFolderThatCantBeReachedAsksToTryAgainOrEndBeforeAnyDialog)
{
    StubMainWindow *dialog = stub(QStringLiteral("frmPfad"));
    store(data.root());
    std::vector<Meldung> fragen;
    bool nochmal = true;
    ScopedFrageAnzeige antwort{[&](const Meldung &m) {
        fragen.push_back(m);
        // The share comes back while the question is open.
        clearFileFault();
        return std::exchange(nochmal, false) ? Antwort::Ja : Antwort::Nein;
    }};
    injectFileFault(EIO);
    run();
    // Tried again: the folder answers, the title page follows.
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].titel, nichtErreichbarTitel());
    EXPECT_TRUE(meldungen.empty());
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_TRUE(titlePage->isLoaded());
    EXPECT_EQ(beendet, 0);
}

// A server that does not answer holds the checks' thread, never the window:
// past the bound the program asks to try again or to end, and the answer
// that comes late goes nowhere.
TEST_F(StartUp, aServerThatDoesNotAnswerIsAskedAboutAfterTheBoundAndItsLateAnswerIsDropped)
{
    StubMainWindow *dialog = stub(QStringLiteral("frmPfad"));
    store(data.root());
    // Held by the checks' thread as well, which may outlive the test.
    struct Server {
        std::mutex mutex;
        std::condition_variable antwortet;
        bool zurueck = false;
        std::atomic<int> anfragen = 0;
        std::atomic<bool> spaeteAntwort = false;
    };
    const auto server = std::make_shared<Server>();
    const auto pruefen = [server](const QString &ablage, const std::function<void()> &) {
        // The first check hangs until the test lets it answer, and then
        // calls the folder no data folder; the retry answers at once.
        if (server->anfragen++ > 0)
            return ordnerPruefungen(ablage);
        std::unique_lock lock(server->mutex);
        server->antwortet.wait(lock, [&] { return server->zurueck; });
        server->spaeteAntwort = true;
        return Startergebnis{Startausgang::OrdnerUngueltig, ordnerUngueltigTitel(),
                             ordnerUngueltigText(ablage)};
    };
    // The bound holds for the retry too, whose real checks may take a good
    // part of a second on a loaded machine: long enough for them, short
    // enough for the hanging first check to wait out.
    pruefung.emplace(pruefen, std::chrono::seconds(1));
    std::vector<Meldung> fragen;
    ScopedFrageAnzeige antwort{[&](const Meldung &m) {
        fragen.push_back(m);
        return Antwort::Ja;
    }};
    run();
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].titel, nichtErreichbarTitel());
    EXPECT_EQ(fragen[0].text, nichtErreichbarText(data.root()));
    EXPECT_EQ(server->anfragen.load(), 2);
    EXPECT_TRUE(titlePage->isLoaded());

    {
        const std::lock_guard lock(server->mutex);
        server->zurueck = true;
    }
    server->antwortet.notify_all();
    QDeadlineTimer genug(std::chrono::seconds(60));
    while (!server->spaeteAntwort && !genug.hasExpired())
        QTest::qWait(1);
    settle();
    ASSERT_TRUE(server->spaeteAntwort);
    EXPECT_EQ(fragen.size(), 1u);
    EXPECT_TRUE(meldungen.empty());
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_TRUE(titlePage->isLoaded());
    EXPECT_EQ(beendet, 0);
}

// The checks' thread tells the window when it is done: the title page
// follows the answer with nothing but the posted events delivered, no timer
// run, and it was built while the checks ran.
TEST_F(StartUp, theTitlePageIsBuiltWhileTheChecksRunAndShownOnTheirAnswer)
{
    store(data.root());
    struct Server {
        std::mutex mutex;
        std::condition_variable antwortet;
        bool zurueck = false;
        std::atomic<bool> beantwortet = false;
    };
    const auto server = std::make_shared<Server>();
    pruefung.emplace(
        [server](const QString &ablage, const std::function<void()> &) {
            std::unique_lock lock(server->mutex);
            server->antwortet.wait(lock, [&] { return server->zurueck; });
            Startergebnis ergebnis = ordnerPruefungen(ablage);
            server->beantwortet = true;
            return ergebnis;
        },
        std::chrono::minutes(10));
    start = registry->window<StartWindow>(QStringLiteral("frmStart"));
    start->pruefungEinsetzen(pruefung->first, pruefung->second);
    start->show();
    QDeadlineTimer genug(std::chrono::seconds(60));
    while (!start->wartet() && !genug.hasExpired())
        QTest::qWait(1);
    ASSERT_TRUE(start->wartet());
    EXPECT_TRUE(titlePage->isLoaded());
    EXPECT_TRUE(registry->cover().isLoaded());
    ASSERT_TRUE(titlePage->form());
    EXPECT_FALSE(titlePage->form()->isVisible());

    {
        const std::lock_guard lock(server->mutex);
        server->zurueck = true;
    }
    server->antwortet.notify_all();
    while (!server->beantwortet && !genug.hasExpired())
        std::this_thread::yield();
    // Posted events only: a window that looked for the answer by a timer
    // would never see it here.
    QDeadlineTimer gepostet(std::chrono::seconds(5));
    while (start->wartet() && !gepostet.hasExpired())
        QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(start->wartet());
    EXPECT_TRUE(titlePage->form() && titlePage->form()->isVisible());
    EXPECT_TRUE(meldungen.empty());
    settle();
}

TEST_F(StartUp, endingAtTheUnreachableFolderQuestionOpensNoDialog)
{
    StubMainWindow *dialog = stub(QStringLiteral("frmPfad"));
    store(data.root());
    int fragen = 0;
    ScopedFrageAnzeige antwort{[&](const Meldung &) {
        ++fragen;
        return Antwort::Nein;
    }};
    injectFileFault(ETIMEDOUT);
    run();
    clearFileFault();
    EXPECT_EQ(fragen, 1);
    EXPECT_EQ(beendet, 1);
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_FALSE(titlePage->isLoaded());
}

TEST_F(StartUp, unwritableFolderShowsTheWriteMessageAndEnds)
{
    // A folder only to read, for a user other than root, whom nothing stops.
    store(data.root());
    ASSERT_TRUE(test::setMode(data.root(), 0555));
    std::optional<test::AsUser> pupil;
    if (test::canActAsOtherUsers()) {
        ASSERT_TRUE(test::setMode(scratch.path(), 01777));
        ASSERT_TRUE(test::openParentOf(data.root()));
        ASSERT_TRUE(test::setMode(Programmschluessel(), 0644));
        pupil.emplace(test::kPupil, test::kPupilGroup);
        ASSERT_TRUE(pupil->ok());
    }
    run();
    pupil.reset();
    ASSERT_TRUE(test::setMode(data.root(), 0755));
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].titel, QStringLiteral("Hinweis zur Datenablage"));
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
    EXPECT_TRUE(meldungen[0].text.startsWith(
        QStringLiteral("Schreibrecht für Datenablage nicht gegeben!\n\n")));
    EXPECT_TRUE(meldungen[0].text.contains(QLatin1Char('\'') + data.root() + QLatin1Char('\'')));
    EXPECT_FALSE(meldungen[0].text.contains(QStringLiteral("Windows")));
    // The file the test tried, and why it failed.
    EXPECT_TRUE(meldungen[0].text.contains(QStringLiteral("Die Schreibprobe '") + data.root() +
                                           QStringLiteral(".~lzf75.tst.")))
        << meldungen[0].text.toStdString();
    EXPECT_TRUE(meldungen[0].text.endsWith(QStringLiteral("Das Schreibrecht fehlt.")));
    EXPECT_EQ(beendet, 1);
    EXPECT_FALSE(titlePage->isLoaded());
}

// "Gruppen" of the data folder as the administrator left it, which a
// pupil may not read, not enter, or neither: the start names the folder and
// the right that is missing, and ends. The data folder is no other folder,
// so no dialog invites the child to choose one.
struct LockedGroups {
    mode_t mode;
    const char *missing;
};

class StartWithLockedGroups : public StartUp, public ::testing::WithParamInterface<LockedGroups> {};

TEST_P(StartWithLockedGroups, namesTheFolderAndTheMissingRightAndEnds)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil";
    StubMainWindow *dialog = stub(QStringLiteral("frmPfad"));
    store(data.root());
    const QString gruppen = data.path(QStringLiteral("Gruppen"));
    ASSERT_TRUE(test::setMode(scratch.path(), 01777));
    ASSERT_TRUE(test::openParentOf(data.root()));
    ASSERT_TRUE(test::setMode(data.root(), 01777));
    ASSERT_TRUE(test::setMode(Programmschluessel(), 0644));
    ASSERT_TRUE(test::setMode(gruppen, GetParam().mode));
    {
        const test::AsUser pupil(test::kPupil, test::kPupilGroup);
        ASSERT_TRUE(pupil.ok());
        run();
    }
    ASSERT_TRUE(test::setMode(gruppen, 01777));
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].titel, QStringLiteral("Hinweis zur Datenablage"));
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
    EXPECT_TRUE(meldungen[0].text.startsWith(
        QStringLiteral("Die Gruppen der Datenablage können nicht gelesen werden: Dem "
                       "angemeldeten Benutzer fehlt für den Ordner '") +
        gruppen + QStringLiteral("' ") + QString::fromUtf8(GetParam().missing) +
        QStringLiteral(". ")))
        << meldungen[0].text.toStdString();
    EXPECT_TRUE(meldungen[0].text.endsWith(QStringLiteral("TIPPOMATIX wird jetzt beendet.")));
    EXPECT_EQ(beendet, 1);
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_FALSE(titlePage->isLoaded());
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, StartWithLockedGroups,
    ::testing::Values(LockedGroups{01770, "das Leserecht (r) und das Recht, ihn zu betreten (x)"},
                      LockedGroups{01773, "das Leserecht (r)"},
                      LockedGroups{01776, "das Recht, ihn zu betreten (x)"}));

TEST_F(StartUp, secondCopyShowsItsMessageAndEndsBeforeAnyCheck)
{
    QLockFile firstCopy(lockPath);
    ASSERT_TRUE(firstCopy.tryLock(0));
    store(data.root());
    run();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Keines);
    EXPECT_EQ(meldungen[0].text,
              QStringLiteral("TIPPOMATIX kann nur einmal gestartet werden. Da diese "
                             "TIPPOMATIX-Anwendung bereits die zweite ist, wird diese jetzt "
                             "automatisch beendet."));
    EXPECT_EQ(beendet, 1);
    EXPECT_TRUE(lauf().Datenablage.isEmpty());
    EXPECT_FALSE(QFile::exists(data.path(QStringLiteral("lzf75.tst"))));
    EXPECT_TRUE(firstCopy.isLocked());
}

TEST(StartChecks, storedFolderIsNormalisedWithoutCuttingARealCharacter)
{
    struct Case {
        QString stored;
        QString expected;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("/")},
        {QStringLiteral("/srv/tpx/"), QStringLiteral("/srv/tpx/")},
        {QStringLiteral("/srv/tpx/") + QChar(0), QStringLiteral("/srv/tpx/")},
        {QStringLiteral("/srv/tpx"), QStringLiteral("/srv/tpx/")},
        {QStringLiteral("/srv/tpx") + QChar(0), QStringLiteral("/srv/tpx/")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(datenablageNormalisieren(c.stored), c.expected) << c.stored.toStdString();
}

TEST(StartChecks, folderTestNeedsAllMarkersAnAbsolutePathAndFourCharacters)
{
    test::TempDataFolder data;
    ASSERT_TRUE(data.ok());
    EXPECT_TRUE(datenablageGueltig(data.root()));

    // Markers written in capitals count as present.
    ASSERT_TRUE(QFile::rename(data.path(QStringLiteral("Data/Texte/Text_001.txt")),
                              data.path(QStringLiteral("Data/Texte/TEXT_001.TXT"))));
    ASSERT_TRUE(QFile::rename(data.path(QStringLiteral("Gruppen/TPX.ein")),
                              data.path(QStringLiteral("Gruppen/TPX.EIN"))));
    EXPECT_TRUE(datenablageGueltig(data.root()));

    // A relative path is refused even where it would find the markers.
    const QString before = QDir::currentPath();
    QDir::setCurrent(QFileInfo(data.root()).dir().path());
    EXPECT_FALSE(
        datenablageGueltig(QFileInfo(QDir::cleanPath(data.root())).fileName() + QLatin1Char('/')));
    QDir::setCurrent(before);

    EXPECT_FALSE(datenablageGueltig(QStringLiteral("/")));
    EXPECT_FALSE(datenablageGueltig(QStringLiteral("/t/")));
    EXPECT_FALSE(datenablageGueltig(data.root() + QStringLiteral("Gruppen/")));

    for (const char *marke : Ordnermarken) {
        test::TempDataFolder other;
        ASSERT_TRUE(other.ok());
        ASSERT_TRUE(
            QFile::remove(other.path(QString::fromLatin1(marke))
                              .replace(QStringLiteral("tpx.ein"), QStringLiteral("TPX.ein"))))
            << marke;
        EXPECT_FALSE(datenablageGueltig(other.root())) << marke;
    }
}

// On a share every call of a start waits for the server, and each costs a
// round trip or more: the checks open and list the data folder once, open
// each folder on the markers' way once and list none of them, and the write
// test looks for nothing before it makes its own file.
TEST(StartChecks, theChecksListTheDataFolderOnceAndOpenEachFolderOnTheMarkersWayOnce)
{
    test::TempDataFolder data;
    ASSERT_TRUE(data.ok());
    test::FileAccessCount count(
        {data.root(), data.path(QStringLiteral("Gruppen")), data.path(QStringLiteral("Data")),
         data.path(QStringLiteral("Data/Tastatur")), data.path(QStringLiteral("Data/Texte"))});
    ASSERT_TRUE(count.ok());
    int schritte = 0;
    const int vorher = fileSystemCalls();
    const Startergebnis ergebnis = ordnerPruefungen(data.root(), [&schritte] { ++schritte; });
    const int aufrufe = fileSystemCalls() - vorher;
    count.collect();
    EXPECT_EQ(ergebnis.ausgang, Startausgang::Weiter) << ergebnis.text.toStdString();
    EXPECT_EQ(count.listings(), 1);
    // Its listing and the four folders on the way; the data folder itself
    // once more where the run has not opened it before.
    EXPECT_GE(count.folderOpens(), 5);
    EXPECT_LE(count.folderOpens(), 6);
    EXPECT_EQ(count.file(QStringLiteral("lzf75.tst")).opens, 0);
    // The write test's own file made, written, closed and removed included.
    EXPECT_LE(aufrufe, 30);
    // Each call the server answered is told, for the start window's wait.
    EXPECT_GE(schritte, 6);
}

// A server that answers slowly holds the checks past the bound: the start
// window waits on as long as answers come within each bound, and goes on to
// the title page without asking.
TEST_F(StartUp, aServerThatAnswersSlowlyIsWaitedForPastTheBound)
{
    store(data.root());
    struct Server {
        std::mutex mutex;
        std::condition_variable weiter;
        int freigegeben = 0;
        std::atomic<int> gegeben = 0;
    };
    const auto server = std::make_shared<Server>();
    const auto langsam = [server](const QString &ablage, const std::function<void()> &schritt) {
        // Each answer waits for the test, as a slow server's does.
        for (int i = 1; i <= 2; ++i) {
            schritt();
            ++server->gegeben;
            std::unique_lock lock(server->mutex);
            server->weiter.wait(lock, [&] { return server->freigegeben >= i; });
        }
        return ordnerPruefungen(ablage, schritt);
    };
    // The window's own timer never fires here: the test passes the bound.
    pruefung.emplace(langsam, std::chrono::minutes(10));
    std::vector<Meldung> fragen;
    ScopedFrageAnzeige antwort{[&](const Meldung &m) {
        fragen.push_back(m);
        return Antwort::Nein;
    }};
    start = registry->window<StartWindow>(QStringLiteral("frmStart"));
    start->pruefungEinsetzen(pruefung->first, pruefung->second);
    start->show();
    QDeadlineTimer genug(std::chrono::seconds(60));
    for (int i = 1; i <= 2; ++i) {
        while (server->gegeben < i && !genug.hasExpired())
            QTest::qWait(1);
        start->fristAbgelaufen();
        EXPECT_TRUE(start->wartet());
        EXPECT_TRUE(fragen.empty());
        {
            const std::lock_guard lock(server->mutex);
            server->freigegeben = i;
        }
        server->weiter.notify_all();
    }
    while (start->isLoaded() && start->wartet() && !genug.hasExpired())
        QTest::qWait(1);
    settle();
    EXPECT_TRUE(fragen.empty());
    EXPECT_TRUE(meldungen.empty());
    EXPECT_TRUE(titlePage->isLoaded());
    EXPECT_EQ(beendet, 0);
}

TEST_F(StartUp, folderStoredWithoutTrailingSlashKeepsItsLastLetter)
{
    QString stored = data.root();
    stored.chop(1);
    store(stored);
    run();
    EXPECT_TRUE(meldungen.empty());
    EXPECT_EQ(lauf().Datenablage, data.root());
    EXPECT_TRUE(titlePage->isLoaded());
}

} // namespace
