// The general settings of a group: the release boxes from and into the
// group's settings file, the picture flash, and the rename of the group.
#include "settingswindowtesting.h"

#include "forms/picturebuttonwidget.h"
#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/satzspeicher.h"
#include "settings/generalsettingswindow.h"
#include "settings/startpagewindow.h"
#include "support/foldersnapshot.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace tpx;
using namespace tpx::testing;

namespace {

class GeneralSettings : public SettingsWindowTest {
  protected:
    // Every test starts in the settings frame with Klasse 1 chosen, so the start page can open the
    // group's general settings.
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        openFrame();
        chooseGroup(QStringLiteral("Klasse 1"));
    }
    // The file object is built anew on each call, so a read after closing sees what the closing
    // wrote.
    Satzspeicher settingsFile(const QString &gruppe = QStringLiteral("Klasse 1")) const
    {
        return Satzspeicher(data.folder().gruppeneinstellungen(gruppe).path());
    }
    GeneralSettingsWindow *open()
    {
        // The window opens from the start page's button cmd(3), and it must have loaded its boxes
        // before a test uses them.
        click(window<StartPageWindow>(einst::Haupt)->cmd(3));
        auto *general = window<GeneralSettingsWindow>(einst::Allgemein);
        EXPECT_TRUE(general->isLoaded());
        return general;
    }
    void close()
    {
        // Going to the group list through the klassen action closes the window, which is when its
        // boxes are stored. settle() lets the queued work finish before the test reads files.
        frame->klassen()->trigger();
        settle();
    }
    test::FolderSnapshot everything() const
    {
        // The snapshot covers the folder above the data folder, so anything created beside the
        // data folder shows too.
        return test::folderSnapshot(QDir::cleanPath(data.root() + ".."));
    }
};

TEST_F(GeneralSettings, recordsShowInTheBoxesAndClosingStoresThemIntoRecordsOneToHundred)
{
    struct Case {
        const char *what;
        Satzwert record;
        Qt::CheckState box;
        qint16 stored;
    };
    // Only 0, 1 and 2 are box states. An empty record, a text record and an integer 7 all show
    // unchecked and are stored back as 0.
    const Case cases[] = {
        {"empty", Satzwert{}, Qt::Unchecked, 0},
        {"0", Satzwert::fromInteger(0), Qt::Unchecked, 0},
        {"1", Satzwert::fromInteger(1), Qt::Checked, 1},
        {"2", Satzwert::fromInteger(2), Qt::PartiallyChecked, 2},
        {"text", Satzwert::fromText("1"), Qt::Unchecked, 0},
        {"7", Satzwert::fromInteger(7), Qt::Unchecked, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The value in record 5, whose value records 6 to 100 get.
        ASSERT_TRUE(settingsFile().writeVariant(5, c.record, CreateMode::ExistingOnly).ok());
        GeneralSettingsWindow *general = open();
        EXPECT_EQ(general->chkUebung(5)->checkState(), c.box);
        // Box 1 shows record 1 of the example data, which is checked.
        EXPECT_EQ(general->chkUebung(1)->checkState(), Qt::Checked);
        close();
        const std::vector<Satzwert> saetze = settingsFile().readVariants(1, 100);
        EXPECT_EQ(saetze[0].integer(), 1);
        // Index n holds record n + 1, so records 5 to 100 must all hold box 5's value.
        for (std::size_t n = 4; n < saetze.size(); ++n)
            ASSERT_EQ(saetze[n].integer(), c.stored) << "record " << n + 1;
        // Closing writes the records but leaves the group's text name Text_001.txt as it was.
        EXPECT_EQ(Gruppeneinstellungen(settingsFile().path()).gruppeText(), "Text_001.txt");
        // Closing went back to the group list, so the next case has to choose the group again.
        chooseGroup(QStringLiteral("Klasse 1"));
    }
}

TEST_F(GeneralSettings, aGroupWithoutSettingsShowsAllUncheckedAndGetsThemOnClosing)
{
    ASSERT_TRUE(QFile::remove(settingsFile().path()));
    GeneralSettingsWindow *general = open();
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(general->chkUebung(i)->checkState(), Qt::Unchecked) << i;
    close();
    // A group without a settings file gets one on closing, with all 100 records as 0.
    const std::vector<Satzwert> saetze = settingsFile().readVariants(1, 100);
    for (const Satzwert &satz : saetze)
        ASSERT_EQ(satz.integer(), 0);
}

TEST_F(GeneralSettings, aPressOnAPictureFlashesItAndTogglesItsBoxButLeavesAGrayedOne)
{
    // Record 3 holds 2, so box 3 starts grayed.
    ASSERT_TRUE(settingsFile().writeVariant(3, Satzwert::fromInteger(2), CreateMode::ExistingOnly).ok());
    GeneralSettingsWindow *general = open();
    const std::pair<int, Qt::CheckState> presses[] = {
        {1, Qt::Unchecked}, {1, Qt::Checked}, {3, Qt::PartiallyChecked}};
    for (const auto &[i, state] : presses) {
        // A right press on a picture toggles its box. Box 1 goes from checked to unchecked and
        // back, while grayed box 3 stays grayed.
        press(general->image2(i), Qt::RightButton);
        EXPECT_EQ(general->chkUebung(i)->checkState(), state) << i;
        EXPECT_TRUE(general->image2(i)->isFramed());
        EXPECT_EQ(general->blinkTimer()->interval(), 50);
        // The frame lasts one tick of a 50 ms timer, and firing timeout directly ends it without
        // waiting.
        QMetaObject::invokeMethod(general->blinkTimer(), "timeout", Qt::DirectConnection);
        EXPECT_FALSE(general->image2(i)->isFramed());
    }
    // A press on a box flashes its picture; the box changes by its own click.
    click(general->chkUebung(2));
    EXPECT_TRUE(general->image2(2)->isFramed());
    EXPECT_EQ(general->chkUebung(2)->checkState(), Qt::Unchecked);
    close();
    // liesSaetze index 2 is record 3: the grayed value 2 is stored back unchanged.
    EXPECT_EQ(Gruppeneinstellungen(settingsFile().path()).liesSaetze()[2].integer(), 2);

    // A click on a grayed box checks it; clicks never make a 2.
    chooseGroup(QStringLiteral("Klasse 1"));
    general = open();
    for (Qt::CheckState state : {Qt::Checked, Qt::Unchecked, Qt::Checked}) {
        click(general->chkUebung(3));
        EXPECT_EQ(general->chkUebung(3)->checkState(), state);
    }
}

TEST_F(GeneralSettings, aRefusedRenameKeepsTheWindowOpenAndChangesNothing)
{
    // Klasse 2 is created so that names differing from it only in case count as taken.
    ASSERT_TRUE(gruppeAnlegen(data.folder(), "Klasse 2").ok());
    struct Case {
        QString name;
        QString title;
    };
    const QString refused = nameRefusedTitle();
    const std::vector<Case> cases = {
        {"..", refused},     {"../x", refused},      {"a/b", refused},
        {"a\\b", refused},   {"   ", refused},       {"Hasen ", refused},
        {"Hasen.", refused}, {"Ha\x01sen", refused}, {"KLASSE 2", "Gruppe umbenennen"},
        {"klasse 2", "Gruppe umbenennen"},
    };
    GeneralSettingsWindow *general = open();
    click(general->chkUebung(4)); // not stored while the window stays open
    const test::FolderSnapshot before = everything();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        meldungen.clear();
        general->txtUmbenennen()->setText(c.name);
        click(general->cmdUmbenennenOK());
        // Each attempt gives exactly one message. The window, the current group and every file
        // stay as they were, including the unstored box 4.
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_EQ(meldungen[0].titel, c.title);
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(children(), QStringList{einst::Allgemein});
        EXPECT_EQ(lauf().AktuelleGruppe, "Klasse 1/");
    }
    // An empty box does nothing at all.
    meldungen.clear();
    general->txtUmbenennen()->clear();
    click(general->cmdUmbenennenOK());
    EXPECT_TRUE(meldungen.empty());
    EXPECT_EQ(children(), QStringList{einst::Allgemein});
    EXPECT_EQ(everything(), before);
}

TEST_F(GeneralSettings, aRenameStoresTheBoxesThenMovesTheGroupAndReturnsToTheList)
{
    GeneralSettingsWindow *general = open();
    click(general->chkUebung(2));
    // The rename box takes at most 15 characters.
    EXPECT_EQ(general->txtUmbenennen()->maxLength(), 15);
    // The carriage return ends the typing and starts the rename, without a click on OK.
    test::typeText(general->txtUmbenennen(), u"Füchse\r");
    settle();

    EXPECT_TRUE(meldungen.empty());
    EXPECT_FALSE(QFileInfo::exists(data.path("Gruppen/Klasse 1")));
    const Gruppeneinstellungen fuechse(data.folder().gruppeneinstellungen("Füchse").path());
    // Box 2 was unchecked before the rename and is stored off in the moved group, so the boxes
    // were stored before the folder moved.
    EXPECT_EQ(fuechse.freigaben(), (Freigaben{true, false, true, true, true}));
    EXPECT_TRUE(QFileInfo(data.path("Gruppen/Füchse/Anna._")).isFile());
    // After the rename no group is current, and the bar shows the no-group text.
    EXPECT_EQ(lauf().AktuelleGruppe, QString());
    EXPECT_EQ(frame->lblKlasse()->text(), " keine Gruppe ausgewählt... ");
    EXPECT_EQ(children(), QStringList{einst::Klassen});
    auto *list = window<GroupListWindow>(einst::Klassen);
    EXPECT_EQ(list->lblGruppe(0)->text(), "Füchse");
}

TEST_F(GeneralSettings, aChangeOfCaseOfItsOwnNameIsARename)
{
    GeneralSettingsWindow *general = open();
    general->txtUmbenennen()->setText("KLASSE 1");
    click(general->cmdUmbenennenOK());
    EXPECT_TRUE(meldungen.empty());
    // Only KLASSE 1 stands under Gruppen, so the group's own name in another case was not refused
    // as taken.
    EXPECT_EQ(QDir(data.path("Gruppen")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"KLASSE 1"});
    EXPECT_EQ(children(), QStringList{einst::Klassen});
}

TEST_F(GeneralSettings, aGroupGoneMeanwhileIsReportedAndNothingIsCreated)
{
    GeneralSettingsWindow *general = open();
    // The group's folder is deleted while its window is open.
    ASSERT_TRUE(QDir(data.path("Gruppen/Klasse 1")).removeRecursively());
    const test::FolderSnapshot before = everything();
    (void)general;
    // Closing then stores into a group that is gone. The result is one critical message, and
    // nothing is created.
    close();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
    EXPECT_EQ(everything(), before);
}

} // namespace

namespace {

TEST_F(GeneralSettings, aWriteRefusedForAMissingRightIsToldToTheTeacherNotAsAnOutage)
{
    // A read-only settings file of the group: the teacher learns which file
    // lacks which right, every time, and is not sent to the teacher.
    const QString datei = settingsFile().path();
    const test::FolderSnapshot before = everything();
    // Each of these errors counts as a missing right.
    for (const int error : {EACCES, EPERM, EROFS}) {
        SCOPED_TRACE(error);
        GeneralSettingsWindow *general = open();
        (void)general;
        meldungen.clear();
        // The fault is injected after the window opened, so it strikes the storing at closing.
        injectFileFault(error);
        close();
        clearFileFault();
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_TRUE(meldungen[0].text.contains(QStringLiteral("Schreibrecht")))
            << meldungen[0].text.toStdString();
        EXPECT_TRUE(meldungen[0].text.contains(datei)) << meldungen[0].text.toStdString();
        // The message names the missing write right and the file, and does not point to the
        // teacher.
        EXPECT_FALSE(meldungen[0].text.contains(QStringLiteral("Lehrkraft")));
        EXPECT_EQ(everything(), before);
        // The list, read while the fault lasted, is read again.
        close();
        chooseGroup(QStringLiteral("Klasse 1"));
    }
    // A real outage is still told as one.
    open();
    meldungen.clear();
    // EIO is an outage, not a missing right, and gets the unreachable text.
    injectFileFault(EIO);
    close();
    clearFileFault();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains(QStringLiteral("nicht erreichbar")));
}

TEST_F(GeneralSettings, leavingTheSettingsModeGivesAMissingRightBackToTheChildrensWords)
{
    // Inside the settings mode, missing rights are told to the teacher; unloading the frame ends
    // that.
    EXPECT_TRUE(rechteFehlerAnLehrkraft());
    frame->unload();
    settle();
    EXPECT_FALSE(rechteFehlerAnLehrkraft());
    injectFileFault(EACCES);
    // The write is made straight to the file, outside any window, so only the mode decides the
    // wording.
    const WriteResult written =
        settingsFile().writeVariant(1, Satzwert::fromInteger(1), CreateMode::ExistingOnly);
    clearFileFault();
    // Still a missing right, and no outage, but in a child's words.
    EXPECT_EQ(written.error(), WriteError::NoRight);
    EXPECT_EQ(written.message(), kindKeinSchreibrechtText(settingsFile().path()));
}

} // namespace
