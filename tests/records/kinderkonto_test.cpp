#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"
#include "support/foldersnapshot.h"
#include "support/seconduser.h"
#include "support/tempdatafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tpx {
namespace {

using K = Kontosatz;
using Ausgang = Kontoanlage::Ausgang;

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class KinderkontoTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.ok()) << data.errors().join('\n').toStdString();
        ASSERT_EQ(gruppeAnlegen(data.folder(), "Klasse 1").ausgang,
                  Gruppenanlage::Ausgang::Angelegt);
    }
    QString kontoPfad(const QString &name) const
    {
        return data.folder().kinderkonto("Klasse 1/", name).path();
    }
    test::TempDataFolder data;
};

TEST_F(KinderkontoTest, aNewAccountHoldsIntegerZeroAndThreePassesAndReadsTheDefaults)
{
    ASSERT_EQ(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Anna").ausgang, Ausgang::Angelegt);
    const QByteArray bytes = fileBytes(data.path("Gruppen/Klasse 1/Anna._"));
    ASSERT_EQ(bytes.size(), 100 * Satzlaenge);
    for (int n = 1; n <= 100; ++n) {
        const QByteArray expected = QByteArray::fromHex(n == 34 ? "02000300" : "02000000") +
                                    QByteArray(Satzlaenge - 4, '\0');
        EXPECT_EQ(bytes.mid((n - 1) * Satzlaenge, Satzlaenge), expected) << n;
    }

    const Kontostand stand = Kinderkonto(kontoPfad("Anna")).liesStand();
    EXPECT_TRUE(stand.lektion == 1);
    EXPECT_TRUE(stand.stufe == 1);
    EXPECT_TRUE(stand.wdh == 3);
    EXPECT_TRUE(stand.speed == 10);
    EXPECT_TRUE(stand.genau == 100);
    EXPECT_TRUE(stand.vorlage == 0 && stand.durchgang == 0 && stand.balken == 0);
    EXPECT_TRUE(stand.highWolken == 0 && stand.highSteine == 0 && stand.highFliessband == 0);
    EXPECT_TRUE(stand.texte == 0 && stand.anschlaege == 0);
    // The defaults live in memory only.
    EXPECT_EQ(fileBytes(data.path("Gruppen/Klasse 1/Anna._")), bytes);
}

TEST_F(KinderkontoTest, anEmptyAccountFileReadsOnePassPerLevel)
{
    QFile(data.path("Gruppen/Klasse 1/Leer._")).open(QIODevice::WriteOnly);
    const Kontostand stand = Kinderkonto(kontoPfad("Leer")).liesStand();
    EXPECT_TRUE(stand.wdh == 1);
    EXPECT_TRUE(stand.lektion == 1 && stand.speed == 10 && stand.genau == 100);
    EXPECT_EQ(stand.highWolken.kind(), Satzwert::Kind::Integer);
    EXPECT_TRUE(stand.vorlage.isEmpty());
}

TEST_F(KinderkontoTest, defaultsReplaceOnlyWhatTheRecordLeavesUnset)
{
    struct Case {
        Kontosatz satz;
        Satzwert gelesen;
        double erwartet;
    };
    const Case cases[] = {
        {K::KontoLektion, Satzwert::fromLong(0), 1},
        {K::KontoLektion, Satzwert::fromText(""), 1},
        {K::KontoLektion, Satzwert::fromLong(31), 31},
        {K::KontoSpeed, Satzwert(), 10},
        {K::KontoGenau, Satzwert::fromDouble(97.5), 97.5},
        {K::KontoGenau, Satzwert::fromInteger(0), 100},
        // A score of 0 is a score: only an empty record gets the default.
        {K::KontoHighSteine, Satzwert::fromLong(0), 0},
        {K::KontoAnschlaege, Satzwert::fromText("87"), 87},
        {K::KontoVorlage, Satzwert::fromInteger(1), 1},
        // Values no program writes, which would leave a child stuck, count
        // as unset.
        {K::KontoLektion, Satzwert::fromDouble(std::nan("")), 1},
        {K::KontoLektion, Satzwert::fromDouble(INFINITY), 1},
        {K::KontoLektion, Satzwert::fromInteger(-3), 1},
        {K::KontoLektion, Satzwert::fromText("drei"), 1},
        {K::KontoLektion, Satzwert::fromSingle(0.4f), 1},
        {K::KontoStufe, Satzwert::fromLong(-1), 1},
        {K::KontoWdh, Satzwert::fromText("x"), 1},
        {K::KontoSpeed, Satzwert::fromDouble(-INFINITY), 10},
        {K::KontoSpeed, Satzwert::fromSingle(std::nanf("")), 10},
        {K::KontoSpeed, Satzwert::fromInteger(-5), 10},
        {K::KontoSpeed, Satzwert::fromText("schnell"), 10},
        {K::KontoSpeed, Satzwert::fromDouble(2.5), 2.5},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(mitVorgabe(c.satz, c.gelesen) == c.erwartet) << int(c.satz);
    EXPECT_EQ(mitVorgabe(K::KontoLektion, Satzwert::fromLong(4)).kind(), Satzwert::Kind::Long);
    EXPECT_EQ(mitVorgabe(K::KontoAnschlaege, Satzwert::fromText("87")).kind(),
              Satzwert::Kind::Text);
}

TEST_F(KinderkontoTest, creatingAnExistingAccountLeavesItsFileUntouched)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1", "Anna").ok());
    const Kinderkonto anna(kontoPfad("Anna"));
    ASSERT_TRUE(anna.schreibe(K::KontoLektion, Satzwert::fromLong(7)));
    const QByteArray before = fileBytes(anna.path());
    // Found in any case of the name, as on Windows.
    EXPECT_EQ(Kinderkonto::anlegen(data.folder(), "Klasse 1", "anna").ausgang,
              Ausgang::SchonVorhanden);
    EXPECT_EQ(fileBytes(anna.path()), before);
    EXPECT_FALSE(QFile::exists(data.path("Gruppen/Klasse 1/anna._")));
}

TEST_F(KinderkontoTest, nonsenseInTheFileStaysThereUntilTheProgramWritesTheRecord)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1", "Anna").ok());
    const Kinderkonto anna(kontoPfad("Anna"));
    ASSERT_TRUE(anna.schreibe({{K::KontoLektion, Satzwert::fromDouble(-INFINITY)},
                               {K::KontoSpeed, Satzwert::fromText("nie")}}));
    const QByteArray before = fileBytes(anna.path());
    const Kontostand stand = anna.liesStand();
    EXPECT_TRUE(stand.lektion == 1);
    EXPECT_TRUE(stand.speed == 10);
    EXPECT_EQ(fileBytes(anna.path()), before);
}

TEST_F(KinderkontoTest, aFileInTheWayIsNeverWrittenNorAdopted)
{
    // What stands where the new account's file would go: only an account as
    // the program makes it is taken for the account; anything else (another
    // user's file on a share, a case twin of another account) is refused
    // with a message naming it, and keeps every byte.
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1", "Anna").ok());
    const Kinderkonto anna(kontoPfad("Anna"));
    ASSERT_TRUE(anna.schreibe(K::KontoLektion, Satzwert::fromLong(7)));
    const QByteArray account = fileBytes(anna.path());
    QByteArray noKennung = account;
    noKennung.replace(10 * 128, 128, QByteArray(128, '\0'));
    struct Case {
        const char *name;
        QByteArray bytes; // a file of these bytes, or a hard link to Anna's for "<link>"
        bool folder;
        Ausgang expected;
    };
    const Case cases[] = {
        {"an account as the program makes it", account, false, Ausgang::SchonVorhanden},
        {"empty", QByteArray(), false, Ausgang::Fehler},
        {"nine bytes", QByteArray("carl data"), false, Ausgang::Fehler},
        {"100 records, record 11 empty", noKennung, false, Ausgang::Fehler},
        {"101 records", account + QByteArray(128, '\0'), false, Ausgang::Fehler},
        {"a second name of an account", "<link>", false, Ausgang::Fehler},
        {"a folder", QByteArray(), true, Ausgang::Fehler},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString twin = data.path("Gruppen/Klasse 1/carl._");
        QFile::remove(twin);
        QDir(twin).removeRecursively();
        if (c.folder) {
            ASSERT_TRUE(QDir().mkdir(twin));
        } else if (c.bytes == "<link>") {
            ASSERT_EQ(::link(QFile::encodeName(anna.path()).constData(),
                             QFile::encodeName(twin).constData()),
                      0);
        } else {
            QFile f(twin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        const QByteArray before = fileBytes(twin);
        // "Carl" finds "carl._" as a Windows share would.
        const Kontoanlage carl = Kinderkonto::anlegen(data.folder(), "Klasse 1", "Carl");
        EXPECT_EQ(carl.ausgang, c.expected) << carl.meldung.toStdString();
        if (c.expected == Ausgang::Fehler) {
            EXPECT_TRUE(carl.meldung.contains(twin)) << carl.meldung.toStdString();
        }
        EXPECT_EQ(fileBytes(twin), before);
        EXPECT_EQ(QFileInfo(twin).isDir(), c.folder);
        EXPECT_EQ(fileBytes(anna.path()), account);
    }
}

TEST_F(KinderkontoTest, aFileThatIsNoAccountIsNeverWrittenAndALinkedOneNeverRead)
{
    // The settings mode refuses a file that is no account; every write of
    // an account (a key's accuracy, a level's advance, a counted text, a high
    // score) refuses it the same way, so that a pupil's file under an
    // account's name is never written. A read takes a file of another length
    // for its records, but a link or a second name for none.
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1", "Anna").ok());
    const QByteArray account = fileBytes(kontoPfad("Anna"));
    QByteArray noKennung = account;
    noKennung.replace(10 * 128, 128, QByteArray(128, '\0'));
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    enum class Art { Bytes, SecondName, Link };
    struct Case {
        const char *name;
        Art art;
        QByteArray bytes; // the file's, or the linked account's
        WriteError expected;
    };
    const Case cases[] = {
        {"empty", Art::Bytes, QByteArray(), WriteError::WrongForm},
        {"nine bytes", Art::Bytes, QByteArray("dora data"), WriteError::WrongForm},
        {"100 records, record 11 empty", Art::Bytes, noKennung, WriteError::WrongForm},
        {"99 records", Art::Bytes, account.chopped(128), WriteError::WrongForm},
        {"101 records", Art::Bytes, account + QByteArray(128, '\0'), WriteError::WrongForm},
        {"an account with a second name outside", Art::SecondName, account, WriteError::Linked},
        {"a link to an account outside", Art::Link, account, WriteError::Linked},
    };
    const QString datei = kontoPfad("Dora");
    const QString draussen = outside.filePath("Dora._");
    using Access = std::function<WriteError(const Kinderkonto &)>;
    struct Zugriff {
        const char *name;
        bool liest; // a read, which takes a file of another length for its records
        Access access;
    };
    const Zugriff accesses[] = {
        {"a level's advance", false,
         [](const Kinderkonto &k) {
             return k
                 .schreibe({{K::KontoLektion, Satzwert::fromInteger(2)},
                            {K::KontoStufe, Satzwert::fromInteger(1)}})
                 .error();
         }},
        {"a counted text", false,
         [](const Kinderkonto &k) {
             return k
                 .schreibe({{K::KontoTexte, Satzwert::fromInteger(1)},
                            {K::KontoAnschlaege, Satzwert::fromText("120")}})
                 .error();
         }},
        {"a key's accuracy", false,
         [](const Kinderkonto &k) {
             return k
                 .aendere(K::KontoGenau, [](const Satzwert &) { return Satzwert::fromDouble(99); })
                 .error();
         }},
        {"a pass end's accuracy", false,
         [](const Kinderkonto &k) {
             std::optional<Kontostand> stand;
             const WriteError e =
                 k.aendere(
                      K::KontoGenau, [](const Satzwert &) { return Satzwert::fromDouble(99); },
                      stand)
                     .error();
             EXPECT_EQ(stand.has_value(), e == WriteError::None);
             return e;
         }},
        {"a level's set-up", true,
         [](const Kinderkonto &k) { return k.liesStandGeprueft().error(); }},
        // Checked as the choice of the account is: a file another user
        // emptied, cut short or lengthened since shows no figures.
        {"a window's opening", false,
         [](const Kinderkonto &k) { return k.liesStandBeimOeffnen().error(); }},
        {"a high score's read", true,
         [](const Kinderkonto &k) {
             return k.liesGeprueft(K::KontoHighWolken, K::KontoHighWolken).error();
         }},
    };
    for (const bool lehrkraft : {false, true}) {
        rechteFehlerAnLehrkraft(lehrkraft);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            QFile::remove(datei);
            QFile::remove(draussen);
            if (c.art == Art::Bytes) {
                QFile f(datei);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.bytes);
            } else {
                QFile f(draussen);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.bytes);
                f.close();
                const QByteArray von = QFile::encodeName(draussen);
                const QByteArray nach = QFile::encodeName(datei);
                ASSERT_EQ(c.art == Art::SecondName ? ::link(von.constData(), nach.constData())
                                                   : ::symlink(von.constData(), nach.constData()),
                          0);
            }
            const Kinderkonto dora(data.folder(), "Klasse 1/", "Dora");
            // One rule with the settings mode's.
            EXPECT_EQ(dora.keinKonto(), FileFailure::Refused);
            const std::optional<QString> warum = dora.unbenutzbar();
            ASSERT_TRUE(warum);
            const QString erwartet = !lehrkraft                         ? QString()
                                     : c.expected == WriteError::Linked ? zweiterNameText(datei)
                                                                        : keinKontoText(datei);
            if (lehrkraft)
                EXPECT_EQ(*warum, erwartet);
            else
                EXPECT_TRUE(warum->contains("Dora") && warum->contains("Lehrkraft") &&
                            warum->contains(c.expected == WriteError::Linked ? "zweiten Namen"
                                                                             : "kein Konto"))
                    << warum->toStdString();
            for (const auto &[name, liest, access] : accesses) {
                SCOPED_TRACE(name);
                const WriteError erwartet =
                    liest && c.art == Art::Bytes ? WriteError::None : c.expected;
                EXPECT_EQ(access(dora), erwartet);
                EXPECT_EQ(access(Kinderkonto(datei)), erwartet);
            }
            EXPECT_EQ(fileBytes(c.art == Art::Bytes ? datei : draussen), c.bytes);
        }
    }
    rechteFehlerAnLehrkraft(false);

    // An account as the program makes it passes, and is written.
    const Kinderkonto anna(data.folder(), "Klasse 1/", "Anna");
    EXPECT_FALSE(anna.unbenutzbar());
    for (const Zugriff &zugriff : accesses) {
        SCOPED_TRACE(zugriff.name);
        EXPECT_EQ(zugriff.access(anna), WriteError::None);
    }
    EXPECT_TRUE(anna.lies(K::KontoTexte) == 1);
}

// What a window's opening reads of an account it can use: its records in
// one opening, a missing file as a new account, and nothing when the data
// folder can't be reached.
TEST_F(KinderkontoTest, aWindowsOpeningReadsTheRecordsOfAnAccountInOneOpening)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1", "Anna").ok());
    const Kinderkonto anna(data.folder(), "Klasse 1/", "Anna");
    ASSERT_TRUE(anna.schreibe({{K::KontoLektion, Satzwert::fromInteger(7)},
                               {K::KontoHighSteine, Satzwert::fromLong(1250)},
                               {K::KontoAnschlaege, Satzwert::fromText("87")}})
                    .ok());
    const int before = fileSystemCalls();
    const Result<Kontostand, WriteError> gelesen = anna.liesStandBeimOeffnen();
    // Open, look, read (to the file's end) and close: the check comes with
    // the read.
    EXPECT_LE(fileSystemCalls() - before, 5);
    ASSERT_TRUE(gelesen.ok()) << gelesen.message().toStdString();
    EXPECT_TRUE(gelesen->lektion == 7);
    EXPECT_TRUE(gelesen->stufe == 1);
    EXPECT_TRUE(gelesen->highSteine == 1250);
    EXPECT_EQ(gelesen->anschlaege.toText(QLocale::c()), QStringLiteral("87"));

    const Result<Kontostand, WriteError> neu =
        Kinderkonto(kontoPfad("Geloescht")).liesStandBeimOeffnen();
    ASSERT_TRUE(neu.ok());
    EXPECT_TRUE(neu->lektion == 1 && neu->genau == 100);
    EXPECT_FALSE(QFile::exists(kontoPfad("Geloescht")));

    injectFileFault(EIO);
    const Result<Kontostand, WriteError> weg = anna.liesStandBeimOeffnen();
    clearFileFault();
    EXPECT_EQ(weg.error(), WriteError::Unreachable);
    EXPECT_TRUE(weg.message().contains("nicht erreichbar")) << weg.message().toStdString();
}

TEST_F(KinderkontoTest, refusedNamesCreateNothing)
{
    EXPECT_EQ(Kinderkonto::anlegen(data.folder(), "Klasse 1", "").ausgang, Ausgang::Abgelehnt);
    const Kontoanlage bad = Kinderkonto::anlegen(data.folder(), "Klasse 1", "../../Anna");
    EXPECT_EQ(bad.ausgang, Ausgang::Abgelehnt);
    EXPECT_FALSE(bad.meldung.isEmpty());
    EXPECT_EQ(QDir(data.path("Gruppen/Klasse 1")).entryList(QDir::Files), QStringList{"TPX.ein"});
}

TEST_F(KinderkontoTest, writingADeletedAccountFailsAndDoesNotBringItBack)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1", "Ben").ok());
    const Kinderkonto ben(kontoPfad("Ben"));
    ASSERT_TRUE(QFile::remove(ben.path()));
    const WriteResult result = ben.schreibe(
        {{K::KontoLektion, Satzwert::fromInteger(2)}, {K::KontoStufe, Satzwert::fromInteger(1)}});
    EXPECT_EQ(result.error(), WriteError::FileMissing);
    EXPECT_TRUE(result.message().contains("Ben"));
    EXPECT_FALSE(QFile::exists(ben.path()));
}

TEST_F(KinderkontoTest, writesKeepTheirKindAndTouchOnlyTheirRecords)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1", "Anna").ok());
    const Kinderkonto anna(kontoPfad("Anna"));
    ASSERT_TRUE(anna.schreibe({{K::KontoVorlage, Satzwert::fromInteger(1)},
                               {K::KontoSpeed, Satzwert::fromLong(25)},
                               {K::KontoGenau, Satzwert::fromDouble(97.5)}}));
    EXPECT_EQ(anna.lies(K::KontoSpeed).kind(), Satzwert::Kind::Long);
    EXPECT_EQ(mitVorgabe(K::KontoGenau, anna.lies(K::KontoGenau)).toText(QLocale(QLocale::German)),
              "97,5");
    EXPECT_TRUE(anna.lies(K::KontoWdh) == 3);
    EXPECT_TRUE(anna.lies(K::KontoKennung) == 0);
}

TEST_F(KinderkontoTest, theAccountOfTheRunIsFoundFromTheSharedState)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1", "Anna").ok());
    lauf().Datenablage = data.root();
    lauf().AktuelleGruppe = "Klasse 1/";
    lauf().AktuellesKonto = "Anna._";
    EXPECT_EQ(Kinderkonto::pfadImLauf().path(), data.path("Gruppen/Klasse 1/Anna._"));
    lauf().AktuellesKonto = "Anna";
    EXPECT_EQ(Kinderkonto::pfadImLauf().path(), data.path("Gruppen/Klasse 1/Anna._"));
    lauf().AktuelleGruppe = "";
    EXPECT_FALSE(Kinderkonto::pfadImLauf().ok());
}

// The run finds the account once: opening it again (the next window)
// lists no folder, however many accounts the group holds. A file that is
// gone from its kept path is looked for afresh: renamed on another computer,
// it is found with where the child stands; deleted, it stays deleted.
TEST_F(KinderkontoTest, theRunKeepsTheAccountsPathAndLooksAgainOnlyWhenTheFileIsGone)
{
    for (int n = 1; n <= 40; ++n)
        ASSERT_TRUE(
            Kinderkonto::anlegen(data.folder(), "Klasse 1", QString("Kind %1").arg(n)).ok());
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1", "Anna").ok());
    ASSERT_TRUE(Kinderkonto(kontoPfad("Anna")).schreibe(K::KontoLektion, Satzwert::fromInteger(3)));
    lauf().Datenablage = data.root();
    lauf().AktuelleGruppe = "Klasse 1/";
    lauf().AktuellesKonto = "anna._";
    struct Geoeffnet {
        int aufrufe;
        Kontostand stand;
        QString pfad;
    };
    const auto oeffnen = [] {
        const int start = fileSystemCalls();
        const Kinderkonto konto = Kinderkonto::imLauf();
        const Kontostand stand = konto.liesStand();
        return Geoeffnet{fileSystemCalls() - start, stand, konto.path()};
    };

    const Geoeffnet erstes = oeffnen();
    EXPECT_GT(erstes.aufrufe, 41) << "the group's listing looks at every account";
    const Geoeffnet zweites = oeffnen();
    EXPECT_LT(zweites.aufrufe, 15);
    EXPECT_TRUE(zweites.stand.lektion == 3);
    EXPECT_EQ(zweites.pfad, data.path("Gruppen/Klasse 1/Anna._"));

    ASSERT_TRUE(
        QFile::rename(data.path("Gruppen/Klasse 1/Anna._"), data.path("Gruppen/Klasse 1/ANNA._")));
    const Geoeffnet umbenannt = oeffnen();
    EXPECT_TRUE(umbenannt.stand.lektion == 3) << "read as a new account";
    EXPECT_EQ(umbenannt.pfad, data.path("Gruppen/Klasse 1/ANNA._"));
    EXPECT_LT(oeffnen().aufrufe, 15);
    const Kinderkonto schreibend = Kinderkonto::imLauf();
    ASSERT_TRUE(
        QFile::rename(data.path("Gruppen/Klasse 1/ANNA._"), data.path("Gruppen/Klasse 1/Anna._")));
    EXPECT_TRUE(schreibend.schreibe(K::KontoStufe, Satzwert::fromInteger(4)));
    EXPECT_TRUE(Kinderkonto(kontoPfad("Anna")).lies(K::KontoStufe) == 4);

    ASSERT_TRUE(QFile::remove(data.path("Gruppen/Klasse 1/Anna._")));
    const Kinderkonto geloescht = Kinderkonto::imLauf();
    const WriteResult result = geloescht.schreibe(K::KontoStufe, Satzwert::fromInteger(5));
    EXPECT_EQ(result.error(), WriteError::FileMissing);
    EXPECT_TRUE(result.message().contains("gibt es nicht mehr"));
    EXPECT_TRUE(oeffnen().stand.lektion == 1);
    const QStringList anna =
        QDir(data.path("Gruppen/Klasse 1")).entryList({"anna._"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(anna.isEmpty()) << anna.join(' ').toStdString();
}

// Anna's account with an account folder: two files, a hidden one, a folder
// with a file of its own and a link to a file outside.
// In a group folder without the sticky bit (2770), or in a sticky one that
// belongs to the pupil, a pupil may swap the account's name between a hard
// link to another child's account and a fresh copy, so that the name is a
// link when the program opens it and a single file again when the open
// checks the link count. The write then lands in the other account: the
// check after the write sees it and says so. (In a sticky folder of the
// teacher's the kernel keeps the pupil from touching the names at all.)
TEST_F(KinderkontoTest, anAccountSwappedBetweenTheOpenAndItsCheckIsToldAfterTheWrite)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil";
    ASSERT_EQ(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Anna").ausgang, Ausgang::Angelegt);
    ASSERT_EQ(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Ben").ausgang, Ausgang::Angelegt);
    ASSERT_TRUE(test::openParentOf(data.root()));
    ASSERT_TRUE(test::shareFolders(data.root(), QStringLiteral("Gruppen")));
    const QString gruppe = data.path("Gruppen/Klasse 1");
    struct Folder {
        const char *what;
        uid_t owner;
        int mode;
    };
    const Folder folders[] = {
        {"a group folder without the sticky bit", 0, 02770},
        {"a sticky group folder that is the pupil's", test::kPupil, 03770},
    };
    int lektion = 35;
    for (const Folder &f : folders) {
        SCOPED_TRACE(f.what);
        ASSERT_TRUE(test::setOwner(gruppe, f.owner, test::kClassGroup));
        ASSERT_TRUE(test::setMode(gruppe, f.mode));
        const QByteArray anna = QFile::encodeName(gruppe + "/Anna._");
        const QByteArray ben = QFile::encodeName(gruppe + "/Ben._");
        const QByteArray kopie = QFile::encodeName(gruppe + "/.kopie");
        // Another child's account, which the pupil may write as any account.
        ASSERT_TRUE(test::setMode(gruppe + "/Ben._", 0666));

        struct Case {
            const char *what;
            std::function<Kinderkonto()> konto;
        };
        const Case cases[] = {
            {"found by its path", [&] { return Kinderkonto(kontoPfad("Anna")); }},
            {"its folder held open",
             [&] { return Kinderkonto(data.folder(), "Klasse 1/", "Anna"); }},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            ++lektion;
            const Kinderkonto konto = c.konto();
            const QByteArray benBefore = fileBytes(QString::fromLocal8Bit(ben));
            {
                const test::AsUser pupil(test::kPupil, test::kClassGroup);
                ASSERT_TRUE(pupil.ok());
                ASSERT_TRUE(
                    QFile::copy(QString::fromLocal8Bit(anna), QString::fromLocal8Bit(kopie)));
                ASSERT_EQ(::unlink(anna.constData()), 0);
                ASSERT_EQ(::link(ben.constData(), anna.constData()), 0);
            }
            bool swapped = false;
            setOpenHook([&](const QString &name) {
                if (swapped || name != QLatin1String("Anna._"))
                    return;
                const test::AsUser pupil(test::kPupil, test::kClassGroup);
                swapped = ::rename(kopie.constData(), anna.constData()) == 0;
            });
            const WriteResult written =
                konto.schreibe(K::KontoLektion, Satzwert::fromLong(lektion));
            setOpenHook({});

            ASSERT_TRUE(swapped);
            EXPECT_FALSE(written.ok());
            EXPECT_TRUE(written.message().contains(QStringLiteral("ausgetauscht")))
                << written.message().toStdString();
            EXPECT_TRUE(written.message().contains(QString::fromLocal8Bit(anna)));
            // The write went into the other account, which is what is told.
            EXPECT_NE(fileBytes(QString::fromLocal8Bit(ben)), benBefore);
        }
    }
}

// A held folder keeps the account whatever becomes of its path. A pupil who
// owns the group folder (one the pupil made in the sticky "Gruppen") may
// move it out of the data folder into a folder only the pupil can enter, and
// the data folder may be renamed while a child types: each write would then
// go where the data folder no longer holds it, told nothing. The write that
// finds it is told, naming the account; the next one looks for the account
// by its path again and finds none, and nothing more goes to the old place.
TEST_F(KinderkontoTest, aWriteIntoAFolderMovedOutOfTheDataFolderIsToldAndTheNextLooksAgain)
{
    QTemporaryDir draussen;
    ASSERT_TRUE(draussen.isValid());
    const QString schueler = draussen.filePath("schueler");
    ASSERT_TRUE(QDir().mkdir(schueler));
    const auto umbenennen = [](const QString &von, const QString &nach) {
        return ::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) ==
               0;
    };
    struct Case {
        const char *what;
        const char *gruppe;
        bool asPupil;
        // Moves the account away; where its file is then.
        std::function<QString(const QString &gruppe)> move;
        WriteError danach;
    };
    const Case cases[] = {
        {"a pupil moves the group folder into the pupil's own folder", "Klasse 2", true,
         [&](const QString &gruppe) {
             const test::AsUser pupil(test::kPupil, test::kPupilGroup);
             EXPECT_TRUE(pupil.ok());
             EXPECT_TRUE(umbenennen(data.path("Gruppen/" + gruppe), schueler + "/" + gruppe));
             return schueler + "/" + gruppe + "/Anna._";
         },
         WriteError::FileMissing},
        {"the group folder renamed out of the data folder", "Klasse 3", false,
         [&](const QString &gruppe) {
             EXPECT_TRUE(umbenennen(data.path("Gruppen/" + gruppe), draussen.filePath(gruppe)));
             return draussen.filePath(gruppe + "/Anna._");
         },
         WriteError::FileMissing},
        {"the data folder renamed", "Klasse 4", false,
         [&](const QString &gruppe) {
             const QString alt = QDir::cleanPath(data.root()) + "-alt";
             EXPECT_TRUE(umbenennen(QDir::cleanPath(data.root()), alt));
             return alt + "/Gruppen/" + gruppe + "/Anna._";
         },
         WriteError::Unreachable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Acting as a pupil takes root; the other rows run as anyone.
        if (c.asPupil && !test::canActAsOtherUsers())
            continue;
        const QString gruppe = QString::fromUtf8(c.gruppe);
        ASSERT_EQ(gruppeAnlegen(data.folder(), gruppe).ausgang, Gruppenanlage::Ausgang::Angelegt);
        ASSERT_EQ(Kinderkonto::anlegen(data.folder(), gruppe, "Anna").ausgang, Ausgang::Angelegt);
        if (c.asPupil) {
            // The group folder is the pupil's, made in the sticky "Gruppen".
            ASSERT_TRUE(test::openParentOf(data.root()));
            ASSERT_TRUE(test::openParentOf(schueler));
            ASSERT_TRUE(test::shareFolders(data.root(), QStringLiteral("Gruppen")));
            ASSERT_TRUE(
                test::setOwner(data.path("Gruppen/" + gruppe), test::kPupil, test::kPupilGroup));
            ASSERT_TRUE(test::setOwner(schueler, test::kPupil, test::kPupilGroup));
            ASSERT_TRUE(test::setMode(schueler, 0700));
        }
        const Kinderkonto konto(data.folder(), gruppe + "/", "Anna");
        ASSERT_TRUE(konto.schreibe(K::KontoLektion, Satzwert::fromLong(2)));

        const QString woanders = c.move(gruppe);
        const WriteResult verschoben = konto.schreibe(K::KontoLektion, Satzwert::fromLong(3));
        EXPECT_EQ(verschoben.error(), WriteError::Moved) << verschoben.message().toStdString();
        EXPECT_TRUE(verschoben.message().contains(QStringLiteral("\"Anna\"")) &&
                    verschoben.message().contains(QStringLiteral("verschoben")))
            << verschoben.message().toStdString();
        EXPECT_TRUE(Kinderkonto(woanders).lies(K::KontoLektion) == 3) << "the write went there";

        const WriteResult danach = konto.schreibe(K::KontoLektion, Satzwert::fromLong(4));
        EXPECT_EQ(danach.error(), c.danach) << danach.message().toStdString();
        EXPECT_TRUE(Kinderkonto(woanders).lies(K::KontoLektion) == 3);
        EXPECT_FALSE(QFileInfo::exists(data.path("Gruppen/" + gruppe)));
    }
}

class KontoLoeschen : public KinderkontoTest {
  protected:
    void SetUp() override
    {
        KinderkontoTest::SetUp();
        for (const char *name : {"Anna", "Ben"})
            ASSERT_EQ(Kinderkonto::anlegen(data.folder(), "Klasse 1", name).ausgang,
                      Ausgang::Angelegt);
        ASSERT_TRUE(QDir().mkpath(data.path("Gruppen/Klasse 1/Anna/Bilder")));
        for (const char *datei : {"Anna/brief.txt", "Anna/.notiz", "Anna/Bilder/bild.bmp"})
            schreiben(data.path(QStringLiteral("Gruppen/Klasse 1/") + datei));
        schreiben(draussen.filePath("ziel.txt"));
        ASSERT_TRUE(QFile::link(draussen.filePath("ziel.txt"),
                                data.path("Gruppen/Klasse 1/Anna/verweis.txt")));
    }
    static void schreiben(const QString &pfad)
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bleibt?");
    }
    Result<void, FileFailure> loeschen(const QString &dateiname) const
    {
        return Kinderkonto::loeschen(data.folder(), "Klasse 1/", dateiname);
    }
    test::FolderSnapshot gruppe() const { return test::folderSnapshot(data.path("Gruppen")); }

    QTemporaryDir draussen;
};

TEST_F(KontoLoeschen, theFileAndThePlainFilesOfTheAccountFolderGoButNoFolderAndNoLinkTarget)
{
    test::FolderSnapshot erwartet = gruppe();
    for (const char *weg : {"Klasse 1/Anna._", "Klasse 1/Anna/brief.txt", "Klasse 1/Anna/.notiz"})
        erwartet.erase(QString::fromLatin1(weg));
    ASSERT_TRUE(loeschen("Anna._").ok());
    // The link is no plain file: it stays, and what it points to as well.
    EXPECT_EQ(gruppe(), erwartet);
    EXPECT_EQ(fileBytes(draussen.filePath("ziel.txt")), "bleibt?");
}

TEST_F(KontoLoeschen, anAccountFileWithoutANameDeletesOnlyItself)
{
    schreiben(data.path("Gruppen/Klasse 1/._"));
    test::FolderSnapshot erwartet = gruppe();
    erwartet.erase(QStringLiteral("Klasse 1/._"));
    ASSERT_TRUE(loeschen("._").ok());
    EXPECT_EQ(gruppe(), erwartet) << "the group folder's own files stay";
}

TEST_F(KontoLoeschen, anAccountThatCantBeDeletedIsToldAndNothingGoes)
{
    struct Fall {
        const char *was;
        QString dateiname;
        int fehler; // injected, 0 for none
        FileFailure grund;
    };
    const Fall faelle[] = {
        {"deleted on another computer", "Carla._", 0, FileFailure::Missing},
        {"a case twin is another account", "anna._", 0, FileFailure::Missing},
        {"the share is away", "Anna._", EIO, FileFailure::Unreachable},
        {"no right to delete", "Anna._", EACCES, FileFailure::Unreachable},
        {"a folder of that name", "Anna", 0, FileFailure::Refused},
        {"a name leading out", "..", 0, FileFailure::Refused},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        const test::FolderSnapshot vorher = gruppe();
        if (f.fehler != 0)
            injectFileFault(f.fehler);
        const Result<void, FileFailure> ergebnis = loeschen(f.dateiname);
        clearFileFault();
        EXPECT_EQ(ergebnis.error(), f.grund);
        EXPECT_TRUE(ergebnis.message().contains(f.dateiname.chopped(2)) ||
                    ergebnis.message().contains(f.dateiname))
            << ergebnis.message().toStdString();
        EXPECT_EQ(gruppe(), vorher);
    }
}

TEST(Kinderkonto, creationInAnUnwritablePlaceFailsAndLeavesNothing)
{
    QTemporaryDir dir;
    QFile(dir.filePath("datei")).open(QIODevice::WriteOnly);
    const Kontoanlage result = Kinderkonto::anlegen(dir.filePath("datei/Anna._"));
    EXPECT_EQ(result.ausgang, Ausgang::Fehler);
    EXPECT_TRUE(result.meldung.contains("Anna"));
}

} // namespace
} // namespace tpx
