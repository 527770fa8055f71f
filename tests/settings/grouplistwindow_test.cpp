// The group list: rows and scrolling, choosing, deleting and creating groups.
#include "forms/sounds.h"
#include "records/gruppeneinstellungen.h"
#include "settingswindowtesting.h"
#include "support/foldersnapshot.h"
#include "support/seconduser.h"
#include "support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <pwd.h>

using namespace tpx;
using namespace tpx::testing;

namespace {

// Reads the whole file so two files can be compared byte for byte; a file that is missing or can't
// be opened gives an empty array instead of failing the test.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the settings frame on the group list page and keeps its window. Groups made on disk during
// a test show only after the page is opened again with frame->oeffnen and its window is fetched
// anew, as the tests that call makeGroups do.
class GroupList : public SettingsWindowTest {
  protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        openFrame();
        list = window<GroupListWindow>(einst::Klassen);
        ASSERT_TRUE(list->isLoaded());
    }
    // Collects, in row order, the captions of the Gruppenzeilen labels that are visible within the
    // form. Rows without a group are hidden and left out, so with one group the result has one
    // entry.
    QStringList rows() const
    {
        QStringList shown;
        for (int i = 0; i < Gruppenzeilen; ++i) {
            if (list->lblGruppe(i)->isVisibleTo(list->form()))
                shown << list->lblGruppe(i)->text();
        }
        return shown;
    }
    // Returns the first label whose caption equals the text exactly, whether it is shown or not,
    // or nullptr when there is none. Tests that might get nullptr check it before they press.
    QLabel *row(const QString &gruppe) const
    {
        for (int i = 0; i < Gruppenzeilen; ++i) {
            if (list->lblGruppe(i)->text() == gruppe)
                return list->lblGruppe(i);
        }
        return nullptr;
    }
    // Everything the settings mode could reach: the data folder and beside it.
    test::FolderSnapshot everything() const
    {
        // The tests compare these snapshots with EXPECT_EQ to show that an answer or a refused
        // name wrote, changed and removed nothing.
        return test::folderSnapshot(QDir::cleanPath(data.root() + ".."));
    }
    // Clicking cmdNeueGruppe replaces frmHaupt with frmNeueGruppe, which holds the name box and
    // its OK button.
    void newGroupPanel() { click(list->cmdNeueGruppe()); }
    // Names are padded to two digits, so i = 0 gives "G00" and i = 8 gives "G08", and they sort
    // before "Klasse 1". They are made on disk through gruppeAnlegen and not through the window,
    // so the list shown does not change yet.
    void makeGroups(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(
                gruppeAnlegen(data.folder(), QStringLiteral("G%1").arg(i, 2, 10, QChar('0'))).ok());
    }

    // Owned by the frame; reassigned after each oeffnen, because reopening the page gives a fresh
    // window.
    GroupListWindow *list = nullptr;
};

TEST_F(GroupList, showsNineRowsWithAScrollRangeToTheLastGroupReadAtEveryActivation)
{
    // Only the prepared group exists at first, so nothing scrolls.
    EXPECT_EQ(rows(), QStringList{"Klasse 1"});
    EXPECT_EQ(list->scrGruppe()->maximum(), 0);
    EXPECT_EQ(list->form()->findChild<QLabel *>("Label23")->text().left(30),
              "In der Liste können Sie eine b");

    // The page reads the groups when it opens, so it is opened again and its window fetched anew.
    makeGroups(9); // ten groups: G00..G08 and Klasse 1
    frame->oeffnen(einst::Klassen);
    settle();
    list = window<GroupListWindow>(einst::Klassen);
    // The maximum is the group count minus one (10 - 1 = 9), not the count minus the nine rows. At
    // value 9 the top row holds the last group, "Klasse 1", and the other eight rows are hidden.
    EXPECT_EQ(list->scrGruppe()->maximum(), 9);
    EXPECT_EQ(rows().size(), 9);
    list->scrGruppe()->setValue(9);
    EXPECT_EQ(rows(), QStringList{"Klasse 1"});
}

TEST_F(GroupList, theRowUnderTheMouseIsHighlighted)
{
    // Three groups (G00, G01, Klasse 1) fill rows 0 to 2, so the highlight can be checked on the
    // row under the mouse and on its neighbours above and below.
    makeGroups(2);
    frame->oeffnen(einst::Klassen);
    settle();
    list = window<GroupListWindow>(einst::Klassen);
    QTest::mouseMove(list->lblGruppe(1));
    settle();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->lblGruppe(i)->autoFillBackground(), i == 1) << i;
    EXPECT_EQ(list->lblGruppe(1)->palette().color(QPalette::Window), QColor(236, 207, 200));
    // A point in the corner of frmHaupt lies outside every row, so every highlight is cleared.
    QTest::mouseMove(list->frmHaupt(), QPoint(2, 2));
    settle();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list->lblGruppe(i)->autoFillBackground()) << i;
}

TEST_F(GroupList, aLeftOrMiddlePressChoosesTheGroupAndOpensTheStartPage)
{
    // Each pass opens the page again, because choosing a group switches the frame to the start
    // page. player.clear() makes each pass see only its own button sound.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
        frame->oeffnen(einst::Klassen);
        settle();
        list = window<GroupListWindow>(einst::Klassen);
        player.clear();
        press(row("Klasse 1"), button);
        // The chosen group is stored with a trailing slash; the frame's label shows the same value
        // with a space on each side.
        EXPECT_EQ(lauf().AktuelleGruppe, "Klasse 1/");
        EXPECT_EQ(frame->lblKlasse()->text(), " Klasse 1/ ");
        EXPECT_EQ(children(), QStringList{einst::Haupt});
        EXPECT_EQ(sounds(), QStringList{sounds::Knopf});
    }
}

TEST_F(GroupList, aRightPressAsksAndDeletesTheGroupOnYes)
{
    // antworten holds the answers given to the questions the window asks; fragen records each
    // question.
    antworten = {Antwort::Ja};
    press(row("Klasse 1"), Qt::RightButton);

    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].titel, "klasse entfernen?");
    EXPECT_EQ(fragen[0].text, "Soll die klasse 'Klasse 1' inkl. aller darin befindlichen "
                              "Kinderkonten wirklich entfernt werden?");
    EXPECT_EQ(sounds(), QStringList{sounds::Knopf});
    // With Yes the folder is gone, and the page stays on the group list, now empty, with no group
    // chosen.
    EXPECT_FALSE(QFileInfo::exists(data.path("Gruppen/Klasse 1")));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(meldungen.empty());
    EXPECT_EQ(children(), QStringList{einst::Klassen});
    EXPECT_EQ(lauf().AktuelleGruppe, QString());
}

TEST_F(GroupList, noAndCancelDeleteNothingButReadTheListAgain)
{
    // Each pass makes G00 on disk after the list was read. G00 showing after the answer proves
    // that No and Cancel read the list again. Removing it brings the folders back to the first
    // snapshot for the next pass.
    for (Antwort antwort : {Antwort::Nein, Antwort::Abbrechen}) {
        const test::FolderSnapshot before = everything();
        // Made by another computer meanwhile: it shows after the answer.
        makeGroups(1);
        const test::FolderSnapshot withNew = everything();
        antworten = {antwort};
        press(row("Klasse 1"), Qt::RightButton);
        EXPECT_EQ(everything(), withNew);
        EXPECT_TRUE(rows().contains("G00"));
        ASSERT_TRUE(QDir(data.path("Gruppen/G00")).removeRecursively());
        EXPECT_EQ(everything(), before);
        // The form is activated again between passes so that the next right press goes to the
        // reactivated list.
        list->form()->activateWindow();
    }
}

TEST_F(GroupList, aGroupWithAFolderInsideIsKeptWithTheHint)
{
    // A subfolder stands for a child's account. Even after Yes the group is kept, a critical
    // "Hinweis" is shown, and nothing on disk changes.
    ASSERT_TRUE(QDir().mkpath(data.path("Gruppen/Klasse 1/Anna")));
    const test::FolderSnapshot before = everything();
    antworten = {Antwort::Ja};
    press(row("Klasse 1"), Qt::RightButton);

    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
    EXPECT_EQ(meldungen[0].titel, "Hinweis");
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(rows(), QStringList{"Klasse 1"});
}

TEST_F(GroupList, aNewGroupHoldsOnlyTheTemplateAndShowsInTheListWithoutBeingChosen)
{
    // Eleven groups after "Hasen" is added (G00..G08, Hasen, Klasse 1), so the maximum becomes 11
    // - 1 = 10. The scroll value set here must survive the creation.
    makeGroups(9);
    frame->oeffnen(einst::Klassen);
    settle();
    list = window<GroupListWindow>(einst::Klassen);
    list->scrGruppe()->setValue(2);

    newGroupPanel();
    EXPECT_TRUE(list->frmNeueGruppe()->isVisibleTo(list->form()));
    EXPECT_FALSE(list->frmHaupt()->isVisibleTo(list->form()));
    // The trailing carriage return acts as Return in the box, which confirms the name like OK
    // does.
    test::typeText(list->txtNeueGruppe(), u"Hasen\r");
    settle();

    // The new folder holds exactly one entry, hidden ones included: a copy of Gruppen/TPX.ein with
    // the same bytes.
    EXPECT_EQ(QDir(data.path("Gruppen/Hasen"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"TPX.ein"});
    EXPECT_EQ(fileBytes(data.path("Gruppen/Hasen/TPX.ein")),
              fileBytes(data.path("Gruppen/TPX.ein")));
    EXPECT_FALSE(list->frmNeueGruppe()->isVisibleTo(list->form()));
    EXPECT_TRUE(list->frmHaupt()->isVisibleTo(list->form()));
    EXPECT_EQ(list->scrGruppe()->value(), 2);
    EXPECT_EQ(list->scrGruppe()->maximum(), 10);
    EXPECT_TRUE(rows().contains("Hasen"));
    // Creating a group does not choose it.
    EXPECT_EQ(lauf().AktuelleGruppe, QString());
    EXPECT_TRUE(meldungen.empty());
}

TEST_F(GroupList, anEmptyNameReturnsToTheListSilently)
{
    const test::FolderSnapshot before = everything();
    newGroupPanel();
    // With an empty box, OK goes back to the list without a message and writes nothing.
    click(list->cmdNeueGruppeOk());
    EXPECT_TRUE(list->frmHaupt()->isVisibleTo(list->form()));
    EXPECT_TRUE(meldungen.empty());
    EXPECT_EQ(everything(), before);
}

TEST_F(GroupList, aRefusedNameChangesNothingAnywhereAndKeepsThePanel)
{
    struct Case {
        QString name;
        QString title;
    };
    const QString refused = nameRefusedTitle();
    const QString taken = QStringLiteral("klasse existiert bereits!");
    // Refused names are "..", names with a slash or backslash, a blank name, a trailing space or
    // dot, and a control character. Taken names match "Klasse 1" in any case.
    const std::vector<Case> cases = {
        {"..", refused},     {"../x", refused},   {"a/b", refused},    {"a\\b", refused},
        {"   ", refused},    {"Hasen ", refused}, {"Hasen.", refused}, {"Ha\x01sen", refused},
        {"Klasse 1", taken}, {"klasse 1", taken}, {"KLASSE 1", taken},
    };
    // The panel opens once; a refused name must keep it open with the name still in the box, so
    // every case is tried in the same panel.
    newGroupPanel();
    const test::FolderSnapshot before = everything();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Cleared on each pass, so only this name's message is counted.
        meldungen.clear();
        // Pasted, so that every character reaches the box.
        list->txtNeueGruppe()->setText(c.name);
        click(list->cmdNeueGruppeOk());
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
        EXPECT_EQ(meldungen[0].titel, c.title);
        EXPECT_FALSE(meldungen[0].text.isEmpty());
        EXPECT_EQ(everything(), before);
        EXPECT_TRUE(list->frmNeueGruppe()->isVisibleTo(list->form()));
        EXPECT_EQ(list->txtNeueGruppe()->text(), c.name);
    }
    // After the loop the one message left is from the last case. It quotes the name as it was
    // typed, "KLASSE 1", not as the existing folder spells it.
    EXPECT_EQ(meldungen[0].text, "Die von Ihnen eingegebene klasse 'KLASSE 1' existiert bereits. "
                                 "Bitte wählen Sie einen anderen Namen für die neu anzulegende "
                                 "klasse!");
}

TEST_F(GroupList, thePastedNameIsCutToFifteenCharacters)
{
    newGroupPanel();
    // Sixteen characters are pasted and the box keeps fifteen, dropping the final "P". The folder
    // is made under the cut name.
    QApplication::clipboard()->setText(QStringLiteral("ABCDEFGHIJKLMNOP"));
    list->txtNeueGruppe()->paste();
    EXPECT_EQ(list->txtNeueGruppe()->text(), "ABCDEFGHIJKLMNO");
    click(list->cmdNeueGruppeOk());
    EXPECT_TRUE(QFileInfo(data.path("Gruppen/ABCDEFGHIJKLMNO/TPX.ein")).isFile());
}

// In "Gruppen" open to every pupil with the sticky bit (1777), a pupil makes
// "Klasse 3" and copies the group template into it: it looks like a group.
// As its owner she could delete every account made in it and move the group
// out of the data folder.
class PupilsFolder : public GroupList {
  protected:
    void SetUp() override
    {
        // Skipped unless the test can act as other users. The parent folder is opened and Gruppen
        // shared so the pupil can write there. Inside the AsUser scope she makes the folder and
        // copies the template into it.
        GroupList::SetUp();
        if (!test::canActAsOtherUsers())
            GTEST_SKIP() << "needs root to act as a pupil";
        ASSERT_TRUE(test::openParentOf(data.root()));
        ASSERT_TRUE(test::shareFolders(data.root(), QStringLiteral("Gruppen")));
        {
            const test::AsUser pupil(test::kPupil, test::kPupilGroup);
            ASSERT_TRUE(pupil.ok());
            ASSERT_TRUE(QDir().mkdir(data.path("Gruppen/Klasse 3")));
            ASSERT_TRUE(
                QFile::copy(data.path("Gruppen/TPX.ein"), data.path("Gruppen/Klasse 3/TPX.ein")));
        }
        // Looks up the pupil's login name by uid; the captions and messages quote this name.
        const passwd *account = ::getpwuid(test::kPupil);
        ASSERT_NE(account, nullptr);
        owner = QString::fromLocal8Bit(account->pw_name);
        // Opened again so that the list reads the pupil's folder.
        frame->oeffnen(einst::Klassen);
        settle();
        list = window<GroupListWindow>(einst::Klassen);
    }
    // The pupil's login name as read from the password database.
    QString owner;
};

// The list names the owner of her folder, not of the group the
// administrator made, and asks before it chooses hers.
TEST_F(PupilsFolder, isListedWithItsOwnerAndChosenOnlyAfterTheQuestion)
{
    // Her group's row shows the owner in parentheses and names the owner in double quotes in its
    // tool tip. The administrator's group has no tool tip.
    const QString caption = QStringLiteral("Klasse 3 (%1)").arg(owner);
    EXPECT_EQ(rows(), (QStringList{"Klasse 1", caption}));
    ASSERT_NE(row(caption), nullptr);
    EXPECT_TRUE(row(caption)->toolTip().contains('"' + owner + '"'));
    EXPECT_TRUE(row("Klasse 1")->toolTip().isEmpty());

    // With No, nothing is chosen and the page stays. The second press asks again, so there are two
    // questions in all, and with Yes her group is chosen and the start page opens.
    antworten = {Antwort::Nein};
    press(row(caption));
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].titel, "Gruppe eines anderen Benutzers");
    EXPECT_TRUE(fragen[0].text.startsWith("Der Ordner '" + data.path("Gruppen/Klasse 3") +
                                          "' der Gruppe „Klasse 3“ gehört dem Benutzer \"" + owner +
                                          "\""))
        << fragen[0].text.toStdString();
    EXPECT_TRUE(fragen[0].text.contains("die Konten der Kinder darin löschen"));
    EXPECT_EQ(lauf().AktuelleGruppe, QString());
    EXPECT_EQ(children(), QStringList{einst::Klassen});

    antworten = {Antwort::Ja};
    press(row(caption));
    EXPECT_EQ(fragen.size(), 2u);
    EXPECT_EQ(lauf().AktuelleGruppe, "Klasse 3/");
    EXPECT_EQ(children(), QStringList{einst::Haupt});
}

// "Neue Gruppe" under the name of her folder says, beside "existiert
// bereits", whose folder it is.
TEST_F(PupilsFolder, aNewGroupUnderItsNameSaysWhoseFolderStandsThere)
{
    newGroupPanel();
    // Lower case still matches her "Klasse 3", so it is taken. The message adds her folder's path
    // and owner. The check with "Klasse 1" shows that the owner sentence is added only for a
    // folder another user owns.
    test::typeText(list->txtNeueGruppe(), u"klasse 3\r");
    settle();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].titel, "klasse existiert bereits!");
    EXPECT_TRUE(meldungen[0].text.startsWith("Die von Ihnen eingegebene klasse 'klasse 3' "
                                             "existiert bereits."));
    EXPECT_TRUE(meldungen[0].text.contains("Ihr Ordner '" + data.path("Gruppen/Klasse 3") +
                                           "' gehört aber dem Benutzer \"" + owner + "\""))
        << meldungen[0].text.toStdString();
    // A group the administrator made says nothing of an owner.
    meldungen.clear();
    list->txtNeueGruppe()->setText("Klasse 1");
    click(list->cmdNeueGruppeOk());
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_FALSE(meldungen[0].text.contains("gehört")) << meldungen[0].text.toStdString();
}

TEST_F(GroupList, aMissingTemplateGivesAMessageAndLeavesNoGroup)
{
    // Without the template, creating a group gives one message mentioning "Vorlage" and leaves no
    // folder or partial group behind.
    ASSERT_TRUE(QFile::remove(data.path("Gruppen/TPX.ein")));
    const test::FolderSnapshot before = everything();
    newGroupPanel();
    test::typeText(list->txtNeueGruppe(), u"Hasen\r");
    settle();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains("Vorlage")) << meldungen[0].text.toStdString();
    EXPECT_EQ(everything(), before);
}

} // namespace
