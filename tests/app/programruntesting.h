#pragma once

// The account fixture with every window of the program registered as the
// program registers them, for runs that start on the title page.

#include "app/program.h"
#include "platform/clock.h"
#include "platform/random.h"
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
        auto *page = registry->window<TitlePageWindow>(QStringLiteral("Lern1"));
        page->show();
        settle();
        QTest::mousePress(page->lblGruppe(0), Qt::LeftButton);
        QTest::mouseRelease(page->lblGruppe(0), Qt::LeftButton);
        settle();
        QListWidget *names = page->file1();
        const auto lena = names->findItems(QStringLiteral("Lena._"), Qt::MatchExactly);
        ASSERT_EQ(lena.size(), 1);
        QTest::mousePress(names->viewport(), Qt::LeftButton, {},
                          names->visualItemRect(lena.front()).center());
        settle();
        QTest::mouseClick(page->cmdUebung(nummer), Qt::LeftButton);
        settle();
    }

    ManualClock clock;
    SeededRandom random{1};
};

} // namespace tpx::testing
