/*
 * Exercises how lesson files are parsed and found. Parsing is checked on raw bytes through
 * lektionsauswerten-style calls to lektionsplanAuswerten. Each file holds three head lines: the
 * level count, the kind and the title. After them come four-line level blocks: an exact
 * "UnterstufeN" marker line, then the level's title, text and hint. The LektionsplanDatei fixture
 * lays such files under Data/Tastatur in a temporary folder. It then checks how lektionsstufeLesen
 * resolves names regardless of case, reports missing files without creating them, and keeps the
 * number of file system calls low by caching found names and, with a Lektionsvorrat, file
 * contents.
 */
#include "records/lektionsplan.h"

#include "records/fileseams.h"
#include "records/safefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace tpx {
namespace {

// A lesson file from lines joined with CR LF (and one closing CR LF).
QByteArray datei(std::initializer_list<const char *> zeilen, const char *ende = "\r\n")
{
    // Every line, including the last, gets the terminator, so an unterminated last line must be
    // built by appending bytes after the call.
    QByteArray out;
    for (const char *z : zeilen) {
        out += z;
        out += ende;
    }
    return out;
}

// The result holds a count of "2", the given kind, the title "Lektion", then two blocks in level
// order, each made of marker, title ("T1"/"T2"), text and hint ("H1"/"H2").
QByteArray zweiStufen(const char *art)
{
    return datei({"2", art, "Lektion", "Unterstufe1", "T1", "text eins", "H1", "Unterstufe2", "T2",
                  "text zwei", "H2"});
}

// One parse case: input bytes, the requested level, whether a result is expected, and what to
// compare against.
struct LeseFall {
    const char *name;
    QByteArray inhalt;
    int stufe;
    bool gelesen;
    const char *erwartet; // the level text when read, else a part of the message
};

TEST(Lektionsplan, readsLevelsByTheirExactMarkerLine)
{
    // The head claims 12 levels, yet only four blocks follow, ordered 10, 12, 1, 2. A prefix match
    // for "Unterstufe1" would therefore hit the "Unterstufe10" line first, and only an exact line
    // match yields "eins".
    const QByteArray zwoelf = datei({"12", "Einzeiler", "Titel", "Unterstufe10", "T10", "zehn", "H",
                                     "Unterstufe12", "T12", "zwoelf", "H", "Unterstufe1", "T1",
                                     "eins", "H", "Unterstufe2", "T2", "zwei", "H"});
    const LeseFall faelle[] = {
        {"level one", zweiStufen("Einzeiler"), 1, true, "text eins"},
        {"level two", zweiStufen("Einzeiler"), 2, true, "text zwei"},
        {"level 12 is not found at Unterstufe1", zwoelf, 12, true, "zwoelf"},
        {"level 1 is not found at Unterstufe10", zwoelf, 1, true, "eins"},
        {"blocks out of order", zwoelf, 2, true, "zwei"},
        {"only Unterstufe10 does not give level 1",
         datei({"1", "Einzeiler", "T", "Unterstufe10", "a", "b", "c"}), 1, false,
         "fehlt die Stufe 1"},
        {"LF-only lines", zweiStufen("Einzeiler").replace("\r\n", "\n"), 2, true, "text zwei"},
        {"lone CR lines", zweiStufen("Einzeiler").replace("\r\n", "\r"), 2, true, "text zwei"},
        {"last line without line end", datei({"1", "x", "T", "Unterstufe1", "a", "b"}) + "c", 1,
         true, "b"},
        {"blanks are kept", datei({"1", "x", "T", "Unterstufe1", "a", " zwei  blanks ", "h"}), 1,
         true, " zwei  blanks "},
        {"a line longer than 55 characters is kept whole",
         datei({"1", "x", "T", "Unterstufe1", "a",
                "abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij", "h"}),
         1, true, "abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij"},
        {"marker on the last line is not found", datei({"1", "x", "T", "Unterstufe1"}), 1, false,
         "fehlt die Stufe 1"},
        {"marker on the last line without line end", QByteArray("1\r\nx\r\nT\r\nUnterstufe1"), 1,
         false, "fehlt die Stufe 1"},
        {"missing block", zweiStufen("Einzeiler"), 3, false, "fehlt die Stufe 3"},
        {"marker case counts", datei({"1", "x", "T", "unterstufe1", "a", "b", "c"}), 1, false,
         "fehlt die Stufe 1"},
        {"marker followed by two lines only", datei({"1", "x", "T", "Unterstufe1", "a", "b"}), 1,
         false, "die Stufe 1 unvollständig"},
        {"file of two lines", datei({"1", "Einzeiler"}), 1, false, "unvollständig"},
        {"file of the three head lines only", datei({"1", "Einzeiler", "T"}), 1, false,
         "fehlt die Stufe 1"},
        {"empty file", QByteArray(), 1, false, "leer"},
        {"first line not a number", datei({"zwölf", "x", "T", "Unterstufe1", "a", "b", "c"}), 1,
         false, "keine Stufenzahl"},
    };
    // SCOPED_TRACE puts the case name on any failure inside this iteration; a failed ASSERT_EQ
    // ends the whole test, skipping later cases.
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        const auto r = lektionsplanAuswerten(f.inhalt, f.stufe, QStringLiteral("Lektion1.txt"));
        ASSERT_EQ(bool(r), f.gelesen) << r.message().toStdString();
        if (f.gelesen) {
            EXPECT_EQ(r->StufeText, QString::fromUtf8(f.erwartet));
            // A successful read carries no message at all, not even a warning.
            EXPECT_TRUE(r.message().isEmpty());
        } else {
            EXPECT_TRUE(r.message().contains(QString::fromUtf8(f.erwartet))) << r.message().toStdString();
            // Every failure text must name the file passed in, here "Lektion1.txt", besides the
            // case's fragment.
            EXPECT_TRUE(r.message().contains(QStringLiteral("Lektion1.txt")));
        }
    }
}

// The kind comparison is exact: case, surrounding blanks and an empty line all make a lesson not
// one-line. The kind text itself is still returned as read.
TEST(Lektionsplan, onlyTheExactKindEinzeilerMakesAOneLineLesson)
{
    const struct {
        const char *art;
        bool einzeiler;
    } faelle[] = {
        {"Einzeiler", true}, {"einzeiler", false}, {"Einzeiler ", false}, {" Einzeiler", false},
        {"", false},         {"EINZEILER", false}, {"Fließtext", false},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.art);
        // The kind line goes through code page 1252 like the rest of the file.
        QByteArray inhalt = zweiStufen("KIND");
        inhalt.replace("KIND", QByteArray(f.art) == "Fließtext" ? QByteArray("Flie\xDFtext")
                                                                : QByteArray(f.art));
        // Level 2 is read so that both blocks are walked; the kind line must survive regardless of
        // which level is requested.
        const auto r = lektionsplanAuswerten(inhalt, 2, QStringLiteral("Lektion1.txt"));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->LektionArt, QString::fromUtf8(f.art));
        EXPECT_EQ(r->istEinzeiler(), f.einzeiler);
    }
}

TEST(Lektionsplan, readsHeadAndBlockInCodePage1252)
{
    const QByteArray inhalt =
        QByteArray("12\r\nFlie\xDFtext\r\nGro\xDF und klein\r\n"
                   "Unterstufe1\r\n\xC4pfel \x80\r\n\xE4\xF6\xFC\xDF \xC4\xD6\xDC"
                   "\r\nSchau nicht auf die Tasten!\r\n");
    const auto r = lektionsplanAuswerten(inhalt, 1, QStringLiteral("Lektion3.txt"));
    ASSERT_TRUE(r) << r.message().toStdString();
    // The level count is taken from the first line as a number, independent of how many blocks the
    // file really has.
    EXPECT_EQ(r->StufenAnzahl, 12);
    EXPECT_EQ(r->LektionArt, QStringLiteral("Fließtext"));
    EXPECT_EQ(r->LektionTitel, QStringLiteral("Groß und klein"));
    EXPECT_EQ(r->StufeTitel, QStringLiteral("Äpfel €"));
    EXPECT_EQ(r->StufeText, QStringLiteral("äöüß ÄÖÜ"));
    EXPECT_EQ(r->StufeHinweis, QStringLiteral("Schau nicht auf die Tasten!"));
}

class LektionsplanDatei : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The stored base ends with '/', so every path below is built by plain concatenation.
        ablage_ = dir_.path() + u'/';
    }

    void schreiben(const QString &relativ, const QByteArray &inhalt)
    {
        const QString pfad = ablage_ + relativ;
        // mkpath creates Data/Tastatur (or whatever folders the relative path names) before the
        // file is opened.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(pfad).path()));
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(inhalt), inhalt.size());
    }

    // QTemporaryDir removes the folder and everything laid in it when the fixture is destroyed.
    QTemporaryDir dir_;
    QString ablage_;
};

TEST_F(LektionsplanDatei, lessonSevenReadsLektion7WithoutLeadingZero)
{
    // Lesson numbers are written as plain decimal, so 7 gives "Lektion7", not "Lektion07".
    EXPECT_EQ(lektionsplanName(7), QStringLiteral("Lektion7.txt"));
    EXPECT_EQ(lektionsbildName(7), QStringLiteral("Lektion7.bmp"));
    schreiben(QStringLiteral("Data/Tastatur/Lektion7.txt"), zweiStufen("Einzeiler"));
    EXPECT_EQ(lektionsplanPfad(ablage_, 7), ablage_ + QStringLiteral("Data/Tastatur/Lektion7.txt"));
    const auto r = lektionsstufeLesen(ablage_, 7, 2);
    ASSERT_TRUE(r) << r.message().toStdString();
    EXPECT_EQ(r->StufeTitel, QStringLiteral("T2"));
}

TEST_F(LektionsplanDatei, namesAreFoundWithoutRegardToCase)
{
    // Folder, base name and extension all differ in case from "Data/Tastatur/LektionN.txt". The
    // read and the picture path must still resolve to these entries.
    schreiben(QStringLiteral("data/TASTATUR/lektion4.TXT"), zweiStufen("Einzeiler"));
    schreiben(QStringLiteral("data/TASTATUR/LEKTION4.bmp"), "BM");
    const auto r = lektionsstufeLesen(ablage_, 4, 1);
    ASSERT_TRUE(r) << r.message().toStdString();
    EXPECT_EQ(r->StufeText, QStringLiteral("text eins"));
    EXPECT_TRUE(QFileInfo::exists(lektionsbildPfad(ablage_, 4)));
}

TEST_F(LektionsplanDatei, missingLessonIsReportedAndNeverCreated)
{
    schreiben(QStringLiteral("Data/Tastatur/Lektion30.txt"), zweiStufen("Einzeiler"));
    // Lesson 30 exists but 31 is asked for; the message names only the missing file, without the
    // path.
    const auto r = lektionsstufeLesen(ablage_, 31, 1);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message(),
              QStringLiteral("Die Lektionsdatei \"Lektion31.txt\" wurde nicht gefunden."));
    EXPECT_FALSE(QFileInfo::exists(ablage_ + QStringLiteral("Data/Tastatur/Lektion31.txt")));
    // The folder still holds just Lektion30.txt, so the failed read left no empty Lektion31.txt
    // behind.
    EXPECT_EQ(QDir(ablage_ + QStringLiteral("Data/Tastatur")).entryList(QDir::Files).size(), 1);

    // Nor is anything created when the folders themselves are missing.
    QTemporaryDir leer;
    // Here neither Data nor Tastatur exists; the read must fail without making any folder.
    EXPECT_FALSE(lektionsstufeLesen(leer.path() + u'/', 1, 1));
    EXPECT_TRUE(QDir(leer.path()).isEmpty());
}

// The lessons are the installation's data: their names are found once per
// run, so a later read lists no folder, and a file renamed meanwhile (or a
// missing one that came) is found afresh when its open fails. A window's
// store of lesson files reads each file once.
TEST_F(LektionsplanDatei, namesAreFoundOnceAndAfreshWhenTheFileIsNotThereAnyMore)
{
    schreiben(QStringLiteral("Data/Tastatur/Lektion5.txt"), zweiStufen("Einzeiler"));
    // Together with Lektion5.txt these make 31 entries, the listing cost the limits below compare
    // against.
    for (int n = 1; n <= 30; ++n)
        schreiben(QStringLiteral("Data/Tastatur/Lektion%1.bmp").arg(n), "BM");
    // Counts the file system calls made by one read, as the change in the running counter from
    // fileseams.
    const auto callsOf = [](const std::function<void()> &read) {
        const int start = fileSystemCalls();
        read();
        return fileSystemCalls() - start;
    };
    const int first = callsOf([&] { ASSERT_TRUE(lektionsstufeLesen(ablage_, 5, 1)); });
    // A second read of the same lesson, for another level, must reuse the names found by the
    // first.
    const int again = callsOf([&] { ASSERT_TRUE(lektionsstufeLesen(ablage_, 5, 2)); });
    // The walk to the file and its read, with none of the 31 entries of
    // Data/Tastatur looked at.
    EXPECT_LE(again, 12);
    // The first read finds the three names each by itself (a look at the
    // name and the step into it): it costs less than one look at each of
    // the 31 entries a listing would take.
    EXPECT_LT(first - again, 31);

    // After a rename that only changes case, the remembered name no longer opens, so the read must
    // find the name afresh.
    ASSERT_TRUE(QFile::rename(ablage_ + QStringLiteral("Data/Tastatur/Lektion5.txt"),
                              ablage_ + QStringLiteral("Data/Tastatur/LEKTION5.TXT")));
    const auto umbenannt = lektionsstufeLesen(ablage_, 5, 2);
    ASSERT_TRUE(umbenannt) << umbenannt.message().toStdString();
    EXPECT_EQ(umbenannt->StufeText, QStringLiteral("text zwei"));

    // Lesson 6 is first missing; once its file appears, the next read must find it rather than
    // repeat the earlier failure.
    EXPECT_FALSE(lektionsstufeLesen(ablage_, 6, 1));
    schreiben(QStringLiteral("Data/Tastatur/lektion6.txt"), zweiStufen("Einzeiler"));
    EXPECT_TRUE(lektionsstufeLesen(ablage_, 6, 1));

    // With a Lektionsvorrat, the first read stores the file's contents. The next read of any level
    // of that lesson then costs no file system call at all.
    Lektionsvorrat vorrat;
    ASSERT_TRUE(lektionsstufeLesen(ablage_, 5, 1, &vorrat));
    EXPECT_EQ(callsOf([&] {
                  const auto r = lektionsstufeLesen(ablage_, 5, 2, &vorrat);
                  ASSERT_TRUE(r);
                  EXPECT_EQ(r->StufeText, QStringLiteral("text zwei"));
              }),
              0);
}

TEST_F(LektionsplanDatei, folderInPlaceOfTheFileIsAnError)
{
    // A folder stands under the lesson's name. Opening it as a file must give a failure with a
    // message, not an empty lesson.
    ASSERT_TRUE(QDir().mkpath(ablage_ + QStringLiteral("Data/Tastatur/Lektion2.txt")));
    const auto r = lektionsstufeLesen(ablage_, 2, 1);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.message().isEmpty());
}

} // namespace
} // namespace tpx
