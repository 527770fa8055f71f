// What a judged key costs on the file system, counted by the kernel: the
// level windows find the account file when they open, so that a key opens
// that one file once and lists no folder, however many accounts its group
// holds (on a classroom share every listing is a round trip).
#include "course/flowingtextlevelwindow.h"
#include "course/onelinelevelwindow.h"
#include "coursewindowtesting.h"
#include "forms/messagedialog.h"
#include "keyboard/textdisplaywidget.h"
#include "records/kinderkonto.h"
#include "support/fileaccesscount.h"
#include "support/typing.h"

#include <QDir>
#include <QFile>
#include <vector>

namespace tpx {
namespace {

using testing::settle;

struct Case {
    const char *name;
    int accounts; // in the group of 3a, Lena included
    int lesson;   // 1 is a one-line lesson, 10 a flowing-text one
    QString window;
};

const Case cases[] = {
    {"oneLineWithOneAccount", 1, 1, OneLineLevelWindow::Name},
    {"oneLineWithThousandAccounts", 1000, 1, OneLineLevelWindow::Name},
    {"flowingTextWithOneAccount", 1, 10, FlowingTextLevelWindow::Name},
    {"flowingTextWithThousandAccounts", 1000, 10, FlowingTextLevelWindow::Name},
};

class JudgedKeyFileAccessTest : public testing::CourseWindowTest,
                                public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override
    {
        CourseWindowTest::SetUp();
        stub(QStringLiteral("Tastatur0"));
        const QString group = data.path(QStringLiteral("Gruppen/3a/"));
        // The other children only need to be there to be listed.
        for (int i = 1; i < GetParam().accounts; ++i) {
            QFile other(group + QStringLiteral("Kind%1._").arg(i, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(QDir(group).entryList(QDir::Files).size(), GetParam().accounts + 1); // TPX.ein
        stelle(GetParam().lesson, 1);
        ASSERT_TRUE(konto().schreibe(Kontosatz::KontoWdh, Satzwert::fromLong(100)).ok());

        window = registry->window(GetParam().window);
        ASSERT_NE(window, nullptr);
        window->show();
        settle();
        ASSERT_TRUE(window->isLoaded());
    }

    QWidget *typingTarget() const
    {
        if (auto *flowing = dynamic_cast<FlowingTextLevelWindow *>(window))
            return flowing->picture1();
        return window->form();
    }
    QString levelText() const
    {
        if (auto *flowing = dynamic_cast<FlowingTextLevelWindow *>(window))
            return flowing->level()->setup().levelText;
        return static_cast<OneLineLevelWindow *>(window)->level()->setup().levelText;
    }
    int passNumber() const
    {
        if (auto *flowing = dynamic_cast<FlowingTextLevelWindow *>(window))
            return flowing->level()->passNumber();
        return static_cast<OneLineLevelWindow *>(window)->level()->passNumber();
    }
    QStringList watched() const
    {
        return {data.root(), data.path(QStringLiteral("Gruppen")),
                data.path(QStringLiteral("Gruppen/3a"))};
    }

    FormWindow *window = nullptr;
};

TEST_P(JudgedKeyFileAccessTest, aJudgedKeyOpensTheAccountOnceAndListsNoFolder)
{
    test::FileAccessCount count(watched());
    ASSERT_TRUE(count.ok());
    const QString keys = levelText().left(5);
    ASSERT_EQ(keys.size(), 5);
    test::typeText(typingTarget(), keys);
    count.collect();

    // Nor is any folder opened on the way to the file: it is opened in the
    // group folder found when the window opened.
    EXPECT_EQ(count.listings(), 0);
    EXPECT_EQ(count.folderOpens(), 0);
    const test::FileAccessCount::File account = count.file(QStringLiteral("Lena._"));
    // The first key of the one-line window is judged too; every key reads
    // record 36 and writes it back in one opening.
    EXPECT_EQ(account.opens, 5);
    EXPECT_EQ(account.reads, 5);
    EXPECT_EQ(account.writes, 5);
    EXPECT_TRUE(window->isLoaded());
    EXPECT_TRUE(konto().lies(Kontosatz::KontoGenau).sameAs(Satzwert::fromDouble(100)));
}

// The key that ends a pass opens the account once: the set-up of the next
// pass takes the records that this opening read, rather than opening the
// account again for them (on a share, a round trip at every pass end).
TEST_P(JudgedKeyFileAccessTest, theKeyThatEndsAPassOpensTheAccountOnce)
{
    const bool flowing = dynamic_cast<FlowingTextLevelWindow *>(window) != nullptr;
    const QString pass = flowing ? levelText() : levelText() + QStringLiteral("\r");
    test::typeText(typingTarget(), pass.chopped(1));
    settle();
    ASSERT_EQ(passNumber(), 1);
    test::FileAccessCount count(watched());
    ASSERT_TRUE(count.ok());
    test::typeText(typingTarget(), pass.right(1));
    count.collect();
    ASSERT_EQ(passNumber(), 2);
    EXPECT_EQ(count.listings(), 0);
    const test::FileAccessCount::File account = count.file(QStringLiteral("Lena._"));
    EXPECT_EQ(account.opens, 1);
    EXPECT_EQ(account.writes, 1);
    EXPECT_TRUE(konto().lies(Kontosatz::KontoGenau).sameAs(Satzwert::fromDouble(100)));
}

TEST_P(JudgedKeyFileAccessTest, theWindowFindsTheAccountWhenItOpensAndLetsItGoWhenItCloses)
{
    // The account was found, whatever the case of its name, when the
    // window first opened; the run keeps its path and its group folder
    // open: opening the window again lists no folder and opens none.
    window->unload();
    settle();
    test::FileAccessCount count(watched());
    ASSERT_TRUE(count.ok());
    window->show();
    settle();
    ASSERT_TRUE(window->isLoaded());
    count.collect();
    EXPECT_EQ(count.listings(), 0);
    EXPECT_EQ(count.folderOpens(), 0);
}

TEST_P(JudgedKeyFileAccessTest, anAccountDeletedMeanwhileGivesItsMessageAndIsNotCreated)
{
    std::vector<Meldung> shown;
    ScopedMeldungsAnzeige recorder([&](const Meldung &m) { shown.push_back(m); });
    ASSERT_TRUE(QFile::remove(kontoPfad()));
    test::typeText(typingTarget(), levelText().left(1));
    settle();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Das Konto \"Lena\" gibt es nicht mehr. Vielleicht "
                                            "wurde es an einem anderen Computer gelöscht. Es "
                                            "wurde nichts gespeichert."));
    EXPECT_FALSE(QFile::exists(kontoPfad()));
    EXPECT_FALSE(window->isLoaded());
}

TEST_P(JudgedKeyFileAccessTest, anAccountRenamedInCaseMeanwhileIsFoundAgainAndWritten)
{
    const QString renamed = data.path(QStringLiteral("Gruppen/3a/LENA._"));
    ASSERT_TRUE(QFile::rename(kontoPfad(), renamed));
    test::typeText(typingTarget(), levelText().left(1));
    settle();
    EXPECT_TRUE(window->isLoaded());
    EXPECT_FALSE(QFile::exists(data.path(QStringLiteral("Gruppen/3a/Lena._"))));
    EXPECT_TRUE(Kinderkonto(renamed).lies(Kontosatz::KontoGenau).sameAs(Satzwert::fromDouble(100)));
}

INSTANTIATE_TEST_SUITE_P(LevelWindows, JudgedKeyFileAccessTest, ::testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace tpx
