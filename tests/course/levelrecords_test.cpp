/*
 * Tests how lesson, level and accuracy records are read from a child's account file, changed and
 * written back, using the real lesson data. The tests drive the course functions directly:
 * kursstandLesen reads and mends the place, GenauigkeitAktualisieren updates the accuracy on each
 * key, StufeWeiterschalten writes the next place, and stufenEinrichtung turns a Kursstand into a
 * level set-up. LevelAccountTest then runs complete passes through OneLineLevel and
 * FlowingTextLevel models, each on its own FileAccount, to check the same records when several
 * models share one account file. The account file and the lesson folder are the state shared by
 * all steps.
 */
#include "course/flowingtextlevel.h"
#include "course/levelaccount.h"
#include "course/levelrecords.h"
#include "course/onelinelevel.h"
#include "keyboard/keycodes.h"
#include "platform/clock.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/satzwert.h"
#include "support/accounttesting.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace tpx {
namespace {

using K = Kontosatz;
using testing::shown;

// Returns an empty array when the file cannot be opened, so a missing account file compares equal
// only to another missing or empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lena's account on the real lessons, read as the course reads it.
class LevelRecordsTest : public testing::AccountTest {
  protected:
    // Reads the place from the account file each time it is called, so a test sees every record it
    // has just written with setze.
    Kursstand stand() const { return kursstandLesen(konto(), data.root()); }
};

// One row of the accuracy table: the record stored before the key, the lesson, cell and error
// count passed in, and the expected value and its text with a decimal comma.
struct AccuracyCase {
    const char *name;
    int lesson;
    Satzwert stored;
    int cell;
    int errors;
    double expected;
    const char *display;
};

TEST_F(LevelRecordsTest, accuracyIsComputedFromRecord36AndStoredUnroundedAsDouble)
{
    // The expected values fit (stored × lesson + new) / (lesson + 1), where new is (cell − errors)
    // / cell × 100. Row 1 is (100 + 75) / 2 = 87.5, and row 2 is (90 × 2 + 100) / 3. A stored 0,
    // an empty record and an empty text give 100, not (0 × 3 + 100) / 4 = 25. Any result at or
    // below zero becomes 0.01. For example, (50 − 50) / 2 = 0 and (0.01 − 150) / 2 is below zero.
    const AccuracyCase cases[] = {
        {"error at cell 4 in lesson 1", 1, Satzwert::fromDouble(100), 4, 1, 87.5, "87,50 %"},
        {"correct key in lesson 2 from 90", 2, Satzwert::fromDouble(90), 10, 0,
         (90.0 * 2 + 100.0) / 3, "93,33 %"},
        {"new account holds Integer 0", 3, Satzwert::fromInteger(0), 1, 0, 100, "100,00 %"},
        {"empty record", 3, Satzwert(), 1, 0, 100, "100,00 %"},
        {"empty text", 3, Satzwert::fromText(""), 1, 0, 100, "100,00 %"},
        {"below zero stays at the floor", 1, Satzwert::fromDouble(0.01), 2, 5, 0.01, "0,01 %"},
        {"exactly zero is stored as the floor", 1, Satzwert::fromDouble(50), 2, 3, 0.01, "0,01 %"},
    };
    // The same account is reused for every row. setze overwrites record 36 first, so no row
    // depends on the row before it.
    for (const AccuracyCase &c : cases) {
        SCOPED_TRACE(c.name);
        setze(K::KontoGenau, c.stored);
        const Genauigkeit g = GenauigkeitAktualisieren(konto(), c.lesson, c.cell, c.errors);
        ASSERT_TRUE(g.gespeichert.ok()) << g.gespeichert.message().toStdString();
        EXPECT_DOUBLE_EQ(g.wert, c.expected);
        EXPECT_EQ(g.anzeige, QString::fromUtf8(c.display));
        const Satzwert gelesen = konto().lies(K::KontoGenau);
        // The stored record must have the Double kind with the unrounded value, not the
        // two-decimal text shown in the label.
        EXPECT_TRUE(gelesen.sameAs(Satzwert::fromDouble(g.wert))) << shown(gelesen);
    }
}

TEST_F(LevelRecordsTest, accuracyIsReadAfreshOnEveryKey)
{
    setze(K::KontoGenau, Satzwert::fromDouble(100));
    ASSERT_TRUE(GenauigkeitAktualisieren(konto(), 1, 4, 1).gespeichert.ok()); // 87.5
    // Another computer writes meanwhile: the next key starts from its value.
    setze(K::KontoGenau, Satzwert::fromDouble(50));
    // The value is computed from the 50 written between the keys, not from the 87.5 of the first
    // key: (50 + 100) / 2 = 75.
    const Genauigkeit g = GenauigkeitAktualisieren(konto(), 1, 5, 0);
    EXPECT_DOUBLE_EQ(g.wert, 75.0);
}

struct AdvanceCase {
    const char *name;
    Satzwert lesson;
    Satzwert level;
    Satzwert newLesson;
    Satzwert newLevel;
};

// A level below the lesson's count goes up by one. The last level moves to the next lesson at
// level 1. Zero or empty records read as lesson 1 level 1 and advance to level 2. Each record
// keeps the kind it was read with (Integer or Long), except a reset level, which is always written
// as Integer 1.
TEST_F(LevelRecordsTest, advanceWritesBothRecordsInTheKindsTheyWereReadWith)
{
    const auto I = Satzwert::fromInteger;
    const auto L = Satzwert::fromLong;
    const AdvanceCase cases[] = {
        {"level 5 of 12", I(3), I(5), I(3), I(6)},
        {"last level", I(3), I(12), I(4), I(1)},
        {"Long stays Long", L(3), L(5), L(3), L(6)},
        {"Long lesson, reset level is Integer 1", L(3), L(12), L(4), I(1)},
        {"new account", I(0), I(0), I(1), I(2)},
        {"empty records", Satzwert(), Satzwert(), I(1), I(2)},
        {"last level of lesson 30 finishes the course", I(30), I(12), I(31), I(1)},
    };
    for (const AdvanceCase &c : cases) {
        SCOPED_TRACE(c.name);
        setze(K::KontoLektion, c.lesson);
        setze(K::KontoStufe, c.level);
        const Kursstand vorher = stand();
        ASSERT_TRUE(vorher.spielbar()) << vorher.lektionsdaten.message().toStdString();
        // Passes the records as they were read, the mended place and the lesson's level count, so
        // the advance can compare the account with what it read.
        const Weiterschaltung w = StufeWeiterschalten(konto(), vorher.gespeichert, vorher.platz,
                                                      vorher.lektionsdaten->StufenAnzahl);
        ASSERT_TRUE(w.gespeichert.ok()) << w.gespeichert.message().toStdString();
        const Satzwert lektion = konto().lies(K::KontoLektion);
        const Satzwert stufe = konto().lies(K::KontoStufe);
        EXPECT_TRUE(lektion.sameAs(c.newLesson)) << shown(lektion);
        EXPECT_TRUE(stufe.sameAs(c.newLevel)) << shown(stufe);
    }
}

// The teacher or another computer stored a place while the level was
// played: the advance puts nothing back and says what the account holds.
TEST_F(LevelRecordsTest, anAdvanceStoresNothingWhenTheAccountMovedSinceTheSetUp)
{
    // The account holds lesson 3 level 5 when the set-up is read. Each row then stores another
    // place before the advance runs.
    struct Case {
        const char *name;
        Satzwert lesson, level; // stored meanwhile
        bool moved;
    };
    const auto I = Satzwert::fromInteger;
    const auto L = Satzwert::fromLong;
    const Case cases[] = {
        {"teacher set lesson 5", L(5), L(2), true},
        {"another computer moved on two levels", I(3), I(7), true},
        {"the same place in another kind", L(3), L(5), false},
        // Another try of this advance, or another computer that did the
        // same level, stored what this one stores.
        {"the next place stored already", I(3), I(6), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setze(K::KontoLektion, I(3));
        setze(K::KontoStufe, I(5));
        const Kursstand s = stand();
        setze(K::KontoLektion, c.lesson);
        setze(K::KontoStufe, c.level);
        // Passes 12 directly as the level count, so no lesson data is needed for this advance.
        const Weiterschaltung w = StufeWeiterschalten(konto(), s.gespeichert, s.platz, 12);
        ASSERT_TRUE(w.gespeichert.ok()) << w.gespeichert.message().toStdString();
        // A place equal in value but stored as Long counts as not moved. So does the place this
        // advance would write itself (level 6). Only other places leave the account untouched.
        EXPECT_EQ(w.verschoben, c.moved);
        ASSERT_TRUE(w.stand.has_value());
        if (c.moved) {
            EXPECT_TRUE(konto().lies(K::KontoLektion).sameAs(c.lesson));
            EXPECT_TRUE(konto().lies(K::KontoStufe).sameAs(c.level));
            EXPECT_TRUE(w.stand->lektion.sameAs(c.lesson));
            EXPECT_TRUE(w.stand->stufe.sameAs(c.level));
        } else {
            // In both not-moved rows the account ends at level 6: it is written in the first row
            // and already stored in the second.
            EXPECT_EQ(wholeNumber(konto().lies(K::KontoStufe)), 6);
            EXPECT_EQ(wholeNumber(w.stand->stufe), 6);
        }
    }
}

TEST_F(LevelRecordsTest, afterLesson30TheCourseIsFinishedAndNoLessonFileIsRead)
{
    setze(K::KontoLektion, Satzwert::fromInteger(30));
    setze(K::KontoStufe, Satzwert::fromInteger(12));
    const Kursstand s30 = stand();
    // Lesson 30 level 12 is the last level of the course, so the advance writes lesson 31.
    const Weiterschaltung w = StufeWeiterschalten(konto(), s30.gespeichert, s30.platz, 12);
    ASSERT_TRUE(w.gespeichert.ok());
    EXPECT_TRUE(w.kursBeendet());

    const Kursstand s = stand();
    EXPECT_TRUE(s.kursBeendet());
    EXPECT_FALSE(s.spielbar());
    EXPECT_EQ(s.lektion(), 31);
    // No lesson data is returned, and the message stays empty because lesson 31 is not an error.
    // The missing Lektion31.txt shows that no file read could have supplied data.
    EXPECT_FALSE(s.lektionsdaten.ok());
    EXPECT_TRUE(s.lektionsdaten.message().isEmpty()) << s.lektionsdaten.message().toStdString();
    EXPECT_FALSE(QFile::exists(data.path("Data/Tastatur/Lektion31.txt")));
}

// Level 14 is beyond lesson 3's 12 levels. The place is read as lesson 4 level 1, while the stored
// record still holds 14.
TEST_F(LevelRecordsTest, aLevelBeyondTheLessonIsPlayedAsLevelOneOfTheNextLessonUntilTheAdvance)
{
    setze(K::KontoLektion, Satzwert::fromInteger(3));
    setze(K::KontoStufe, Satzwert::fromInteger(14));
    const QByteArray vorher = fileBytes(pfad());

    const Kursstand s = stand();
    ASSERT_TRUE(s.spielbar()) << s.lektionsdaten.message().toStdString();
    EXPECT_EQ(s.lektion(), 4);
    EXPECT_EQ(s.stufe(), 1);
    // gespeichert keeps the raw record. It is what the advance compares with the account to detect
    // a move.
    EXPECT_EQ(s.gespeichert.levelNumber(), 14);
    EXPECT_EQ(s.lektionsdaten->LektionTitel, QStringLiteral("Neue Tasten: g und h"));
    // Reading mends in memory only.
    EXPECT_EQ(fileBytes(pfad()), vorher);

    // Advancing from the mended place writes lesson 4 level 2, not lesson 3 level 15.
    const Weiterschaltung w =
        StufeWeiterschalten(konto(), s.gespeichert, s.platz, s.lektionsdaten->StufenAnzahl);
    ASSERT_TRUE(w.gespeichert.ok());
    EXPECT_TRUE(konto().lies(K::KontoLektion).sameAs(Satzwert::fromInteger(4)));
    EXPECT_TRUE(konto().lies(K::KontoStufe).sameAs(Satzwert::fromInteger(2)));
}

// Lesson 30 has no next lesson, so a level beyond it is read as lesson 31: the course is finished,
// with no error message.
TEST_F(LevelRecordsTest, aLevelBeyondLesson30FinishesTheCourse)
{
    setze(K::KontoLektion, Satzwert::fromInteger(30));
    setze(K::KontoStufe, Satzwert::fromInteger(14));
    const Kursstand s = stand();
    EXPECT_TRUE(s.kursBeendet());
    EXPECT_EQ(s.lektion(), 31);
    EXPECT_TRUE(s.lektionsdaten.message().isEmpty());
}

// A fresh account file has no lesson or level records. The expected values for wdh, speed and
// genau are what the fixture's new account reads as.
TEST_F(LevelRecordsTest, emptyRecordsReadAsLessonOneLevelOneWithItsLessonData)
{
    const Kursstand s = stand();
    ASSERT_TRUE(s.spielbar()) << s.lektionsdaten.message().toStdString();
    EXPECT_EQ(s.lektion(), 1);
    EXPECT_EQ(s.stufe(), 1);
    EXPECT_TRUE(s.lektionsdaten->istEinzeiler());
    EXPECT_EQ(s.lektionsdaten->StufenAnzahl, 12);
    // Kursstand keeps the account's options next to the place. This checks three of them for a
    // fresh account.
    EXPECT_TRUE(s.konto.wdh == 3);
    EXPECT_TRUE(s.konto.speed == 10);
    EXPECT_TRUE(s.konto.genau == 100);
}

TEST_F(LevelRecordsTest, missingLessonDataGiveAGermanMessageAndNoPlayableLevel)
{
    setze(K::KontoLektion, Satzwert::fromInteger(5));
    // With its lesson file removed, lesson 5 cannot be played. The place still reads as lesson 5,
    // and the message names the missing file.
    ASSERT_TRUE(QFile::remove(data.path("Data/Tastatur/Lektion5.txt")));
    const Kursstand s = stand();
    EXPECT_FALSE(s.spielbar());
    EXPECT_FALSE(s.kursBeendet());
    EXPECT_EQ(s.lektion(), 5);
    EXPECT_TRUE(s.lektionsdaten.message().contains(QStringLiteral("Lektion5.txt")))
        << s.lektionsdaten.message().toStdString();
    EXPECT_FALSE(QFile::exists(data.path("Data/Tastatur/Lektion5.txt")));
}

TEST_F(LevelRecordsTest, aMissingAccountReadsAsNewAndIsNotCreated)
{
    // Points at an account path whose file does not exist, to show that reading it creates no
    // file.
    const Kinderkonto fehlt(data.folder().kinderkonto("3a/", "Tom").path());
    const Kursstand s = kursstandLesen(fehlt, data.root());
    EXPECT_EQ(s.lektion(), 1);
    EXPECT_EQ(s.stufe(), 1);
    EXPECT_FALSE(QFile::exists(fehlt.path()));
}

TEST_F(LevelRecordsTest, writesIntoADeletedAccountFailInGermanAndCreateNothing)
{
    const Kursstand s = stand();
    ASSERT_TRUE(QFile::remove(pfad()));

    // The accuracy is still computed and shown, as (100 + 75) / 2 = 87.5, even though the write
    // fails. The failure message names the account.
    const Genauigkeit g = GenauigkeitAktualisieren(konto(), 1, 4, 1);
    EXPECT_FALSE(g.gespeichert.ok());
    EXPECT_TRUE(g.gespeichert.message().contains(QStringLiteral("Lena")))
        << g.gespeichert.message().toStdString();
    EXPECT_EQ(g.anzeige, QStringLiteral("87,50 %"));

    // The advance also fails on the missing file. Neither call may recreate it, as the last check
    // confirms.
    const Weiterschaltung w = StufeWeiterschalten(konto(), s.gespeichert, s.platz, 12);
    EXPECT_FALSE(w.gespeichert.ok());
    EXPECT_TRUE(w.gespeichert.message().contains(QStringLiteral("nichts gespeichert")))
        << w.gespeichert.message().toStdString();

    EXPECT_FALSE(QFile::exists(pfad()));
}

// Long records of 3 and 14 are mended to lesson 4 level 1. The set-up takes levelCount,
// requiredPasses, timeOption (from KontoBalken) and accuracy from the account.
TEST_F(LevelRecordsTest, aLevelSetUpPlaysTheMendedPlaceAndReadsTheOptions)
{
    setze(K::KontoLektion, Satzwert::fromLong(3));
    setze(K::KontoStufe, Satzwert::fromLong(14));
    setze(K::KontoBalken, Satzwert::fromInteger(1));
    setze(K::KontoGenau, Satzwert::fromDouble(87.5));
    // stufenEinrichtung only works on the Kursstand it is given, so stand() is read after all
    // records are written.
    const SetupResult r = stufenEinrichtung(stand());
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(r.value().lesson(), 4);
    EXPECT_EQ(r.value().level(), 1);
    EXPECT_EQ(r.value().levelCount, 12);
    EXPECT_EQ(r.value().requiredPasses, 3);
    EXPECT_TRUE(r.value().timeOption);
    EXPECT_DOUBLE_EQ(r.value().accuracy, 87.5);
    EXPECT_FALSE(r.value().levelText.isEmpty());
}

// Two failures: lesson 31 is past the course, and lesson 8 has no lesson file. Each gives a
// message and no set-up.
TEST_F(LevelRecordsTest, noLevelSetUpAfterTheCourseOrWithoutLessonData)
{
    setze(K::KontoLektion, Satzwert::fromInteger(31));
    const SetupResult fertig = stufenEinrichtung(stand());
    EXPECT_FALSE(fertig.ok());
    EXPECT_TRUE(fertig.message().contains(QStringLiteral("30 Lektionen")));

    setze(K::KontoLektion, Satzwert::fromInteger(8));
    ASSERT_TRUE(QFile::remove(data.path("Data/Tastatur/Lektion8.txt")));
    const SetupResult fehlt = stufenEinrichtung(stand());
    EXPECT_FALSE(fehlt.ok());
    EXPECT_TRUE(fehlt.message().contains(QStringLiteral("Lektion8.txt")));
}

// The whole pass typed without a fault.
QString passOf(const OneLineLevel &model)
{
    // A one-line pass is the displayed line followed by Enter.
    return model.line() + kEnter;
}
QString passOf(const FlowingTextLevel &model)
{
    // A flowing-text pass is the whole level text from the set-up, with no Enter added.
    return model.setup().levelText;
}

// Feeds the pass one key at a time and collects every event in order, including those of the
// set-up that follows the last key.
template <class Model> LevelEvents typePass(Model &model)
{
    LevelEvents all;
    for (QChar c : passOf(model)) {
        const LevelEvents events = model.keyPress(c);
        all.insert(all.end(), events.begin(), events.end());
    }
    return all;
}

// True if any event in the list has the given kind.
bool has(const LevelEvents &events, LevelEvent::Kind kind)
{
    return std::any_of(events.begin(), events.end(),
                       [kind](const LevelEvent &e) { return e.kind == kind; });
}

// Each copy of the program is a level model of its own on Lena's one
// account file.
template <class Model> class LevelAccountTest : public LevelRecordsTest {
  protected:
    // The cast makes the record an Integer, the kind the one-line tests use for passes.
    void passes(int required) const { setze(K::KontoWdh, Satzwert::fromInteger(qint16(required))); }
    int storedLevel() const { return stand().stufe(); }
    QString levelText(int level) const
    {
        // Reads level text from lesson 1 of the lesson data, to compare with what a model shows.
        return lektionsstufeLesen(data.root(), 1, level)->StufeText;
    }
    // Each copy gets its own FileAccount on the same account file and the shared clock. The
    // FileAccount is kept in accounts because the model holds a reference to it. The unique_ptr
    // keeps that address stable when the vector grows.
    std::unique_ptr<Model> copy()
    {
        accounts.push_back(std::make_unique<FileAccount>(konto(), data.root()));
        return std::make_unique<Model>(clock, *accounts.back());
    }

    ManualClock clock;
    std::vector<std::unique_ptr<FileAccount>> accounts;
};

using Models = ::testing::Types<OneLineLevel, FlowingTextLevel>;
// Every TYPED_TEST below runs once with OneLineLevel and once with FlowingTextLevel.
TYPED_TEST_SUITE(LevelAccountTest, Models);

// The label of the next pass shows the accuracy that the pass's last key
// stored: the key is stored before the set-up reads record 36.
TYPED_TEST(LevelAccountTest, accuracyOfTheNextPassIsTheOneStoredByTheLastKey)
{
    // With 3 required passes, one pass does not finish the level. Its last key is followed by a
    // set-up for the next pass, not an advance.
    this->passes(3);
    ASSERT_TRUE(this->konto().schreibe(K::KontoGenau, Satzwert::fromDouble(90)).ok());
    auto model = this->copy();
    model->open();
    // Every correct key raises the accuracy, the last one too.
    const LevelEvents events = typePass(*model);
    ASSERT_TRUE(has(events, LevelEvent::Kind::PassSetUp));
    const double stored = accuracyFromRecord(this->konto().lies(K::KontoGenau));
    EXPECT_GT(stored, 90.0);
    // The model's value and the new set-up's value must both equal the record stored by the last
    // key. This shows that the set-up read happens after that write.
    EXPECT_EQ(model->accuracy(), stored);
    EXPECT_EQ(model->setup().accuracy, stored);
}

// Two copies of the program on one account: the one that finishes a level
// the other has already finished goes on with the level the account holds,
// and the level stored is always the one after the level typed.
TYPED_TEST(LevelAccountTest, twoCopiesOnOneAccountNeverSkipALevel)
{
    // With one required pass, each error-free pass finishes the level and advances the account.
    this->passes(1);
    auto first = this->copy();
    auto second = this->copy();
    first->open();
    second->open();
    // Both copies start on level 1. Only the first ten characters are compared, since the two
    // models show different amounts of the text.
    ASSERT_EQ(passOf(*second).left(10), this->levelText(1).left(10));

    EXPECT_TRUE(has(typePass(*first), LevelEvent::Kind::LevelDone));
    EXPECT_EQ(this->storedLevel(), 2);

    // The second copy finishes level 1 too, which the account has left.
    const LevelEvents stale = typePass(*second);
    // The stale pass must not write level 3, because the account's level 2 has not been typed.
    EXPECT_EQ(this->storedLevel(), 2) << "level 2 was skipped";
    // A model may either report LevelDone for the stale pass or switch to the account's level. The
    // rest of the test checks the second case.
    if (!has(stale, LevelEvent::Kind::LevelDone)) {
        // It shows the account's level now, and that level's pass counts.
        EXPECT_EQ(second->setup().level(), 2);
        EXPECT_EQ(passOf(*second).left(10), this->levelText(2).left(10));
        EXPECT_TRUE(has(typePass(*second), LevelEvent::Kind::LevelDone));
        EXPECT_EQ(this->storedLevel(), 3);
    }
}

} // namespace
} // namespace tpx
