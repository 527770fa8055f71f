// The data folder on a share that is away for a moment: every place that
// writes tells "not there" from "can't be reached", loses nothing that was
// stored and stores again once the share answers.
#include "course/levelaccount.h"
#include "course/levelrecords.h"
#include "games/gamesetup.h"
#include "platform/registry.h"
#include "platform/singleinstance.h"
#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/safefiles.h"
#include "records/satzspeicher.h"
#include "records/sharedstate.h"
#include "settings/owntexts.h"
#include "shell/startup.h"
#include "support/settingsfile.h"
#include "support/tempdatafolder.h"
#include "texttyping/textkonto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace tpx {
namespace {

class FileOutage : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.ok()) << data.errors().join('\n').toStdString();
        lauf() = SharedState{};
        lauf().Datenablage = data.root();
        lauf().AktuelleGruppe = QStringLiteral("Klasse 1/");
        lauf().AktuellesKonto = QStringLiteral("Anna._");
    }
    void TearDown() override
    {
        clearFileFault();
        lauf() = SharedState{};
    }
    Kinderkonto anna() const { return Kinderkonto(Kinderkonto::pfadImLauf()); }
    QByteArray bytes(const QString &relative) const
    {
        QFile f(data.path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    test::TempDataFolder data{{.example = true, .picturesDir = {}}};
};

// The places that write, each returning how its write ended.
struct Place {
    const char *name;
    const char *file; // below the data folder
    std::function<WriteResult()> write;
    // Reads the file before it writes: the fault refuses that read first,
    // and a read refused for a missing right says nothing of the file (an
    // expired log-in on a share looks the same).
    bool readsFirst = false;
};

struct ErrorCase {
    int error;
    WriteError expected;
};

TEST_F(FileOutage, everyWriterTellsMissingFromUnreachableAndStoresOnceTheShareAnswers)
{
    const auto fromText = [](const WriteResult &gespeichert) {
        if (gespeichert.ok())
            return WriteResult::success();
        // The course's own texts for the key and the advance.
        return WriteResult::failure(gespeichert.message(), gespeichert.error());
    };
    // As a level window holds it: found before the share went away.
    const Kinderkonto found = Kinderkonto::imLauf();
    const Place places[] = {
        {"judged key", "Gruppen/Klasse 1/Anna._",
         [&] { return fromText(GenauigkeitAktualisieren(found, 1, 4, 1).gespeichert); }},
        {"level advance", "Gruppen/Klasse 1/Anna._",
         [&] {
             return fromText(
                 StufeWeiterschalten(found, LevelPlace{}, LevelPlace{}, 12).gespeichert);
         }},
        {"high score", "Gruppen/Klasse 1/Anna._",
         [&] { return anna().schreibe(Kontosatz::KontoHighSteine, Satzwert::fromLong(1234)); }},
        {"text statistics", "Gruppen/Klasse 1/Anna._",
         [&] { return textZaehlen(anna(), 87).geschrieben; }, true},
        {"write test", "lzf75.tst", [&] { return schreibprobeSchreiben(data.folder()); }},
    };
    const ErrorCase errors[] = {
        {ENOENT, WriteError::FileMissing},    {EIO, WriteError::Unreachable},
        {ETIMEDOUT, WriteError::Unreachable}, {EHOSTDOWN, WriteError::Unreachable},
        {ESTALE, WriteError::Unreachable},    {EACCES, WriteError::NoRight},
        {EPERM, WriteError::NoRight},         {EROFS, WriteError::NoRight},
    };
    for (const Place &place : places) {
        for (const ErrorCase &e : errors) {
            SCOPED_TRACE(std::string(place.name) + " errno " + std::to_string(e.error));
            const QByteArray before = bytes(QString::fromLatin1(place.file));
            injectFileFault(e.error);
            const WriteResult failed = place.write();
            clearFileFault();
            // The write test may create its file: for it, "missing" is a
            // folder that can't be written.
            const WriteError expected =
                e.expected == WriteError::FileMissing && QByteArray(place.file) == "lzf75.tst"
                    ? WriteError::CannotWrite
                : e.expected == WriteError::NoRight && place.readsFirst ? WriteError::Unreachable
                                                                        : e.expected;
            EXPECT_EQ(failed.error(), expected);
            EXPECT_FALSE(failed.message().isEmpty());
            EXPECT_EQ(failed.message().contains(QStringLiteral("nicht erreichbar")),
                      expected == WriteError::Unreachable)
                << failed.message().toStdString();
            // A missing right is told as one, to the child who meets it.
            EXPECT_EQ(failed.message().contains(QStringLiteral("Schreibrecht")) &&
                          failed.message().contains(QStringLiteral("sag deiner Lehrkraft")),
                      expected == WriteError::NoRight)
                << failed.message().toStdString();
            EXPECT_EQ(bytes(QString::fromLatin1(place.file)), before);
            // The share answers again: the same write goes through.
            EXPECT_TRUE(place.write().ok());
        }
    }
}

TEST_F(FileOutage, anOutageIsReportedOnceUntilAWriteSucceeds)
{
    injectFileFault(EIO);
    EXPECT_EQ(anna().schreibe(Kontosatz::KontoGenau, Satzwert::fromDouble(90)).error(),
              WriteError::Unreachable);
    EXPECT_TRUE(ausfallZuMelden());
    EXPECT_FALSE(ausfallZuMelden());
    EXPECT_FALSE(ausfallZuMelden());
    clearFileFault();
    ASSERT_TRUE(anna().schreibe(Kontosatz::KontoGenau, Satzwert::fromDouble(90)).ok());
    injectFileFault(ETIMEDOUT);
    EXPECT_FALSE(anna().schreibe(Kontosatz::KontoGenau, Satzwert::fromDouble(80)).ok());
    EXPECT_TRUE(ausfallZuMelden());
}

TEST_F(FileOutage, anAdvanceIsStoredWholeOrNotAtAllAndExactlyOnceOnTheRetry)
{
    // The last level of lesson 1: the advance is lesson 2, level 1. Records
    // 32 and 33 go out in one write, so a fault at any operation of it
    // leaves lesson 1, level 12 (never lesson 2, level 12, which another
    // computer would read as a place the child never reached); a retry that
    // computed the advance again from the records would store lesson 3.
    const LevelPlace gespielt{Satzwert::fromInteger(1), Satzwert::fromInteger(12)};
    const auto ausgangsplatz = [this] {
        ASSERT_TRUE(anna().schreibe({{Kontosatz::KontoLektion, Satzwert::fromInteger(1)},
                                     {Kontosatz::KontoStufe, Satzwert::fromInteger(12)}}));
    };
    ausgangsplatz();
    // The operations of one advance through an account found before, as the
    // level window's is.
    const Kinderkonto found = Kinderkonto::imLauf();
    const int start = fileOperations();
    ASSERT_TRUE(found.schreibe({{Kontosatz::KontoLektion, Satzwert::fromInteger(1)},
                                {Kontosatz::KontoStufe, Satzwert::fromInteger(12)}}));
    const int perWrite = fileOperations() - start;
    ASSERT_GT(perWrite, 1);

    for (int at = 0; at < perWrite; ++at) {
        SCOPED_TRACE(at);
        ausgangsplatz();
        RunAccount account;
        LevelAccountSteps steps(account);
        LevelEvents events;
        ASSERT_TRUE(steps.setUp(events));
        ASSERT_TRUE(steps.setup().place == gespielt);
        injectFileFault(EIO, 1, at);
        steps.advance(events);
        clearFileFault();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, LevelEvent::Kind::AdvancePending);
        EXPECT_TRUE(steps.advancePending());
        EXPECT_TRUE(anna().lies(Kontosatz::KontoLektion).sameAs(Satzwert::fromInteger(1)));
        EXPECT_TRUE(anna().lies(Kontosatz::KontoStufe).sameAs(Satzwert::fromInteger(12)));

        // The next key, with the share back: the advance from lesson 1,
        // level 12, once.
        events.clear();
        steps.retryAdvance(events);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, LevelEvent::Kind::LevelDone);
        EXPECT_FALSE(steps.advancePending());
        EXPECT_TRUE(anna().lies(Kontosatz::KontoLektion).sameAs(Satzwert::fromInteger(2)));
        EXPECT_TRUE(anna().lies(Kontosatz::KontoStufe).sameAs(Satzwert::fromInteger(1)));
        events.clear();
        steps.retryAdvance(events);
        EXPECT_TRUE(events.empty());
    }
}

// Whatever operation of a place that reads and then writes fails because the
// share can't be reached, nothing it read takes the default's place: the
// account file keeps its bytes, the place reports the outage, and a level's
// pass keeps the place it played, so that the next advance moves on from it.
TEST_F(FileOutage, aReadTheShareCantAnswerIsNeverTakenForEmptyRecords)
{
    ASSERT_TRUE(anna().schreibe({{Kontosatz::KontoLektion, Satzwert::fromInteger(3)},
                                 {Kontosatz::KontoStufe, Satzwert::fromInteger(2)},
                                 {Kontosatz::KontoGenau, Satzwert::fromDouble(87.5)},
                                 {Kontosatz::KontoHighSteine, Satzwert::fromLong(500)},
                                 {Kontosatz::KontoTexte, Satzwert::fromInteger(4)},
                                 {Kontosatz::KontoAnschlaege, Satzwert::fromDouble(120)}}));
    const QString account = QStringLiteral("Gruppen/Klasse 1/Anna._");
    const QByteArray stored = bytes(account);
    const auto restore = [&] {
        QFile f(data.path(account));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(stored);
    };
    const LevelPlace played{Satzwert::fromInteger(3), Satzwert::fromInteger(2)};
    const Kinderkonto found = Kinderkonto::imLauf();
    RunAccount run;
    LevelAccountSteps steps(run);
    LevelEvents events;
    ASSERT_TRUE(steps.setUp(events));
    ASSERT_TRUE(steps.setup().place == played);

    // Each place says how it ended: "outage" when it reported one. A pass
    // set-up may also go on unharmed, when the fault hit a folder listing
    // that only finds a name's spelling.
    const auto writeEnd = [](WriteError error) {
        return error == WriteError::Unreachable ? std::string("outage")
               : error == WriteError::NoRight   ? std::string("no right")
                                                : "write error " + std::to_string(int(error));
    };
    const PathResult path = Kinderkonto::pfadImLauf();
    const std::pair<const char *, std::function<std::string()>> places[] = {
        {"pass set-up",
         [&] {
             events.clear();
             if (!steps.setUp(events) || !(steps.setup().place == played) || steps.placeChanged())
                 return std::string("place lost");
             if (events.empty())
                 return std::string("outage");
             return events.size() == 1 && events[0].kind == LevelEvent::Kind::Outage
                        ? std::string("outage")
                        : std::string("other events");
         }},
        {"judged key",
         [&] { return writeEnd(GenauigkeitAktualisieren(found, 3, 5, 1).gespeichert.error()); }},
        {"text statistics", [&] { return writeEnd(textZaehlen(found, 87).geschrieben.error()); }},
        {"high score",
         [&] {
             return writeEnd(highScoreAtGameOver(found, Kontosatz::KontoHighSteine,
                                                 Satzwert::fromLong(900), Satzwert::fromLong(500))
                                 .error());
         }},
        {"account created again",
         [&] {
             const Kontoanlage made = Kinderkonto::anlegen(path.path(), path.root());
             return made.meldung.contains(QStringLiteral("nicht erreichbar"))
                        ? std::string("outage")
                    : made.meldung.contains(QStringLiteral("Schreibrecht"))
                        ? std::string("no right")
                        : "ended " + std::to_string(int(made.ausgang));
         }},
    };
    for (const auto &[name, run] : places) {
        const int start = fileOperations();
        (void)run();
        const int operations = fileOperations() - start;
        restore();
        ASSERT_GT(operations, 0) << name;
        for (const int error : {EIO, ETIMEDOUT, EHOSTDOWN, ESTALE, EACCES}) {
            for (int at = 0; at < operations; ++at) {
                SCOPED_TRACE(std::string(name) + " errno " + std::to_string(error) + " operation " +
                             std::to_string(at));
                injectFileFault(error, 1, at);
                // A read refused for a missing right says nothing of the
                // file either (an expired log-in on a share looks the same);
                // a write refused for one is told as what it is.
                const std::string ended = run();
                if (error == EACCES && ended == "no right")
                    SUCCEED();
                else
                    EXPECT_EQ(ended, "outage");
                clearFileFault();
                // Records written together (the text statistics' two) go
                // out in one write: none of them is left half done.
                EXPECT_EQ(bytes(account), stored);
                restore();
            }
        }
    }
    // With the share away for good, the set-up keeps the place and says so.
    injectFileFault(EIO);
    events.clear();
    EXPECT_TRUE(steps.setUp(events));
    clearFileFault();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, LevelEvent::Kind::Outage);
    EXPECT_TRUE(steps.setup().place == played);
    // The advance after all those set-ups moves on from where Anna stood.
    events.clear();
    steps.advance(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, LevelEvent::Kind::LevelDone);
    EXPECT_TRUE(anna().lies(Kontosatz::KontoLektion).sameAs(Satzwert::fromInteger(3)));
    EXPECT_TRUE(anna().lies(Kontosatz::KontoStufe).sameAs(Satzwert::fromInteger(3)));
}

// A lesson file the share can't give is no missing or unreadable lesson.
TEST_F(FileOutage, aLessonFileTheShareCantGiveTellsTheOutage)
{
    injectFileFault(EIO);
    const LektionsplanErgebnis away = lektionsstufeLesen(data.root(), 3, 1);
    clearFileFault();
    ASSERT_FALSE(away);
    EXPECT_EQ(away.error(), WriteError::Unreachable);
    // A read stores nothing: it says nothing of storing.
    EXPECT_EQ(away.message(), ablageNichtErreichbarLesenText());
}

TEST_F(FileOutage, aStartWithTheShareAwayAsksAgainInsteadOfRefusingTheFolder)
{
    QTemporaryDir lockDir;
    SingleInstance lock(lockDir.filePath(QStringLiteral("lock")));
    test::ScopedSettingsFile settings("[General]\nDatenablage=" + data.root().toUtf8() + "\n");
    for (const int error : {EIO, ETIMEDOUT, EHOSTDOWN, ESTALE}) {
        injectFileFault(error);
        const Startergebnis away = startPruefungen(lock);
        clearFileFault();
        EXPECT_EQ(away.ausgang, Startausgang::NichtErreichbar) << error;
        EXPECT_EQ(away.titel, nichtErreichbarTitel());
    }
    // The write test alone fails: the share went away after the folder test.
    // (A first start makes "lzf75.tst", so that the count below is that of
    // every later start.)
    ASSERT_EQ(startPruefungen(lock).ausgang, Startausgang::Weiter);
    // From the write test's write on: its removal, the start's last
    // operations, says nothing of the right to write once the file is
    // written.
    const int start = fileOperations();
    int probeOpened = 0;
    setOpenHook([&](const QString &name) {
        if (name.startsWith(QStringLiteral(".~lzf75.tst")))
            probeOpened = fileOperations();
    });
    ASSERT_EQ(startPruefungen(lock).ausgang, Startausgang::Weiter);
    setOpenHook({});
    ASSERT_GT(probeOpened, start);
    injectFileFault(EIO, -1, probeOpened - start);
    EXPECT_EQ(startPruefungen(lock).ausgang, Startausgang::NichtErreichbar);
    clearFileFault();
    // A folder that answers and is no data folder still goes to the dialog.
    ASSERT_TRUE(QFile::remove(data.path(QStringLiteral("Data/Texte/Text_001.txt"))));
    EXPECT_EQ(startPruefungen(lock).ausgang, Startausgang::OrdnerUngueltig);
}

// A share may refuse written data only when the file is closed. Such a
// write is no success: an update is reported like any other outage, and a
// file or folder being created is taken back, so that no half-made account,
// group or text passes for a whole one.
TEST_F(FileOutage, aWriteTheShareRefusesAtTheCloseIsNoSuccess)
{
    const Kinderkonto found = Kinderkonto::imLauf();
    const struct {
        const char *name;
        std::function<bool()> write; // whether it reported success
        QString leftBehind;          // below the data folder; must not exist afterwards
    } places[] = {
        {"judged key",
         [&] { return GenauigkeitAktualisieren(found, 1, 4, 1).gespeichert.ok(); },
         {}},
        {"high score",
         [&] { return anna().schreibe(Kontosatz::KontoHighSteine, Satzwert::fromLong(1234)).ok(); },
         {}},
        {"write test", [&] { return schreibprobeSchreiben(data.folder()).ok(); }, {}},
        {"new account",
         [&] {
             return Kinderkonto::anlegen(data.path(QStringLiteral("Gruppen/Klasse 1/Cem._")),
                                         data.root())
                 .ok();
         },
         QStringLiteral("Gruppen/Klasse 1/Cem._")},
        {"new group",
         [&] {
             return gruppeAnlegen(data.folder(), QStringLiteral("Klasse 9")).ausgang ==
                    Gruppenanlage::Ausgang::Angelegt;
         },
         QStringLiteral("Gruppen/Klasse 9")},
        {"new text",
         [&] {
             return bool(textdatei::anlegen(data.path(QStringLiteral("Data/Texte/Diktat.txt")),
                                            QByteArray("{\\rtf1 }"), data.root()));
         },
         QStringLiteral("Data/Texte/Diktat.txt")},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.name);
        injectCloseFault(EIO);
        EXPECT_FALSE(place.write());
        injectCloseFault(0);
        if (!place.leftBehind.isEmpty()) {
            EXPECT_FALSE(QDir(data.root()).exists(place.leftBehind));
        }
        EXPECT_TRUE(place.write());
    }
}

TEST_F(FileOutage, aTextSavedInPlaceThatTheShareRefusesAtTheCloseIsNotSaved)
{
    const QString text = data.path(QStringLiteral("Data/Texte/Text_002.txt"));
    injectCloseFault(EIO);
    EXPECT_FALSE(textdatei::anOrtSpeichern(text, QByteArray("{\\rtf1 neu}"), data.root()));
    injectCloseFault(0);
    EXPECT_TRUE(textdatei::anOrtSpeichern(text, QByteArray("{\\rtf1 neu}"), data.root()));
}

} // namespace
} // namespace tpx
