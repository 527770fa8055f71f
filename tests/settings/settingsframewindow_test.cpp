// The settings frame: opening, the group bar, the menus, the watch over the
// accounts window, its fixed state and its closing.
#include "settingswindowtesting.h"

#include "records/gruppeneinstellungen.h"
#include "settings/generalsettingswindow.h"
#include "settings/settingschildwindow.h"
#include "settings/startpagewindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

using namespace tpx;
using namespace tpx::testing;

namespace {

// The exact group bar text while no group is chosen, with its surrounding spaces; the label is
// compared against it character for character.
const QString noGroup = QStringLiteral(" keine Gruppe ausgewählt... ");

// A child that stands in for a window of the settings mode not built here;
// it notes its unloads in a list shared by all of them.
class StubChild final : public SettingsChildWindow {
  public:
    StubChild(QString name, QStringList &unloads)
        : SettingsChildWindow(std::move(name)), unloads_(unloads)
    {
    }

  protected:
    // The form is named after the window, which is how children() finds it in the frame's area.
    QWidget *createForm() override { return newForm(name(), 200, 100); }
    // Only notes the name, so the order in which the frame unloads its children can be read back
    // from the shared list.
    void formUnload() override { unloads_ << name(); }

  private:
    // A reference into the fixture's list: the list must live at least as long as every StubChild
    // made for it.
    QStringList &unloads_;
};

class SettingsFrame : public SettingsWindowTest {
  protected:
    void stubChild(const QString &name)
    {
        // Called after SetUp has registered the real settings windows, so the stub takes that
        // name's place; each test calls it before the frame first creates the window.
        registry->registerWindow(name,
                                 [this, name] { return std::make_unique<StubChild>(name, unloads); });
    }
    QColor barColour(QPalette::ColorRole role) const
    {
        // The group bar label is the widget whose colours the timer's blink changes.
        return frame->lblKlasse()->palette().color(role);
    }

    QStringList unloads;
};

TEST_F(SettingsFrame, opensMaximizedOnTheGroupListWithTheRedBlinkingWarningWhateverWasChosen)
{
    // A group chosen before opening must be cleared by the opening itself.
    lauf().AktuelleGruppe = QStringLiteral("Klasse 1/");
    openFrame();
    EXPECT_TRUE(frame->timer1()->isActive());
    EXPECT_EQ(frame->timer1()->interval(), 300);
    // The ticks come from the test from here on.
    frame->timer1()->stop();

    EXPECT_EQ(lauf().AktuelleGruppe, QString());
    EXPECT_TRUE(frame->form()->isMaximized());
    EXPECT_EQ(frame->form()->windowTitle(), "Einstellungsmodus");
    const Qt::WindowFlags flags = frame->form()->windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // The area behind the child windows is a fixed mid grey.
    EXPECT_EQ(frame->mdiArea()->background().color(), QColor(128, 128, 128));
    EXPECT_EQ(children(), QStringList{einst::Klassen});
    EXPECT_EQ(registry->activeWindow(), registry->window(einst::Klassen));

    // The group list is the only child, at 7,7, with a fixed content size and no minimize or
    // maximize button.
    QMdiSubWindow *list = frame->mdiArea()->subWindowList().front();
    EXPECT_EQ(list->pos(), QPoint(7, 7));
    EXPECT_EQ(list->widget()->size(), QSize(380, 409));
    EXPECT_FALSE(list->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(list->windowTitle(), "Gruppenliste");

    EXPECT_EQ(frame->lblKlasse()->text(), noGroup);
    // While no group is chosen, each tick keeps the red ground and swaps the text between black
    // and red.
    frame->Timer1_Timer();
    // On a slow machine the running timer may have ticked once before it was
    // stopped: the blink is then one phase on.
    if (barColour(QPalette::WindowText) != QColor(0, 0, 0))
        frame->Timer1_Timer();
    EXPECT_EQ(barColour(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(barColour(QPalette::WindowText), QColor(0, 0, 0));
    frame->Timer1_Timer();
    EXPECT_EQ(barColour(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(SettingsFrame, theMenusStandInTheirOrder)
{
    openFrame();
    // The frame's form is a QMainWindow, so its menu bar can be read directly.
    auto *window = static_cast<QMainWindow *>(frame->form());
    QStringList captions;
    for (QAction *action : window->menuBar()->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{"Gruppen", "Hauptmenü", "Daten"}));
    // The last menu is Daten; its first entry is the very action that code() returns.
    const QList<QAction *> daten = window->menuBar()->actions().back()->menu()->actions();
    ASSERT_EQ(daten.size(), 2);
    EXPECT_EQ(daten[0], frame->code());
    EXPECT_EQ(daten[0]->text(), "Code für Einstellungsmodus");
    EXPECT_EQ(daten[1]->text(), "Datenablage");
}

TEST_F(SettingsFrame, mainMenuWithoutAGroupWarnsAndKeepsTheOpenChild)
{
    openFrame();
    // Setting the bar text does not choose a group: the main menu still warns and puts the
    // no-group text back on the bar.
    frame->setGruppenleiste(QStringLiteral(" irgendwas "));

    frame->hauptmenue()->trigger();
    settle();

    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
    EXPECT_EQ(meldungen[0].titel, "Keine Gruppe ausgewählt...");
    EXPECT_EQ(meldungen[0].text, "Das Hauptmenü kann nur geöffnet werden, wenn Sie zuvor eine "
                                 "Gruppe in der Gruppenliste ausgewählt haben.");
    EXPECT_EQ(frame->lblKlasse()->text(), noGroup);
    EXPECT_EQ(children(), QStringList{einst::Klassen});
}

TEST_F(SettingsFrame, aChosenGroupShowsOnWhiteAndMainMenuAndCodeKeepIt)
{
    stubChild(einst::Code);
    openFrame();
    // Choosing a group stores it with a trailing slash, shows it framed by spaces on the bar, and
    // replaces the group list with the start page.
    chooseGroup(QStringLiteral("Klasse 1"));
    EXPECT_EQ(lauf().AktuelleGruppe, "Klasse 1/");
    EXPECT_EQ(frame->lblKlasse()->text(), " Klasse 1/ ");
    EXPECT_EQ(children(), QStringList{einst::Haupt});
    // With a group chosen, the next tick gives the bar a white ground.
    frame->Timer1_Timer();
    EXPECT_EQ(barColour(QPalette::Window), QColor(255, 255, 255));

    frame->code()->trigger();
    settle();
    EXPECT_EQ(children(), QStringList{einst::Code});
    EXPECT_EQ(lauf().AktuelleGruppe, "Klasse 1/");
    frame->hauptmenue()->trigger();
    settle();
    EXPECT_EQ(children(), QStringList{einst::Haupt});
    EXPECT_TRUE(meldungen.empty());

    // Going back to the group list clears the chosen group and the bar again.
    frame->klassen()->trigger();
    settle();
    EXPECT_EQ(children(), QStringList{einst::Klassen});
    EXPECT_EQ(lauf().AktuelleGruppe, QString());
    EXPECT_EQ(frame->lblKlasse()->text(), noGroup);
}

TEST_F(SettingsFrame, aWindowNotBuiltYetMakesItsButtonAndMenuDoNothing)
{
    openFrame();
    chooseGroup(QStringLiteral("Klasse 1"));
    // Every window of the start page exists now: a name nobody registered
    // stands for one that does not.
    frame->oeffnen(QStringLiteral("einstNochNicht"));
    settle();
    EXPECT_EQ(children(), QStringList{einst::Haupt});
}

TEST_F(SettingsFrame, theStartPageButtonsOpenByTheirIndexAndCloseThePageInTheirOwnHandler)
{
    stubChild(einst::Tastatur);
    stubChild(einst::Texte);
    openFrame();
    chooseGroup(QStringLiteral("Klasse 1"));
    // Button index paired with the window it opens; index 3 opens the general settings.
    const std::pair<int, QString> buttons[] = {
        {1, einst::Tastatur}, {3, einst::Allgemein}, {2, einst::Texte}};
    for (const auto &[index, opened] : buttons) {
        frame->hauptmenue()->trigger();
        settle();
        auto *start = window<StartPageWindow>(einst::Haupt);
        ASSERT_TRUE(start->isLoaded());
        // QPointer turns null when the page's form is deleted, which the check after the click
        // relies on.
        QPointer<QWidget> page = start->form();
        click(start->cmd(index));
        EXPECT_EQ(children(), QStringList{opened}) << index;
        EXPECT_TRUE(page.isNull()) << "the page's window is gone once its handler returned";
    }
    // The middle picture is cmd(3), the right one cmd(2).
    frame->hauptmenue()->trigger();
    settle();
    auto *start = window<StartPageWindow>(einst::Haupt);
    // The pictures stand left to right as cmd(1), cmd(3), cmd(2), so an index does not give a
    // position.
    EXPECT_LT(start->cmd(1)->x(), start->cmd(3)->x());
    EXPECT_LT(start->cmd(3)->x(), start->cmd(2)->x());
    EXPECT_EQ(start->label1(2)->text(), "Allgemeine Einstellungen");
}

TEST_F(SettingsFrame, unloadenClosesTheWindowsInItsOrderEachWithItsClosingWork)
{
    for (const QString &name : {einst::Code, einst::Tastatur, einst::Texte})
        stubChild(name);
    openFrame();
    // Without a group the timer's watch would close the accounts window first.
    frame->timer1()->stop();
    // Several at once never happens in the program; here it shows the order.
    for (const QString &name : {einst::Texte, einst::Tastatur, einst::Code})
        registry->window(name)->show();
    // frmPfad is the empty pop-up that the fixture registers.
    registry->window(QStringLiteral("frmPfad"))->show();
    settle();

    frame->Unloaden();
    settle();

    // Unloaden closes the windows in its own fixed order, Code, Tastatur, Texte, whatever order
    // they were shown in.
    EXPECT_EQ(unloads, (QStringList{einst::Code, einst::Tastatur, einst::Texte}));
    EXPECT_TRUE(children().isEmpty());
    // The group list and the data folder dialog are unloaded as well.
    EXPECT_FALSE(loaded(einst::Klassen));
    EXPECT_FALSE(loaded(QStringLiteral("frmPfad")));
}

TEST_F(SettingsFrame, theTimerClosesTheAccountsWindowOnlyWhileNoGroupIsChosen)
{
    stubChild(einst::Tastatur);
    openFrame();
    chooseGroup(QStringLiteral("Klasse 1"));
    frame->oeffnen(einst::Tastatur);
    settle();
    // While a group is chosen, a tick leaves the accounts window open.
    frame->Timer1_Timer();
    EXPECT_TRUE(loaded(einst::Tastatur));

    // Clearing the group makes the very next tick close the accounts window.
    frame->keineGruppeZeigen();
    frame->Timer1_Timer();
    settle();
    EXPECT_FALSE(loaded(einst::Tastatur));
}

TEST_F(SettingsFrame, dataFolderStoresTheOpenGeneralSettingsBeforeTheGroupIsCleared)
{
    openFrame();
    chooseGroup(QStringLiteral("Klasse 1"));
    click(window<StartPageWindow>(einst::Haupt)->cmd(3));
    auto *general = window<GeneralSettingsWindow>(einst::Allgemein);
    ASSERT_TRUE(general->isLoaded());
    // Box 5 starts checked from the example data; the click withholds the last release.
    ASSERT_EQ(general->chkUebung(5)->checkState(), Qt::Checked);
    click(general->chkUebung(5));

    // The data folder action stores the open general settings, then clears the group, closes every
    // child and opens frmPfad.
    frame->datenablage()->trigger();
    settle();

    // The group's settings are read back from the data folder to see what was stored.
    const Gruppeneinstellungen klasse1(data.folder().gruppeneinstellungen("Klasse 1").path());
    EXPECT_EQ(klasse1.freigaben(), (Freigaben{true, true, true, true, false}));
    EXPECT_EQ(lauf().AktuelleGruppe, QString());
    EXPECT_EQ(frame->lblKlasse()->text(), noGroup);
    EXPECT_TRUE(children().isEmpty());
    EXPECT_TRUE(loaded(QStringLiteral("frmPfad")));
}

TEST_F(SettingsFrame, dataFolderChosenInTheMenuByKeysOpensTheDialogAndItStays)
{
    openFrame();
    QMenuBar *bar = static_cast<QMainWindow *>(frame->form())->menuBar();
    QAction *daten = bar->actions().back();
    // The Daten menu is opened by a real mouse click so that the keyboard path through the menu is
    // exercised, and not just trigger().
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(daten).center());
    settle();
    QMenu *menu = daten->menu();
    ASSERT_TRUE(menu->isVisible());
    // The first Down selects the code entry, the second the data folder entry.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_EQ(menu->activeAction(), frame->datenablage());
    QTest::keyClick(menu, Qt::Key_Return);
    settle();

    // The menu closes, and the dialog, not the frame, becomes and stays the active window.
    EXPECT_FALSE(menu->isVisible());
    FormWindow *dialog = registry->loadedWindow(QStringLiteral("frmPfad"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->form()->isVisible());
    EXPECT_EQ(registry->activeWindow(), dialog);
    EXPECT_TRUE(children().isEmpty());
}

TEST_F(SettingsFrame, restoringOrMinimizingIsUndoneAtOnce)
{
    openFrame();
    // Any change of window state is turned back to maximized straight away.
    frame->form()->showNormal();
    settle();
    EXPECT_TRUE(frame->form()->isMaximized());
    frame->form()->showMinimized();
    settle();
    EXPECT_TRUE(frame->form()->isMaximized());
    EXPECT_FALSE(frame->form()->isMinimized());
}

TEST_F(SettingsFrame, closingStoresTheChildShowsTheTitlePageAndKeepsTheGroup)
{
    openFrame();
    chooseGroup(QStringLiteral("Klasse 1"));
    click(window<StartPageWindow>(einst::Haupt)->cmd(3));
    click(window<GeneralSettingsWindow>(einst::Allgemein)->chkUebung(2));

    // Closing is accepted; it stores the change in the general settings and loads the title page
    // exactly once.
    EXPECT_TRUE(frame->form()->close());
    settle();

    EXPECT_FALSE(frame->isLoaded());
    EXPECT_FALSE(loaded(einst::Allgemein));
    EXPECT_TRUE(titlePage->isLoaded());
    EXPECT_TRUE(titlePage->form()->isVisible());
    EXPECT_EQ(titlePage->loads, 1);
    EXPECT_EQ(lauf().AktuelleGruppe, "Klasse 1/");
    const Gruppeneinstellungen klasse1(data.folder().gruppeneinstellungen("Klasse 1").path());
    // The click on box 2 withheld the second release, and closing stored it.
    EXPECT_EQ(klasse1.freigaben(), (Freigaben{true, false, true, true, true}));

    // Each opening starts afresh on the group list.
    openFrame();
    EXPECT_EQ(children(), QStringList{einst::Klassen});
    EXPECT_EQ(lauf().AktuelleGruppe, QString());
}

} // namespace
