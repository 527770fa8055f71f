/*
 * Tests the settings file that stands in for registry calls: RegWertLesen reads a value into a
 * RegistryValue or a QString, RegWertSchreiben writes one, RegSchluesselAnlegen and
 * RegSchluesselPruefen create and check the file, and Programmschluessel picks its path. Each test
 * works in the temporary folder of RegistryTest, and a failed read must leave the caller's
 * variable as it was. The tables fix how each kind of value stands in the file: plain text,
 * "dword:" with eight hex digits for numbers, comma lists for multi-line texts, @String(...) for a
 * NUL. Tests that act as other users need root and skip otherwise.
 */
#include "platform/registry.h"
#include "support/seconduser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tpx {
namespace {

// Put into the result before each read; finding it afterwards proves the failed read wrote
// nothing.
const QString kUnchanged = QStringLiteral("unverändert");

class RegistryTest : public ::testing::Test {
  protected:
    QString path(const QString &name) const { return dir_.filePath(name); }

    // The checks report a failed write without stopping the test; returns the full path for the
    // calls under test.
    QString writeRaw(const QString &name, const QByteArray &content) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(content), content.size());
        return file.fileName();
    }

    // A missing or unreadable file reads as empty, so comparisons with expected content also catch
    // a vanished file.
    static QByteArray raw(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

// One read: the file's bytes, the name asked for, the status RegWertLesen must return and the
// value it must leave.
struct ReadCase {
    const char *what;
    QByteArray fileContent;
    const char *name;
    int status;
    RegistryValue expected;
};

// Each case gets a file of its own: QSettings keeps what it has read per path
// for the whole process, so a path is never reused with other content.
TEST_F(RegistryTest, readsEachStoredFormAndLeavesTheVariableUnchangedOnFailure)
{
    const QString nine = QStringLiteral("/srv/tpx/");
    // Note the edges: "dword:" with fewer than eight digits stays text, FFFFFFFF wraps to -1, a
    // comma list reads back joined with CR LF, and a name holding the group separator gets its own
    // status.
    const ReadCase cases[] = {
        {"text", "[General]\nDatenablage=/srv/tpx/\n", "Datenablage", 0, nine},
        {"text without group", "Pin=9517\n", "Pin", 0, QStringLiteral("9517")},
        {"stored trailing NUL", "Datenablage=@String(/srv/tpx/\\0)\n", "Datenablage", 0,
         nine + QChar(u'\0')},
        {"umlauts and euro", "Datenablage=/srv/Schüler €/\n", "Datenablage", 0,
         QStringLiteral("/srv/Schüler €/")},
        {"quoted comma", "Datenablage=\"/srv/Klasse 5, 6/\"\n", "Datenablage", 0,
         QStringLiteral("/srv/Klasse 5, 6/")},
        {"empty text", "Pin=\n", "Pin", 0, QString()},
        {"number", "Anzahl=dword:0000000a\n", "Anzahl", 0, qint32(10)},
        {"negative number", "Anzahl=dword:FFFFFFFF\n", "Anzahl", 0, qint32(-1)},
        {"not quite a number", "Anzahl=dword:0a\n", "Anzahl", 0, QStringLiteral("dword:0a")},
        {"multi-string", "Liste=a, b\n", "Liste", 0, QStringLiteral("a\r\nb")},
        {"missing value", "Pin=9517\n", "Datenablage", 2, kUnchanged},
        {"empty file", "", "Pin", 2, kUnchanged},
        {"binary value", "Pin=@ByteArray(9517)\n", "Pin", 13, kUnchanged},
        {"garbage", "\xff\xfe\x01[[[\n=\n", "Pin", 2, kUnchanged},
        {"name with group separator", "[a]\nb=1\n", "a/b", 87, kUnchanged},
    };
    int n = 0;
    for (const auto &c : cases) {
        // The counter gives every case a fresh path, as the comment above requires.
        const QString file = writeRaw(QStringLiteral("read%1.conf").arg(n++), c.fileContent);
        RegistryValue result{kUnchanged};
        EXPECT_EQ(RegWertLesen(file, QString::fromLatin1(c.name), result), c.status) << c.what;
        EXPECT_EQ(result, c.expected) << c.what;
    }
}

TEST_F(RegistryTest, aNineCharacterTextComesBackAsNineCharactersAndATrailingNulAsNul)
{
    const QString nine = QStringLiteral("/srv/tpx/");
    ASSERT_EQ(nine.size(), 9);
    QString datenablage;
    EXPECT_EQ(
        RegWertLesen(writeRaw("plain.conf", "Datenablage=/srv/tpx/\n"), "Datenablage", datenablage),
        0);
    EXPECT_EQ(datenablage, nine);

    // Stored by another tool with its terminating zero: the start-up drops it.
    EXPECT_EQ(RegWertLesen(writeRaw("nul.conf", "Datenablage=@String(/srv/tpx/\\0)\n"),
                           "Datenablage", datenablage),
              0);
    ASSERT_EQ(datenablage.size(), 10);
    EXPECT_EQ(datenablage.back(), QChar(u'\0'));
}

TEST_F(RegistryTest, aMissingFileLeavesTheVariableUnchangedAndIsNotCreated)
{
    const QString file = path("Tippomatix/Tippomatix.conf");
    QString datenablage = QStringLiteral("vorher");
    EXPECT_EQ(RegWertLesen(file, "Datenablage", datenablage), regstatus::NichtGefunden);
    EXPECT_EQ(datenablage, QStringLiteral("vorher"));
    // Checking the key reports a missing file the same way, and neither call creates the file or
    // its folder.
    EXPECT_EQ(RegSchluesselPruefen(file), regstatus::NichtGefunden);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(path("Tippomatix")));
}

TEST_F(RegistryTest, aFolderWhereTheFileShouldBeCannotBeReadOrWritten)
{
    const QString file = path("Tippomatix.conf");
    // mkpath puts a folder where the settings file should be.
    ASSERT_TRUE(QDir().mkpath(file));
    QString pin = QStringLiteral("vorher");
    EXPECT_EQ(RegWertLesen(file, "Pin", pin), regstatus::ZugriffVerweigert);
    EXPECT_EQ(pin, QStringLiteral("vorher"));
    EXPECT_NE(RegWertSchreiben(file, "Pin", QStringLiteral("1234")), regstatus::Erfolg);
}

TEST_F(RegistryTest, aLinkInPlaceOfTheFileIsRefusedAndItsTargetKeepsEveryByte)
{
    // Where pupils may write the settings folder, a planted link must not
    // make the teacher's change overwrite or truncate the file it names.
    const QByteArray secret = "Datenablage=/srv/tpx/\nPin=1111\ngeheim\n";
    // A hard link is a second name for the same file, not a link on the file system, yet both
    // kinds must be refused.
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        const QString target = writeRaw(hard ? "ziel-hart" : "ziel", secret);
        const QString file = path(hard ? "hart.conf" : "verweis.conf");
        if (hard)
            ASSERT_EQ(
                ::link(QFile::encodeName(target).constData(), QFile::encodeName(file).constData()),
                0);
        else
            ASSERT_TRUE(QFile::link(target, file));
        EXPECT_EQ(RegWertSchreiben(file, "Pin", QStringLiteral("2468")),
                  regstatus::ZugriffVerweigert);
        // The form with multi-strings allowed and no key creation is refused the same way.
        EXPECT_EQ(RegWertSchreiben(file, "Pin", QStringLiteral("2468"), true, false),
                  regstatus::ZugriffVerweigert);
        EXPECT_EQ(raw(target), secret);
        // The link itself stays: a symbolic link is not replaced by a regular file.
        EXPECT_EQ(QFileInfo(file).isSymLink(), !hard);
        // Nor is the file it names read through it.
        QString pin = kUnchanged;
        EXPECT_EQ(RegWertLesen(file, "Pin", pin), regstatus::ZugriffVerweigert);
        EXPECT_EQ(pin, kUnchanged);
    }
    // Nothing is left behind in the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"hart.conf", "verweis.conf", "ziel", "ziel-hart"}));
}

TEST_F(RegistryTest, aWriteBelowARegularFileIsReportedAsFailed)
{
    // Root writes into read-only files anyway; a path below a plain file can't
    // be created by anyone.
    writeRaw("blocker", "x");
    const QString file = path("blocker/Tippomatix.conf");
    // Here creating the key returns 0, neither the 1 for created nor the 2 for existing.
    EXPECT_EQ(RegSchluesselAnlegen(file), 0);
    EXPECT_NE(RegWertSchreiben(file, "Datenablage", QStringLiteral("/srv/tpx/")),
              regstatus::Erfolg);
    EXPECT_NE(RegWertSchreiben(file, "Pin", qint32(1234), true, false), regstatus::Erfolg);
    QString datenablage = QStringLiteral("vorher");
    EXPECT_NE(RegWertLesen(file, "Datenablage", datenablage), regstatus::Erfolg);
    EXPECT_EQ(datenablage, QStringLiteral("vorher"));
}

TEST_F(RegistryTest, writingWithoutCreateKeyNeedsAnExistingFile)
{
    const QString file = path("fehlt.conf");
    // The last argument off means the file is not created, so a missing one gives NichtGefunden.
    EXPECT_EQ(RegWertSchreiben(file, "Pin", QStringLiteral("1234"), true, false),
              regstatus::NichtGefunden);
    EXPECT_FALSE(QFileInfo::exists(file));
}

struct WriteCase {
    const char *name;
    RegistryValue value;
    bool allowMulti;
    QByteArray line; // as it stands in the file
    RegistryValue readBack;
};

TEST_F(RegistryTest, writtenValuesReachTheFileAndReadBackUnchanged)
{
    const QString nine = QStringLiteral("/srv/tpx/");
    // Numbers are written as eight lower-case hex digits; with allowMulti off, CR LF is written as
    // the escapes \r\n instead of a comma list; the umlaut is stored as its UTF-8 bytes.
    const WriteCase cases[] = {
        {"Datenablage", nine, true, "Datenablage=/srv/tpx/\n", nine},
        {"Pin", QStringLiteral("9517"), true, "Pin=9517\n", QStringLiteral("9517")},
        {"Leer", QString(), true, "Leer=\n", QString()},
        {"Zahl", qint32(10), true, "Zahl=dword:0000000a\n", qint32(10)},
        {"Minus", qint32(-2), true, "Minus=dword:fffffffe\n", qint32(-2)},
        {"Liste", QStringLiteral("a\r\nb"), true, "Liste=a, b\n", QStringLiteral("a\r\nb")},
        {"Zeilen", QStringLiteral("a\r\nb"), false, "Zeilen=a\\r\\nb\n", QStringLiteral("a\r\nb")},
        {"Nul", nine + QChar(u'\0'), true, "Nul=@String(/srv/tpx/\\0)\n", nine + QChar(u'\0')},
        {"Umlaut", QStringLiteral("Schüler"), true, "Umlaut=Sch\xC3\xBCler\n",
         QStringLiteral("Schüler")},
    };
    // One file serves all cases; the first write creates it and its folder, and each case adds one
    // value.
    const QString file = path("neu/Tippomatix.conf");
    for (const auto &c : cases) {
        EXPECT_EQ(RegWertSchreiben(file, c.name, c.value, c.allowMulti, true), 0) << c.name;
        EXPECT_TRUE(raw(file).contains(c.line)) << c.name << " in " << raw(file).toStdString();
        RegistryValue back{kUnchanged};
        EXPECT_EQ(RegWertLesen(file, c.name, back), 0) << c.name;
        EXPECT_EQ(back, c.readBack) << c.name;
    }
}

TEST_F(RegistryTest, writingOneValueKeepsTheOthers)
{
    const QString file = writeRaw("both.conf", "Datenablage=/srv/tpx/\nPin=9517\n");
    EXPECT_EQ(RegWertSchreiben(file, "Pin", QStringLiteral("2468")), 0);
    const QByteArray content = raw(file);
    EXPECT_TRUE(content.contains("Datenablage=/srv/tpx/\n"));
    EXPECT_TRUE(content.contains("Pin=2468\n"));
}

// An administrator's comments, the order of the lines and other sections
// stay as they were: a value's line is replaced, a new one added to the
// [General] section. A line starting with "#", which QSettings can't write
// back, no longer makes every write fail.
TEST_F(RegistryTest, aWriteKeepsCommentsAndEveryOtherLine)
{
    // A new value goes right after the [General] header, else after the lines before the first
    // section; a last line without a newline gets one before the new value, and CR LF endings
    // stay.
    const struct {
        const char *what;
        QByteArray before;
        const char *name;
        QByteArray after;
    } cases[] = {
        {"a value replaced",
         "; Schule Nord\n# Code der Schule\n[General]\nPin=2468\nDatenablage=/srv/a/\n", "Pin",
         "; Schule Nord\n# Code der Schule\n[General]\nPin=1357\nDatenablage=/srv/a/\n"},
        {"a value added to [General]", "# Code\n[General]\nDatenablage=/srv/a/\n[Andere]\nx=1\n",
         "Pin", "# Code\n[General]\nPin=1357\nDatenablage=/srv/a/\n[Andere]\nx=1\n"},
        {"a value added before the first section", "; oben\nDatenablage=/srv/a/\n[Andere]\nPin=1\n",
         "Pin", "; oben\nDatenablage=/srv/a/\nPin=1357\n[Andere]\nPin=1\n"},
        {"a value added without a section", "; nur\nDatenablage=/srv/a/", "Pin",
         "; nur\nDatenablage=/srv/a/\nPin=1357"},
        {"lines ending in CR LF", "; Schule\r\nPin=2468\r\n", "Pin", "; Schule\r\nPin=1357\r\n"},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Starts at 1, unlike the read loop; only unique names matter.
        const QString file = writeRaw(QStringLiteral("kommentar%1.conf").arg(++n), c.before);
        EXPECT_EQ(RegWertSchreiben(file, c.name, QStringLiteral("1357")), regstatus::Erfolg)
            << c.what;
        EXPECT_EQ(raw(file), c.after) << c.what;
        QString back;
        EXPECT_EQ(RegWertLesen(file, c.name, back), regstatus::Erfolg) << c.what;
        EXPECT_EQ(back, QStringLiteral("1357")) << c.what;
    }
}

TEST_F(RegistryTest, aNumberReadIntoATextBecomesItsDecimalText)
{
    QString text;
    EXPECT_EQ(RegWertLesen(writeRaw("zahl.conf", "Pin=dword:00001234\n"), "Pin", text), 0);
    // 0x1234 is 4660 in decimal.
    EXPECT_EQ(text, QStringLiteral("4660"));
}

TEST_F(RegistryTest, valuesTheFileCannotHoldUnambiguouslyAreRefused)
{
    const QString file = writeRaw("refused.conf", "Pin=9517\n");
    // A text that would read back as a number is refused, as are an empty name and names holding
    // "/" or "\"; the file keeps its bytes.
    EXPECT_EQ(RegWertSchreiben(file, "Pin", QStringLiteral("dword:00000001")),
              regstatus::UngueltigerParameter);
    EXPECT_EQ(RegWertSchreiben(file, "", QStringLiteral("x")), regstatus::UngueltigerParameter);
    EXPECT_EQ(RegWertSchreiben(file, "a/b", QStringLiteral("x")), regstatus::UngueltigerParameter);
    EXPECT_EQ(RegWertSchreiben(file, "a\\b", QStringLiteral("x")), regstatus::UngueltigerParameter);
    EXPECT_EQ(raw(file), QByteArray("Pin=9517\n"));
}

TEST_F(RegistryTest, aFileLargerThanTheLimitIsNotRead)
{
    const QByteArray line = "Pin=1234\n";
    // A file of exactly kSettingsFileLimit bytes: the line plus newlines; one more byte is over
    // the limit.
    const QByteArray atLimit = line + QByteArray(kSettingsFileLimit - line.size(), '\n');
    QString pin = kUnchanged;
    EXPECT_EQ(RegWertLesen(writeRaw("grenze.conf", atLimit), "Pin", pin), regstatus::Erfolg);
    EXPECT_EQ(pin, QStringLiteral("1234"));
    pin = kUnchanged;
    const QString larger = writeRaw("groesser.conf", atLimit + '\n');
    EXPECT_EQ(RegWertLesen(larger, "Pin", pin), regstatus::ZugriffVerweigert);
    EXPECT_EQ(pin, kUnchanged);
    EXPECT_EQ(RegWertSchreiben(larger, "Pin", QStringLiteral("2468")),
              regstatus::ZugriffVerweigert);
    EXPECT_EQ(raw(larger), atLimit + '\n');
}

// Files as the settings file's fuzz target found them: a value read and
// written back reads back the same, or the write is refused and the file
// keeps every byte.
TEST_F(RegistryTest, aValueReadAndWrittenBackReadsBackTheSameOrIsRefused)
{
    const QByteArray files[] = {
        QByteArray("Pin=\0,", 6),
        QByteArray("Pin=\0,\n", 7),
        "Pin=a,\n",
        "Pin=,\n",
        "Pin=\\0,,\n",
        "Pin=\\x0,\n",
        "Datenablage=\\0,\\r\\n\n",
        "Datenablage=a,b,\n",
    };
    int file = 0;
    for (const QByteArray &content : files) {
        SCOPED_TRACE(content.toStdString());
        for (const char *name : {"Pin", "Datenablage"}) {
            // A fresh file for each name, since QSettings caches per path.
            const QString key = writeRaw(QStringLiteral("fuzz%1.conf").arg(++file), content);
            RegistryValue value{kUnchanged};
            // Only values that read successfully can be written back.
            if (RegWertLesen(key, name, value) != regstatus::Erfolg)
                continue;
            const int written = RegWertSchreiben(key, name, value);
            if (written != regstatus::Erfolg) {
                EXPECT_EQ(written, regstatus::UngueltigerParameter);
                EXPECT_EQ(raw(key), content);
                continue;
            }
            RegistryValue again{kUnchanged};
            ASSERT_EQ(RegWertLesen(key, name, again), regstatus::Erfolg);
            EXPECT_TRUE(again == value) << name;
        }
    }
}

TEST_F(RegistryTest, creatingTheKeyReportsCreatedThenExisting)
{
    const QString file = path("etc/xdg/Tippomatix/Tippomatix.conf");
    // 1 when the file and its folders are made, 2 when it already exists; the file is left empty.
    EXPECT_EQ(RegSchluesselAnlegen(file), 1);
    EXPECT_EQ(RegSchluesselAnlegen(file), 2);
    EXPECT_EQ(RegSchluesselPruefen(file), regstatus::Erfolg);
    EXPECT_EQ(raw(file), QByteArray());
}

// A settings folder made under a hardened umask (0750) keeps every pupil
// out of the file: the file is there and can't be read, which is what the
// start-up must say, not that it is missing (which sends the pupil to the
// data folder dialog with the folder "/").
TEST_F(RegistryTest, aFileInAFolderTheUserMayNotEnterIsThereAndCantBeRead)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil";
    // 0755 on the test folder lets the pupil reach "geschlossen"; 0750 there then keeps out anyone
    // not its owner or in its group.
    ASSERT_TRUE(test::setMode(dir_.path(), 0755));
    ASSERT_TRUE(QDir().mkdir(path("geschlossen")));
    ASSERT_TRUE(test::setMode(path("geschlossen"), 0750));
    const QString file = writeRaw("geschlossen/Tippomatix.conf", "[General]\nPin=2468\n");
    const QString fehlt = path("geschlossen/Fehlt.conf");
    // A path below a regular file names no file: as good as a missing one.
    EXPECT_EQ(RegSchluesselPruefen(file + QStringLiteral("/unter")), regstatus::NichtGefunden);

    const test::AsUser pupil(test::kPupil, test::kPupilGroup);
    ASSERT_TRUE(pupil.ok());
    EXPECT_EQ(RegSchluesselPruefen(file), regstatus::ZugriffVerweigert);
    // Even a file that doesn't exist in the closed folder is reported as refused, since the pupil
    // can't see whether it is there; outside that folder a missing file stays missing.
    EXPECT_EQ(RegSchluesselPruefen(fehlt), regstatus::ZugriffVerweigert);
    QString pin = kUnchanged;
    EXPECT_EQ(RegWertLesen(file, QStringLiteral("Pin"), pin), regstatus::ZugriffVerweigert);
    EXPECT_EQ(pin, kUnchanged);
    EXPECT_EQ(RegSchluesselPruefen(path("nirgends.conf")), regstatus::NichtGefunden);
}

// Root's write (a sudo'd --register, an administrator's program) into a
// teacher's own settings file, in a folder root may write: the file stays
// the teacher's, with its group and mode, so the teacher can still change it.
TEST_F(RegistryTest, aWriteKeepsTheFilesOwnerGroupAndMode)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to write another user's file";
    const QString file = writeRaw("lehrer.conf", "[General]\nPin=2468\n");
    // Owner, group and mode are set before root's write so the test can see them kept.
    ASSERT_TRUE(test::setOwner(file, test::kTeacher, test::kClassGroup));
    ASSERT_TRUE(test::setMode(file, 0640));

    ASSERT_EQ(RegWertSchreiben(file, QStringLiteral("Datenablage"), QStringLiteral("/srv/daten/")),
              regstatus::Erfolg);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, test::kTeacher);
    EXPECT_EQ(st.st_gid, test::kClassGroup);
    // 07777 masks off the file-type bits, leaving permissions and the setuid, setgid and sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0640);
    QString pin;
    EXPECT_EQ(RegWertLesen(file, QStringLiteral("Pin"), pin), regstatus::Erfolg);
    EXPECT_EQ(pin, QStringLiteral("2468"));
}

TEST(RegistryKeyPath, theEnvironmentVariableNamesTheFileElseTheMachineWidePathHolds)
{
    // Both the value and whether it was set at all are saved, so unset and set-empty are restored
    // as they were.
    const QByteArray before = qgetenv(kSettingsPathVariable);
    const bool wasSet = qEnvironmentVariableIsSet(kSettingsPathVariable);

    qputenv(kSettingsPathVariable, "/tmp/eigene.conf");
    EXPECT_EQ(Programmschluessel(), QStringLiteral("/tmp/eigene.conf"));
    qunsetenv(kSettingsPathVariable);
    EXPECT_EQ(Programmschluessel(), QStringLiteral("/etc/xdg/Tippomatix/Tippomatix.conf"));
    // An empty variable counts as unset.
    qputenv(kSettingsPathVariable, "");
    EXPECT_EQ(Programmschluessel(), QStringLiteral("/etc/xdg/Tippomatix/Tippomatix.conf"));

    if (wasSet)
        qputenv(kSettingsPathVariable, before);
    else
        qunsetenv(kSettingsPathVariable);
}

} // namespace
} // namespace tpx
