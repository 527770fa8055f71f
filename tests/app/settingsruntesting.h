#pragma once

// Every window of the program on a data folder with the group "Klasse 1"
// (Anna and Ben) and the factory teacher code, for runs from the title page
// into the settings mode and back.

#include "app/program.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "records/sharedstate.h"
#include "settings/grouplistwindow.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"
#include "settings/startpagewindow.h"
#include "shell/titlepagewindow.h"
#include "support/settingsfile.h"
#include "support/tempdatafolder.h"
#include "support/windowtesting.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tpx::testing {

class SettingsRunTest : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(data.ok());
        lauf() = SharedState{};
        lauf().Datenablage = data.root();
        registerProgramWindows(*registry, clock, random);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        lauf() = SharedState{};
    }
    static void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }
    TitlePageWindow *page() { return registry->window<TitlePageWindow>(QStringLiteral("Lern1")); }
    SettingsFrameWindow *frame() { return registry->window<SettingsFrameWindow>(einst::Rahmen); }
    // Klasse 1, then the child's account, on the title page.
    void chooseChild(const QString &file)
    {
        TitlePageWindow *lern1 = page();
        ASSERT_TRUE(lern1->isLoaded());
        ASSERT_EQ(lern1->lblGruppe(0)->text(), "Klasse 1");
        QTest::mousePress(lern1->lblGruppe(0), Qt::LeftButton);
        settle();
        QListWidget *names = lern1->file1();
        const auto child = names->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(child.size(), 1) << file.toStdString();
        QTest::mousePress(names->viewport(), Qt::LeftButton, {},
                          names->visualItemRect(child.front()).center());
        settle();
    }
    void chooseAnna() { chooseChild(QStringLiteral("Anna._")); }
    // Klasse 1 in the settings mode's group list, then the start page's
    // button `cmd`.
    void openForKlasse1(int cmd)
    {
        auto *list = registry->window<GroupListWindow>(einst::Klassen);
        ASSERT_EQ(list->lblGruppe(0)->text(), "Klasse 1");
        QTest::mousePress(list->lblGruppe(0), Qt::LeftButton);
        settle();
        click(registry->window<StartPageWindow>(einst::Haupt)->cmd(cmd));
    }
    // The teacher code on the title page's keypad, then OK; the panel is
    // opened first, or emptied when it is open already.
    void typeCode(const QString &code)
    {
        QWidget *panel = page()->form()->findChild<QWidget *>(QStringLiteral("frmPinInhalt"));
        if (panel && panel->isVisible())
            click(page()->form()->findChild<QPushButton *>(QStringLiteral("cmdPiZurück")));
        else
            click(page()->cmdLehrkraft());
        for (QChar digit : code)
            click(page()->form()->findChild<QPushButton *>(QStringLiteral("cmdPinZahl") + digit));
        click(page()->form()->findChild<QPushButton *>(QStringLiteral("cmdPinOk")));
    }

    test::TempDataFolder data{{.example = true, .picturesDir = {}}};
    test::ScopedSettingsFile settings{QByteArray("Pin=9517\n")};
    ManualClock clock;
    SeededRandom random{1};
};

} // namespace tpx::testing
