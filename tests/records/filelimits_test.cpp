// Every file read whole from the data folder has a limit for its kind: a
// pupil's planted giant must be refused before a byte of it is loaded, and a
// file at the limit still read.
#include "records/filelimits.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/lektionsplan.h"
#include "records/safefiles.h"
#include "support/tempdatafolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tpx {
namespace {

// `bytes` padded with blanks (or cut) to exactly `size`.
QByteArray sized(QByteArray bytes, qint64 size)
{
    bytes.resize(size, ' ');
    return bytes;
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct SizeCase {
    const char *name;
    qint64 delta; // the file's size minus the limit
    bool read;
};

const SizeCase sizeCases[] = {
    {"below the limit", -1, true},
    {"at the limit", 0, true},
    {"above the limit", 1, false},
};

TEST(FileLimits, aFileReadWholeIsReadUpToItsLimitAndRefusedAbove)
{
    test::TempDataFolder data;
    ASSERT_TRUE(data.ok());
    const QString path = data.path("Data/Texte/gross.txt");
    for (const SizeCase &c : sizeCases) {
        SCOPED_TRACE(c.name);
        const qint64 limit = 4096;
        put(path, QByteArray(limit + c.delta, 'a'));
        const FileContent content = readDataFile(path, data.root(), limit);
        EXPECT_EQ(content.ok(), c.read);
        EXPECT_EQ(content.bytes.size(), c.read ? limit + c.delta : 0);
        if (!c.read) {
            EXPECT_EQ(content.error, kTooLarge);
            EXPECT_EQ(content.failure(), FileFailure::Refused);
        }
    }
    // Without a limit of its own, a file has the one of every other file.
    put(path, QByteArray(kWholeFileLimit + 1, 'a'));
    EXPECT_EQ(readDataFile(path, data.root()).error, kTooLarge);
}

TEST(FileLimits, aLessonFileIsReadUpToItsLimit)
{
    test::TempDataFolder data;
    ASSERT_TRUE(data.ok());
    const QString path = data.folder().lektionsplan(1).path();
    const QByteArray lesson = QByteArray("1\r\nEinzeiler\r\nLektion\r\nUnterstufe1\r\nT1\r\n"
                                         "asdf\r\nH1\r\n");
    for (const SizeCase &c : sizeCases) {
        SCOPED_TRACE(c.name);
        put(path, sized(lesson, kLessonFileLimit + c.delta));
        const LektionsplanErgebnis read = lektionsplanLesen(path, 1);
        EXPECT_EQ(read.ok(), c.read) << read.message().toStdString();
        if (read.ok()) {
            EXPECT_EQ(read.value().StufeText, QStringLiteral("asdf"));
        } else {
            EXPECT_EQ(read.message(), dateiZuGrossText(path, kLessonFileLimit));
        }
    }
}

TEST(FileLimits, theGroupTemplateIsCopiedUpToItsLimit)
{
    test::TempDataFolder data;
    ASSERT_TRUE(data.ok());
    const QString path = data.folder().gruppenvorlage().path();
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray vorlage = original.readAll();
    original.close();
    int n = 0;
    for (const SizeCase &c : sizeCases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = sized(vorlage, kGroupTemplateLimit + c.delta);
        put(path, bytes);
        const QString name = QStringLiteral("Gruppe %1").arg(++n);
        const Gruppenanlage made = gruppeAnlegen(data.folder(), name);
        EXPECT_EQ(made.ok(), c.read) << made.meldung.toStdString();
        if (made.ok()) {
            QFile copy(made.ordner + QStringLiteral("TPX.ein"));
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), bytes);
        } else {
            EXPECT_EQ(made.meldung, dateiZuGrossText(path, kGroupTemplateLimit));
            EXPECT_EQ(QDir(data.path("Gruppen"))
                          .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList({"Gruppe 1", "Gruppe 2"}));
        }
    }
}

TEST(FileLimits, anAccountFileIsReadForItsRecordsWhateverItsLength)
{
    // An account is read by its records at their own offsets: a longer
    // file loads nothing past them and is no reason to refuse the account.
    test::TempDataFolder data;
    ASSERT_TRUE(data.ok());
    ASSERT_TRUE(gruppeAnlegen(data.folder(), QStringLiteral("Klasse 1")).ok());
    const PathResult path =
        data.folder().kinderkonto(QStringLiteral("Klasse 1"), QStringLiteral("Anna"));
    ASSERT_TRUE(Kinderkonto::anlegen(path.path(), path.root()).ok());
    ASSERT_TRUE(Kinderkonto(path).schreibe(Kontosatz::KontoLektion, Satzwert::fromLong(7)));
    QFile f(path.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray account = f.readAll();
    f.close();
    const qint64 records = qint64(kontoSaetze) * Satzlaenge;
    for (const SizeCase &c : sizeCases) {
        SCOPED_TRACE(c.name);
        // Below: the last record cut short; above: a megabyte more.
        put(path.path(), sized(account, c.delta < 0    ? records - 1
                                        : c.delta == 0 ? records
                                                       : records + 1024 * 1024));
        const Kinderkonto konto(path);
        EXPECT_EQ(konto.lies(Kontosatz::KontoLektion).longValue(), 7);
    }
}

} // namespace
} // namespace tpx
