#pragma once

// The account fixture with every window of the program registered as the
// program registers them, for runs that start on the title page.

#include "app/program.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "records/satzspeicher.h"
#include "records/sharedstate.h"
#include "shell/kontowindow.h"
#include "shell/titlepagewindow.h"
#include "support/accountwindowtesting.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace tpx::testing {

class ProgramRunTest : public AccountWindowTest {
  protected:
    void registerWindows() override { registerProgramWindows(*registry, clock, random); }

    // On the title page as a child: the first group, the account Lena, then
    // exercise nummer.
    void uebungWaehlen(int nummer)
    {
        ASSERT_NO_FATAL_FAILURE(lenaWaehlen());
        auto *page = registry->window<TitlePageWindow>(QStringLiteral("Lern1"));
        QTest::mouseClick(page->cmdUebung(nummer), Qt::LeftButton);
        settle();
    }

    // On the title page as a child: the first group, then the account Lena.
    void lenaWaehlen() { kontoWaehlen(QStringLiteral("Lena._")); }

    // On the title page as a child: the first group.
    TitlePageWindow *gruppeWaehlen()
    {
        auto *page = registry->window<TitlePageWindow>(QStringLiteral("Lern1"));
        page->show();
        settle();
        QTest::mousePress(page->lblGruppe(0), Qt::LeftButton);
        QTest::mouseRelease(page->lblGruppe(0), Qt::LeftButton);
        settle();
        return page;
    }

    // On the title page as a child: the first group, then the file `datei`
    // as the list shows it.
    void kontoWaehlen(const QString &datei)
    {
        TitlePageWindow *page = gruppeWaehlen();
        QListWidget *names = page->file1();
        const auto items = names->findItems(datei, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mousePress(names->viewport(), Qt::LeftButton, {},
                          names->visualItemRect(items.front()).center());
        settle();
    }

    // Leaves an exercise by its end picture and opens the account statistics
    // from the title page it returns to.
    KontoWindow *statisticsAfterLeaving(QWidget *endPicture)
    {
        QTest::mouseClick(endPicture, Qt::LeftButton);
        settle();
        auto *page = registry->window<TitlePageWindow>(QStringLiteral("Lern1"));
        EXPECT_TRUE(page->isLoaded());
        QTest::mouseClick(page->cmdKonto(), Qt::LeftButton);
        settle();
        return registry->window<KontoWindow>(QStringLiteral("Konto"));
    }

    ManualClock clock;
    SeededRandom random{1};
};

// Every exercise released to 3a and nobody chosen yet: the run starts on the
// title page, where the test chooses group, child and exercise.
class TitlePageRunTest : public ProgramRunTest {
  protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        Satzspeicher einstellungen(data.folder().gruppeneinstellungen("3a/").path());
        for (int record = 1; record <= 5; ++record)
            ASSERT_TRUE(
                einstellungen
                    .writeVariant(record, Satzwert::fromInteger(1), CreateMode::ExistingOnly)
                    .ok());
        lauf().AktuelleGruppe.clear();
        lauf().AktuellesKonto.clear();
    }

    // Chooses Lena and opens exercise `nummer` (1 to 5) from the title page.
    void openExercise(int nummer) { ASSERT_NO_FATAL_FAILURE(uebungWaehlen(nummer)); }
};

} // namespace tpx::testing
