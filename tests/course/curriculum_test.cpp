/*
 * Checks the installed course data against the plan of new characters and the keyboard's guidance
 * table. SetUpTestSuite reads the plan and every level of every lesson once into static maps
 * shared by all tests: plan_ holds each lesson's new characters, erlaubt_ the characters taught up
 * to and including each lesson, and stufen_ each level's read result, failures included. The tests
 * then check the lesson files' count, bytes and line ends, the lesson kinds, the level texts'
 * lengths and characters, and that each lesson types what it brings in. The Texte test checks the
 * installed RTF texts against their UTF-8 sources.
 */
#include "keyboard/guidancetable.h"
#include "records/lektionsplan.h"
#include "course/newcharacters.h"
#include "platform/rtf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace tpx {
namespace {

// The course as it is installed: the generated lesson files under data/ and
// the plan of new characters that also draws the lesson pictures.
// The test data folder need not exist, so its parent is found by name.
const QString repo = QDir::cleanPath(QStringLiteral(TIPPOMATIX_TEST_DATA_DIR "/../..")) + u'/';
// The installed data folder that lesson files are read from.
const QString ablage = repo + QStringLiteral("data/");

constexpr int Stufen = 12;
// Every one-line level text is exactly this many characters long.
constexpr int EinzeilerLaenge = 55;

// Lesson number -> the characters it brings in.
std::map<int, QString> neueZeichen()
{
    const NewCharacters plan = readNewCharacters(repo + QStringLiteral("curriculum/new-characters.txt"));
    EXPECT_TRUE(plan.ok()) << plan.message().toStdString();
    // When the plan cannot be read, the failure is reported and an empty map is returned.
    return plan.ok() ? std::map<int, QString>(plan->toStdMap()) : std::map<int, QString>();
}

class Curriculum : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        plan_ = neueZeichen();
        // gelehrt grows lesson by lesson, so erlaubt_ for lesson n holds the characters of lessons
        // 1 to n; lesson 2 allows lesson 1's characters and its own.
        QSet<QChar> gelehrt;
        for (int n = 1; n <= KursLektionen; ++n) {
            for (QChar c : plan_[n])
                gelehrt.insert(c);
            erlaubt_[n] = gelehrt;
            for (int k = 1; k <= Stufen; ++k)
                stufen_[n].insert_or_assign(k, lektionsstufeLesen(ablage, n, k));
        }
    }

    static inline std::map<int, QString> plan_;
    static inline std::map<int, QSet<QChar>> erlaubt_;
    static inline std::map<int, std::map<int, LektionsplanErgebnis>> stufen_;
};

TEST_F(Curriculum, planNamesThirtyLessonsOfCharactersTheKeyboardGuides)
{
    ASSERT_EQ(plan_.size(), std::size_t(KursLektionen));
    QSet<QChar> gesehen;
    for (const auto &[n, zeichen] : plan_) {
        for (QChar c : zeichen) {
            EXPECT_TRUE(guidanceKnows(c)) << "lesson " << n << ": " << QString(c).toStdString();
            // Each character may be brought in by one lesson only.
            EXPECT_FALSE(gesehen.contains(c)) << "brought in twice: " << QString(c).toStdString();
            gesehen.insert(c);
        }
    }
    // The space is taught in lesson 1.
    EXPECT_TRUE(plan_[1].contains(u' '));
}

TEST_F(Curriculum, everyLessonHasTwelveReadableLevelsAndAShortTitle)
{
    for (int n = 1; n <= KursLektionen; ++n) {
        for (int k = 1; k <= Stufen; ++k) {
            const auto &r = stufen_[n].at(k);
            ASSERT_TRUE(r) << r.message().toStdString();
            EXPECT_EQ(r->StufenAnzahl, Stufen) << "lesson " << n;
            EXPECT_LE(r->LektionTitel.size(), 50) << "lesson " << n;
            EXPECT_FALSE(r->LektionTitel.isEmpty());
            // Every level of a lesson has the kind of its level 1.
            EXPECT_EQ(r->LektionArt, stufen_[n].at(1)->LektionArt);
        }
        // A thirteenth level would be beyond the level count.
        EXPECT_FALSE(lektionsstufeLesen(ablage, n, Stufen + 1));
    }
    // There is no lesson after the last one.
    EXPECT_FALSE(lektionsstufeLesen(ablage, KursLektionen + 1, 1));
}

TEST_F(Curriculum, filesAreCodePage1252WithCrLfLines)
{
    for (int n = 1; n <= KursLektionen; ++n) {
        QFile f(lektionsplanPfad(ablage, n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n")) << n;
        // Equal counts of CR LF, LF and CR mean every line break is CR LF, with no lone CR or LF.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << n;
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\r')) << n;
        // Three header lines plus four lines per level: 3 + 4 × 12 = 51.
        EXPECT_EQ(bytes.count('\n'), 3 + 4 * Stufen) << n;
        // UTF-8 would show as a lead byte 0xC3 before the umlauts.
        EXPECT_FALSE(bytes.contains("\xC3\xA4")) << n;
    }
}

TEST_F(Curriculum, kindsAreEinzeilerOrFliesstextWithFlowingTextsInEveryFiveLessons)
{
    // The 30 lessons form six blocks of five, each with at least one flowing-text lesson.
    for (int block = 0; block < KursLektionen / 5; ++block) {
        bool fliesstext = false;
        for (int n = block * 5 + 1; n <= block * 5 + 5; ++n) {
            const QString art = stufen_[n].at(1)->LektionArt;
            EXPECT_TRUE(art == u"Einzeiler" || art == u"Fließtext") << art.toStdString();
            fliesstext = fliesstext || !stufen_[n].at(1)->istEinzeiler();
        }
        EXPECT_TRUE(fliesstext) << "lessons " << block * 5 + 1 << " to " << block * 5 + 5;
    }
    // Lessons 28 to 30 are all flowing text.
    for (int n = 28; n <= KursLektionen; ++n)
        EXPECT_FALSE(stufen_[n].at(1)->istEinzeiler()) << n;
    // Keys are learnt in one-line lessons: a lesson that brings in keys is one.
    for (int n = 1; n <= KursLektionen; ++n)
        EXPECT_EQ(stufen_[n].at(1)->istEinzeiler(), !plan_[n].isEmpty()) << n;
}

TEST_F(Curriculum, levelTextsKeepTheRulesOfTheLevelWindowsAndGames)
{
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    for (int n = 1; n <= KursLektionen; ++n) {
        for (int k = 1; k <= Stufen; ++k) {
            const Lektionsstufe &s = stufen_[n].at(k).value();
            const QString text = s.StufeText;
            SCOPED_TRACE(
                QStringLiteral("lesson %1 level %2: %3").arg(n).arg(k).arg(text).toStdString());
            // One-line texts are exactly 55 characters; flowing texts are 80 to 400.
            if (s.istEinzeiler())
                EXPECT_EQ(text.size(), EinzeilerLaenge);
            else
                EXPECT_TRUE(text.size() >= 80 && text.size() <= 400) << text.size();
            EXPECT_FALSE(text.startsWith(u' ') || text.endsWith(u' '));
            EXPECT_FALSE(text.contains(QStringLiteral("  ")));
            QSet<QChar> buchstaben;
            for (QChar c : text) {
                EXPECT_TRUE(erlaubt_[n].contains(c))
                    << "not taught yet: " << QString(c).toStdString();
                EXPECT_TRUE(guidanceKnows(c)) << "no finger for: " << QString(c).toStdString();
                if (c.isLetter())
                    buchstaben.insert(c);
            }
            // At least two different letters per text.
            EXPECT_GE(buchstaben.size(), 2);
            EXPECT_FALSE(s.StufeTitel.isEmpty());
            EXPECT_LE(s.StufeTitel.size(), 50);
            EXPECT_FALSE(s.StufeHinweis.isEmpty());
            EXPECT_LE(s.StufeHinweis.size(), 100);
        }
    }
}

TEST_F(Curriculum, eachLessonPractisesTheCharactersItBringsIn)
{
    for (int n = 1; n <= KursLektionen; ++n) {
        QString alle;
        // All twelve level texts of a lesson are joined, so a new character counts if any level
        // types it.
        for (int k = 1; k <= Stufen; ++k)
            alle += stufen_[n].at(k)->StufeText;
        for (QChar c : plan_[n])
            EXPECT_TRUE(alle.contains(c))
                << "lesson " << n << " never types " << QString(c).toStdString();
    }
}

TEST(Texte, installedTextsAreOurRtfOfTheirSourcesWithGuidedCharactersOnly)
{
    const QDir texte(ablage + QStringLiteral("Data/Texte"));
    const QStringList namen = texte.entryList({QStringLiteral("*.txt")}, QDir::Files);
    ASSERT_GE(namen.size(), 6);
    EXPECT_TRUE(namen.contains(QStringLiteral("Text_001.txt")));
    for (const QString &name : namen) {
        SCOPED_TRACE(name.toStdString());
        QFile f(texte.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray dokument = f.readAll();
        EXPECT_TRUE(dokument.startsWith("{\\rtf1"));
        EXPECT_TRUE(dokument.contains("Courier New"));
        const QString text = rtf::readPlainText(dokument);

        // The committed document must say what its source says.
        QFile q(repo + QStringLiteral("curriculum/texts/") + name);
        ASSERT_TRUE(q.open(QIODevice::ReadOnly));
        // The source is UTF-8; its trailing newlines are dropped and its LF turned into CR LF
        // before comparing, since the RTF's plain text has CR LF breaks.
        QString quelle = QString::fromUtf8(q.readAll());
        while (quelle.endsWith(u'\n'))
            quelle.chop(1);
        EXPECT_EQ(text, quelle.replace(u'\n', QStringLiteral("\r\n")));

        EXPECT_TRUE(text.size() >= 300 && text.size() <= 1500) << text.size();
        EXPECT_FALSE(text.contains(QStringLiteral("  ")));
        EXPECT_FALSE(text.contains(QStringLiteral("\r\n\r\n")));
        EXPECT_FALSE(text.endsWith(u'\n') || text.startsWith(u' '));
        // Every CR must be followed by LF and every LF preceded by CR; any other character needs a
        // finger in the guidance table.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'\r')
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == u'\n');
            else if (c == u'\n')
                EXPECT_TRUE(i > 0 && text[i - 1] == u'\r');
            else
                EXPECT_TRUE(guidanceKnows(c)) << "no finger for: " << QString(c).toStdString();
        }
    }
}

} // namespace
} // namespace tpx
