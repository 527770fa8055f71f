// The course settings of an account: what loading shows (and that it never
// writes), what each change stores and of which kind, and the values a
// slider can't show, which stay until their own slider moves.
#include "records/fileseams.h"
#include "records/kinderkonto.h"
#include "records/safefiles.h"
#include "settings/coursesettings.h"
#include "support/accounttesting.h"
#include "support/filebytes.h"
#include "support/foldersnapshot.h"
#include "support/tempdatafolder.h"

#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace tpx {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::shown;
using K = Kontosatz;

using test::putFile;

// The example data folder (Klasse 1: Anna and Ben) and Anna's records.
struct Ablage {
    // data is built before this body runs, because members are initialized first. A folder that
    // failed to set up shows its errors here, and the test still goes on, since EXPECT does not
    // stop it.
    Ablage() { EXPECT_TRUE(data.ok()) << data.errors().join('\n').toStdString(); }
    // Accounts are files with the suffix ._ in the folder of Klasse 1. The path is built even when
    // no such file exists, as for Dora below.
    QString konto(const QString &name) const { return data.path(u"Gruppen/Klasse 1/"_s + name); }
    void setze(std::initializer_list<std::pair<Kontosatz, Satzwert>> werte,
               const QString &name = u"Anna._"_s) const
    {
        // A fresh Kinderkonto for each write. An ASSERT in a helper ends only the helper, so a
        // failed write is reported while the calling test runs on.
        ASSERT_TRUE(Kinderkonto(konto(name)).schreibe(werte).ok());
    }
    Satzwert satz(Kontosatz s, const QString &name = u"Anna._"_s) const
    {
        // Each read goes through a new Kinderkonto, so the value is what the file holds now, not
        // what CourseSettings keeps.
        return Kinderkonto(konto(name)).lies(s);
    }
    // Records 29 to 35 as stored, kind and value.
    std::vector<std::string> gespeichert() const
    {
        std::vector<std::string> werte;
        // Compared with erwartet(), this order makes records 29 to 31 the three options and
        // records 32 to 35 the four sliders.
        for (int n = 29; n <= 35; ++n)
            werte.push_back(shown(satz(Kontosatz(n))));
        return werte;
    }
    // Compared before and after a call, this snapshot proves that the call wrote and created
    // nothing in the data folder.
    test::FolderSnapshot alles() const { return test::folderSnapshot(data.root()); }

    // With example set, the folder holds Klasse 1 with Anna and Ben, and the lesson files under
    // Data/Tastatur that the titles are read from.
    test::TempDataFolder data{{.example = true, .picturesDir = {}}};
};

// Options as Integer, sliders as Long.
std::vector<std::string> erwartet(std::array<int, 3> optionen, std::array<int, 4> regler)
{
    std::vector<std::string> werte;
    for (int o : optionen)
        werte.push_back(shown(Satzwert::fromInteger(qint16(o))));
    for (int r : regler)
        werte.push_back(shown(Satzwert::fromLong(r)));
    return werte;
}

class CourseSettingsTest : public ::testing::Test, protected Ablage {
  protected:
    // This member is built after the Ablage base, so data already exists. The group is named with
    // its trailing slash.
    CourseSettings kurs{data.folder(), u"Klasse 1/"_s};
};

TEST_F(CourseSettingsTest, aNewAccountShowsTheDefaultsAndTheFirstLessonsTitles)
{
    // The raw bytes are kept so the last line can prove that showing a new account does not write
    // defaults into it.
    const QByteArray vorher = test::fileBytes(konto(u"Anna._"_s));
    const Kursanzeige &a = kurs.laden(u"Anna._"_s);
    EXPECT_EQ(a.werte.optionen, (std::array<int, 3>{0, 0, 0}));
    // The sliders are Lektion, Stufe, Wdh and Speed, in the order the later tests set them. Wdh
    // shows 3 here but 1 for an empty file, so the account's own record is read.
    EXPECT_EQ(a.werte.regler, (std::array<int, 4>{1, 1, 3, 10}));
    EXPECT_EQ(a.stufenAnzahl, 12);
    EXPECT_EQ(a.lektionTitel, u"Die Grundreihe: a s d f j k l ö"_s);
    EXPECT_EQ(a.stufeTitel, u"Die linke Hand: a s d f"_s);
    EXPECT_EQ(a.stufeText, u"aaa df ad sa fa asdf fdsa dsa sd sss fa sd ddd sd ad sa"_s);
    EXPECT_EQ(test::fileBytes(konto(u"Anna._"_s)), vorher);
}

TEST_F(CourseSettingsTest, loadingShowsWhatTheCourseReadsAndNeverWritesOrCreates)
{
    // A case spoils Anna's account in vorbereiten and then gives what the panel must show. The
    // level title is matched only in part, because error texts carry paths.
    struct Fall {
        const char *was;
        std::function<void(Ablage &)> vorbereiten;
        std::array<int, 3> optionen;
        std::array<int, 4> regler;
        QString lektionTitel;
        QString stufeTitelEnthaelt;
    };
    const Fall faelle[] = {
        {"an empty file",
         [](Ablage &a) { putFile(a.konto(u"Anna._"_s), {}); },
         {0, 0, 0},
         {1, 1, 1, 10},
         u"Die Grundreihe: a s d f j k l ö"_s,
         u"Die linke Hand"_s},
        {"the course finished",
         [](Ablage &a) {
             // Lesson 31 has no file in the example data. The slider still shows 31, the lesson
             // title stays empty, and the level title names Lektion31.txt.
             a.setze({{K::KontoLektion, Satzwert::fromLong(31)}});
         },
         {0, 0, 0},
         {31, 1, 3, 10},
         QString(),
         u"Lektion31.txt"_s},
        {"a level above the lesson's count",
         [](Ablage &a) {
             // Level 14 is shown as stored, not cut down; only the level title says that level 14
             // is missing.
             a.setze({{K::KontoLektion, Satzwert::fromLong(5)},
                      {K::KontoStufe, Satzwert::fromLong(14)}});
         },
         {0, 0, 0},
         {5, 14, 3, 10},
         u"Fließtext: Wörter mit den ersten Tasten"_s,
         u"fehlt die Stufe 14"_s},
        {"options of the value 2: only record 31 counts it as on",
         [](Ablage &a) {
             // Vorlage and Durchgang read the value 2 as off. Only Balken, record 31, reads it as
             // on.
             a.setze({{K::KontoVorlage, Satzwert::fromInteger(2)},
                      {K::KontoDurchgang, Satzwert::fromInteger(2)},
                      {K::KontoBalken, Satzwert::fromInteger(2)}});
         },
         {0, 0, 1},
         {1, 1, 3, 10},
         u"Die Grundreihe: a s d f j k l ö"_s,
         u"Die linke Hand"_s},
        {"a missing lesson file",
         [](Ablage &a) {
             // With lesson 3's file gone, its title is empty and the level title says it was not
             // found, while the stored speed 45 still shows.
             ASSERT_TRUE(QFile::remove(a.data.path(u"Data/Tastatur/Lektion3.txt"_s)));
             a.setze({{K::KontoLektion, Satzwert::fromLong(3)},
                      {K::KontoSpeed, Satzwert::fromLong(45)}});
         },
         {0, 0, 0},
         {3, 1, 3, 45},
         QString(),
         u"nicht gefunden"_s},
        {"an account deleted meanwhile",
         [](Ablage &a) { ASSERT_TRUE(QFile::remove(a.konto(u"Anna._"_s))); },
         {0, 0, 0},
         {1, 1, 1, 10},
         u"Die Grundreihe: a s d f j k l ö"_s,
         u"Die linke Hand"_s},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        // Each case gets a fresh folder, because each one spoils Anna's account in its own way.
        Ablage a;
        CourseSettings settings(a.data.folder(), u"Klasse 1/"_s);
        // Another account shown before, with every option on.
        a.setze({{K::KontoVorlage, Satzwert::fromInteger(1)},
                 {K::KontoDurchgang, Satzwert::fromInteger(1)},
                 {K::KontoBalken, Satzwert::fromInteger(1)}},
                u"Ben._"_s);
        // Ben is shown first with every option on. Any value carried over from him, instead of
        // read from Anna, would show as a 1.
        settings.laden(u"Ben._"_s);
        f.vorbereiten(a);
        // The snapshot is taken after the preparation, so only the loading is checked for writes.
        const test::FolderSnapshot vorher = a.alles();
        const Kursanzeige &z = settings.laden(u"Anna._"_s);
        EXPECT_EQ(z.werte.optionen, f.optionen);
        EXPECT_EQ(z.werte.regler, f.regler);
        // The test expects 12 levels in every case, even for a missing lesson file or an
        // out-of-range level.
        EXPECT_EQ(z.stufenAnzahl, 12);
        EXPECT_EQ(z.lektionTitel, f.lektionTitel);
        EXPECT_TRUE(z.stufeTitel.contains(f.stufeTitelEnthaelt)) << z.stufeTitel.toStdString();
        EXPECT_EQ(a.alles(), vorher);
    }
}

TEST_F(CourseSettingsTest, eachChangeStoresTheSevenRecordsInTheirKindsAndLoadsAgain)
{
    // The account is loaded first, because changes are stored only while an account is shown, as
    // the test further down proves.
    kurs.laden(u"Anna._"_s);
    // One slider change stores all seven records: the options as Integer 0 and the untouched
    // sliders at their shown values as Long.
    ASSERT_TRUE(kurs.reglerGeaendert(Regler::Speed, 15).ok());
    EXPECT_EQ(gespeichert(), erwartet({0, 0, 0}, {1, 1, 3, 15}));
    EXPECT_EQ(kurs.anzeige().werte.wert(Regler::Speed), 15);

    ASSERT_TRUE(kurs.optionGewaehlt(Option::Balken, 1).ok());
    EXPECT_EQ(gespeichert(), erwartet({0, 0, 1}, {1, 1, 3, 15}));
    ASSERT_TRUE(kurs.optionGewaehlt(Option::Vorlage, 1).ok());
    ASSERT_TRUE(kurs.optionGewaehlt(Option::Durchgang, 1).ok());
    EXPECT_EQ(gespeichert(), erwartet({1, 1, 1}, {1, 1, 3, 15}));

    ASSERT_TRUE(kurs.reglerGeaendert(Regler::Lektion, 5).ok());
    // The titles follow the lesson at once, without loading again.
    EXPECT_EQ(kurs.anzeige().lektionTitel, u"Fließtext: Wörter mit den ersten Tasten"_s);
    ASSERT_TRUE(kurs.reglerGeaendert(Regler::Stufe, 4).ok());
    ASSERT_TRUE(kurs.reglerGeaendert(Regler::Wdh, 2).ok());
    EXPECT_EQ(gespeichert(), erwartet({1, 1, 1}, {5, 4, 2, 15}));
    // Ben's Wdh is still an Integer 3, while Anna's is now a Long 2, so the writes reach only the
    // shown account.
    EXPECT_EQ(shown(satz(K::KontoWdh, u"Ben._"_s)), shown(Satzwert::fromInteger(3)))
        << "the other account is untouched";
}

TEST_F(CourseSettingsTest, aValueNoSliderCanShowIsKeptUntilItsOwnSliderMoves)
{
    // Lesson 6 has 8 levels in this data folder.
    QByteArray sechs = "8\r\nEinzeiler\r\nSechs\r\n";
    // Eight levels, each four lines ending in CRLF. The second line of each level is its title,
    // which is checked below as Titel 8.
    for (int k = 1; k <= 8; ++k)
        sechs +=
            QStringLiteral("Unterstufe%1\r\nTitel %1\r\nText %1\r\nHinweis\r\n").arg(k).toLatin1();
    putFile(data.path(u"Data/Tastatur/Lektion6.txt"_s), sechs);
    // These stored values are beyond what the sliders can show: lesson 31, level 14 and 7
    // repetitions.
    setze({{K::KontoLektion, Satzwert::fromLong(31)},
           {K::KontoStufe, Satzwert::fromLong(14)},
           {K::KontoWdh, Satzwert::fromInteger(7)},
           {K::KontoSpeed, Satzwert::fromLong(45)}});
    kurs.laden(u"Anna._"_s);

    // An option change rewrites all seven records, yet keeps 31, 14 and 7 as stored instead of
    // what a slider could show.
    ASSERT_TRUE(kurs.optionGewaehlt(Option::Balken, 1).ok());
    EXPECT_EQ(gespeichert(), erwartet({0, 0, 1}, {31, 14, 7, 45}));
    ASSERT_TRUE(kurs.reglerGeaendert(Regler::Speed, 30).ok());
    EXPECT_EQ(gespeichert(), erwartet({0, 0, 1}, {31, 14, 7, 30}));

    // The course would play level 14 of an 8-level lesson as the next lesson.
    ASSERT_TRUE(kurs.reglerGeaendert(Regler::Lektion, 6).ok());
    // Traced: level 14 exceeds lesson 6's count of 8, so it is cut to 8. Wdh 7 stays, because its
    // own slider did not move.
    EXPECT_EQ(gespeichert(), erwartet({0, 0, 1}, {6, 8, 7, 30}));
    EXPECT_EQ(kurs.anzeige().stufenAnzahl, 8);
    EXPECT_EQ(kurs.anzeige().stufeTitel, u"Titel 8"_s);
    // Lesson 7 keeps level 8, so the level is cut only when it exceeds the new lesson's count.
    ASSERT_TRUE(kurs.reglerGeaendert(Regler::Lektion, 7).ok());
    EXPECT_EQ(gespeichert(), erwartet({0, 0, 1}, {7, 8, 7, 30}))
        << "a level within the count stays";
}

TEST_F(CourseSettingsTest, aSaveThatCantBeStoredWritesNothingAndCreatesNothing)
{
    struct Fall {
        const char *was;
        std::function<void(Ablage &)> vorbereiten;
        WriteError fehler;
        QString meldungEnthaelt;
    };
    // Each case spoils the account after it was shown. Only the CannotWrite cases also fill
    // keinKonto, as the end of the loop checks.
    const Fall faelle[] = {
        {"deleted on another computer",
         [](Ablage &a) { ASSERT_TRUE(QFile::remove(a.konto(u"Anna._"_s))); },
         WriteError::FileMissing, u"Anna"_s},
        {"deleted, with a case twin beside it",
         [](Ablage &a) { ASSERT_TRUE(QFile::rename(a.konto(u"Anna._"_s), a.konto(u"anna._"_s))); },
         WriteError::FileMissing, u"Anna"_s},
        {"the share away", [](Ablage &) { injectFileFault(EIO); }, WriteError::Unreachable,
         u"nicht erreichbar"_s},
        // The check of the account's creation, at every write: a file may
        // be swapped for one that is no account after it was shown.
        {"emptied", [](Ablage &a) { putFile(a.konto(u"Anna._"_s), {}); }, WriteError::CannotWrite,
         u"ist kein Konto"_s},
        {"one byte longer",
         [](Ablage &a) {
             // A file one byte longer than the account is refused too, so more than an empty file
             // counts as no account.
             putFile(a.konto(u"Anna._"_s), test::fileBytes(a.konto(u"Anna._"_s)) + "x");
         },
         WriteError::CannotWrite, u"ist kein Konto"_s},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        Ablage a;
        CourseSettings settings(a.data.folder(), u"Klasse 1/"_s);
        settings.laden(u"Anna._"_s);
        f.vorbereiten(a);
        const test::FolderSnapshot vorher = a.alles();
        // Lesson 9 would be written; the panel showed the default 1 before.
        const WriteResult ergebnis = settings.reglerGeaendert(Regler::Lektion, 9);
        // The fault is cleared right after the write and before the snapshot, so it reaches only
        // the write, not the reading of the folder or the next case.
        clearFileFault();
        EXPECT_EQ(ergebnis.error(), f.fehler);
        EXPECT_TRUE(ergebnis.message().contains(f.meldungEnthaelt))
            << ergebnis.message().toStdString();
        EXPECT_EQ(a.alles(), vorher);
        EXPECT_EQ(settings.anzeige().werte.wert(Regler::Lektion), 1)
            << "the panel keeps what was stored";
        // keinKonto gets text only for CannotWrite. A missing file or an unreachable share leaves
        // it empty.
        EXPECT_EQ(settings.keinKonto().isEmpty(), f.fehler != WriteError::CannotWrite);
    }
}

TEST_F(CourseSettingsTest, loadingAFileThatIsNoAccountSaysWhyAndAnAccountSaysNothing)
{
    EXPECT_TRUE(kurs.laden(u"Anna._"_s).werte.wert(Regler::Wdh) == 3);
    EXPECT_TRUE(kurs.keinKonto().isEmpty());
    // An empty Dora._ is a file but no account. Loading says so through keinKonto, whose text
    // carries the file's path.
    putFile(konto(u"Dora._"_s), {});
    kurs.laden(u"Dora._"_s);
    EXPECT_EQ(kurs.keinKonto(), keinKontoText(konto(u"Dora._"_s)));
    ASSERT_TRUE(QFile::remove(konto(u"Dora._"_s)));
    // With Dora's file gone, loading says nothing; a write reports it instead, as FileMissing in
    // the test above.
    kurs.laden(u"Dora._"_s);
    EXPECT_TRUE(kurs.keinKonto().isEmpty()) << "a file that is gone is told by the write";
}

TEST_F(CourseSettingsTest, nothingIsStoredWhileNoAccountIsShown)
{
    // laden() was never called, so no account is shown. Both changes still report ok, and the
    // folder stays unchanged.
    const test::FolderSnapshot vorher = alles();
    EXPECT_TRUE(kurs.reglerGeaendert(Regler::Lektion, 4).ok());
    EXPECT_TRUE(kurs.optionGewaehlt(Option::Balken, 1).ok());
    EXPECT_EQ(alles(), vorher);
}

TEST(Sekunden, theTimePerLetterIsShownInGermanWithoutTrailingZeros)
{
    // Tenths of a second as German text. Traced: 15 becomes 1,5 with a decimal comma, 10 becomes 1
    // with no ,0, and 12345 becomes 1234,5 with no thousands separator.
    const std::pair<int, QString> faelle[] = {{1, u"0,1"_s}, {10, u"1"_s},   {15, u"1,5"_s},
                                              {30, u"3"_s},  {45, u"4,5"_s}, {12345, u"1234,5"_s}};
    for (const auto &[zehntel, text] : faelle)
        EXPECT_EQ(sekundenText(zehntel), text) << zehntel;
}

} // namespace
} // namespace tpx
