#include "course/flowingtextlevel.h"
#include "course/levelaccount.h"
#include "course/onelinelevel.h"
#include "keyboard/keycodes.h"
#include "platform/clock.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/kursstand.h"
#include "support/tempdatafolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace tpx {
namespace {

using K = Kontosatz;

// The whole pass typed without a fault.
QString passOf(const OneLineLevel &model)
{
    return model.line() + kEnter;
}
QString passOf(const FlowingTextLevel &model)
{
    return model.setup().levelText;
}

template <class Model> LevelEvents typePass(Model &model)
{
    LevelEvents all;
    for (QChar c : passOf(model)) {
        const LevelEvents events = model.keyPress(c);
        all.insert(all.end(), events.begin(), events.end());
    }
    return all;
}

bool has(const LevelEvents &events, LevelEvent::Kind kind)
{
    return std::any_of(events.begin(), events.end(),
                       [kind](const LevelEvent &e) { return e.kind == kind; });
}

// Lena of 3a in a data folder with the real lesson files; each copy of the
// program is a level model of its own on her one account file.
template <class Model> class LevelAccountTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.ok()) << data.errors().join('\n').toStdString();
        ASSERT_EQ(gruppeAnlegen(data.folder(), "3a").ausgang, Gruppenanlage::Ausgang::Angelegt);
        ASSERT_EQ(Kinderkonto::anlegen(data.folder(), "3a/", "Lena").ausgang,
                  Kontoanlage::Ausgang::Angelegt);
    }
    Kinderkonto konto() const { return Kinderkonto(data.folder().kinderkonto("3a/", "Lena").path()); }
    void passes(int required) const
    {
        ASSERT_TRUE(konto().schreibe(K::KontoWdh, Satzwert::fromInteger(qint16(required))).ok());
    }
    int storedLevel() const { return kursstandLesen(konto(), data.root()).stufe(); }
    QString levelText(int level) const
    {
        return lektionsstufeLesen(data.root(), 1, level).stufe->StufeText;
    }
    std::unique_ptr<Model> copy()
    {
        accounts.push_back(std::make_unique<FileAccount>(konto(), data.root()));
        return std::make_unique<Model>(clock, *accounts.back());
    }

    test::TempDataFolder data;
    ManualClock clock;
    std::vector<std::unique_ptr<FileAccount>> accounts;
};

using Models = ::testing::Types<OneLineLevel, FlowingTextLevel>;
TYPED_TEST_SUITE(LevelAccountTest, Models);

// The label of the next pass shows the accuracy that the pass's last key
// stored: the key is stored before the set-up reads record 36.
TYPED_TEST(LevelAccountTest, accuracyOfTheNextPassIsTheOneStoredByTheLastKey)
{
    this->passes(3);
    ASSERT_TRUE(this->konto().schreibe(K::KontoGenau, Satzwert::fromDouble(90)).ok());
    auto model = this->copy();
    model->open();
    // Every correct key raises the accuracy, the last one too.
    const LevelEvents events = typePass(*model);
    ASSERT_TRUE(has(events, LevelEvent::Kind::PassSetUp));
    const double stored = accuracyFromRecord(this->konto().lies(K::KontoGenau));
    EXPECT_GT(stored, 90.0);
    EXPECT_EQ(model->accuracy(), stored);
    EXPECT_EQ(model->setup().accuracy, stored);
}

// Two copies of the program on one account: the one that finishes a level
// the other has already finished goes on with the level the account holds,
// and the level stored is always the one after the level typed.
TYPED_TEST(LevelAccountTest, twoCopiesOnOneAccountNeverSkipALevel)
{
    this->passes(1);
    auto first = this->copy();
    auto second = this->copy();
    first->open();
    second->open();
    ASSERT_EQ(passOf(*second).left(10), this->levelText(1).left(10));

    EXPECT_TRUE(has(typePass(*first), LevelEvent::Kind::LevelDone));
    EXPECT_EQ(this->storedLevel(), 2);

    // The second copy finishes level 1 too, which the account has left.
    const LevelEvents stale = typePass(*second);
    EXPECT_EQ(this->storedLevel(), 2) << "level 2 was skipped";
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
