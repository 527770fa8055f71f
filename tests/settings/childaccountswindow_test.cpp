// The accounts window inside the settings frame: names typed or pasted for a
// new account, the deletion of an account with its folder's files, the
// course panel that stores every change at once and never while loading,
// and the pop-ups that don't close the window.
#include "forms/lessonpicturepopup.h"
#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/safefiles.h"
#include "records/satzspeicher.h"
#include "settings/childaccountswindow.h"
#include "settings/startpagewindow.h"
#include "settingswindowtesting.h"
#include "support/accounttesting.h"
#include "support/filebytes.h"
#include "support/foldersnapshot.h"
#include "support/seconduser.h"
#include "support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <cerrno>
#include <functional>

using namespace tpx;
using namespace tpx::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

using K = Kontosatz;

// The lesson picture pop-up of these tests: it remembers what it was asked
// to show.
class StubLessonPicture final : public LessonPicturePopup {
  public:
    // Built under LessonPicturePopup::Name, the name the registry and window() look it up by.
    StubLessonPicture() : LessonPicturePopup(Name) {}
    // Records each lesson asked for and just shows itself, with no picture loaded.
    void oeffnenOhneArchiv(int lektion) override
    {
        lektionen.push_back(lektion);
        show();
    }
    std::vector<int> lektionen;

  protected:
    QWidget *createForm() override
    {
        // A plain top-level widget named after the pop-up and given a size, so it can be shown and
        // found without any real form.
        auto *form = new QWidget(nullptr, Qt::Window);
        form->setObjectName(name());
        form->resize(200, 100);
        return form;
    }
};

// Runs the accounts window inside the settings frame of SettingsWindowTest. Its meldungen and
// fragen collect the messages and questions shown, and its antworten queue the answers given to
// questions.
class ChildAccountsWindowTest : public SettingsWindowTest {
  protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        // The window named Konto is registered as a StubDialog and the lesson picture as
        // StubLessonPicture, so both pop-ups open without their real forms.
        registry->registerWindow(u"Konto"_s,
                                 [] { return std::make_unique<StubDialog>(u"Konto"_s); });
        registry->registerWindow(LessonPicturePopup::Name,
                                 [] { return std::make_unique<StubLessonPicture>(); });
    }
    // The frame, the group and the accounts window from the start page, as
    // the teacher opens it.
    ChildAccountsWindow *open(const QString &gruppe = u"Klasse 1"_s)
    {
        openFrame();
        chooseGroup(gruppe);
        // Button 1 of the start page opens the accounts window, which is then found under
        // einst::Tastatur.
        click(window<StartPageWindow>(einst::Haupt)->cmd(1));
        auto *w = window<ChildAccountsWindow>(einst::Tastatur);
        EXPECT_TRUE(w->isLoaded());
        return w;
    }
    // Looked up on each call, so after an unload and a new opening the window returned is the one
    // now open.
    ChildAccountsWindow *w() { return window<ChildAccountsWindow>(einst::Tastatur); }
    QStringList entries()
    {
        QStringList names;
        for (int i = 0; i < w()->file1()->count(); ++i)
            names << w()->file1()->item(i)->text();
        return names;
    }
    QString selected()
    {
        const auto items = w()->file1()->selectedItems();
        // The text of the first selected entry, or an empty string when none is selected.
        return items.isEmpty() ? QString() : items.front()->text();
    }
    // A click on the entry, as the teacher selects it.
    void select(const QString &entry)
    {
        QListWidget *list = w()->file1();
        const auto items = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << entry.toStdString();
        // Clicks the centre of the entry's rectangle in the viewport, so the selection runs
        // through the list's own mouse handling.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
        settle();
    }
    QString konto(const QString &file) const { return data.path(u"Gruppen/Klasse 1/"_s + file); }
    Satzwert satz(const QString &file, Kontosatz s) const
    {
        // Reads one record straight from the account file through a new Kinderkonto, not through
        // the window.
        return Kinderkonto(konto(file)).lies(s);
    }
    test::FolderSnapshot gruppe() const { return test::folderSnapshot(data.path(u"Gruppen"_s)); }
    QString label(Regler r) { return w()->wertLabel(r)->text(); }
};

// ---- New accounts -------------------------------------------------------

TEST_F(ChildAccountsWindowTest, namesTypedPastedOrSetReachTheDiskOnlyThroughTheNameRule)
{
    // Getippt goes key by key through the box's filter, Eingefuegt goes through a paste from the
    // clipboard, and Gesetzt goes through setText, which keeps what the filter would drop.
    enum class Weg { Getippt, Eingefuegt, Gesetzt };
    struct Fall {
        QString eingabe;
        Weg weg;
        QString kasten; // the box after the input
        QString neu;    // the account file made, "" for none
        bool meldung;   // refused under the name rule's title
    };
    // Typing drops characters the box does not take: a/b becomes ab, Max. becomes Max, and ß, . or
    // ! alone leave the box empty. A paste holding any such character is not taken at all. setText
    // keeps everything, and the name rule then refuses it on Ok with a message. Spaces alone or at
    // the end pass the box but are refused. anna and ANNA match Anna._, so nothing is made and
    // nothing is said.
    const Fall faelle[] = {
        {u".."_s, Weg::Getippt, QString(), QString(), false},
        {u".."_s, Weg::Eingefuegt, QString(), QString(), false},
        {u".."_s, Weg::Gesetzt, u".."_s, QString(), true},
        {u"a/b"_s, Weg::Getippt, u"ab"_s, u"ab._"_s, false},
        {u"a/b"_s, Weg::Eingefuegt, QString(), QString(), false},
        {u"a/b"_s, Weg::Gesetzt, u"a/b"_s, QString(), true},
        {u"c\\d"_s, Weg::Getippt, u"cd"_s, u"cd._"_s, false},
        {u"c\\d"_s, Weg::Eingefuegt, QString(), QString(), false},
        {u"   "_s, Weg::Getippt, u"   "_s, QString(), true},
        {u"   "_s, Weg::Eingefuegt, u"   "_s, QString(), true},
        {u"Max "_s, Weg::Getippt, u"Max "_s, QString(), true},
        {u"Max."_s, Weg::Eingefuegt, QString(), QString(), false},
        {u"Max."_s, Weg::Gesetzt, u"Max."_s, QString(), true},
        {u"Max."_s, Weg::Getippt, u"Max"_s, u"Max._"_s, false},
        {u"e\u0001f"_s, Weg::Eingefuegt, QString(), QString(), false},
        {u"e\u0001f"_s, Weg::Gesetzt, u"e\u0001f"_s, QString(), true},
        {u"\u00DF"_s, Weg::Getippt, QString(), QString(), false},
        {u"Stra\u00DFe"_s, Weg::Eingefuegt, QString(), QString(), false},
        {u"."_s, Weg::Getippt, QString(), QString(), false},
        {u"!"_s, Weg::Getippt, QString(), QString(), false},
        {u"anna"_s, Weg::Getippt, u"anna"_s, QString(), false},
        {u"ANNA"_s, Weg::Eingefuegt, u"ANNA"_s, QString(), false},
        {u"Jörg-Ülf_2"_s, Weg::Eingefuegt, QString(), u"Jörg-Ülf_2._"_s, false},
    };
    open();
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.eingabe.toStdString() + " way " + std::to_string(int(f.weg)));
        click(w()->cmdNeu());
        ASSERT_TRUE(w()->frmNeuesKind()->isVisible());
        // The expected state is the group as it is now, plus only the account file the case makes.
        test::FolderSnapshot erwartet = gruppe();
        meldungen.clear();
        switch (f.weg) {
        case Weg::Getippt:
            test::typeText(w()->text1(), f.eingabe);
            break;
        case Weg::Eingefuegt:
            QApplication::clipboard()->setText(f.eingabe);
            w()->text1()->paste();
            break;
        case Weg::Gesetzt:
            w()->text1()->setText(f.eingabe);
            break;
        }
        // A paste that makes an account leaves its text in the box, which kasten does not record
        // for that row.
        if (f.weg == Weg::Eingefuegt && !f.neu.isEmpty())
            EXPECT_EQ(w()->text1()->text(), f.eingabe);
        else
            EXPECT_EQ(w()->text1()->text(), f.kasten);
        // The box reports Enter only for text of its own characters; text
        // that came in another way goes with Ok.
        if (f.weg == Weg::Gesetzt)
            click(w()->cmdText1Ok());
        else
            test::typeText(w()->text1(), u"\r");
        if (!f.neu.isEmpty()) {
            const QByteArray neu = test::fileBytes(konto(f.neu));
            EXPECT_EQ(neu.size(), 12800);
            // The snapshot holds a file as file: followed by its bytes. The new account must be
            // 12800 bytes and end up selected.
            erwartet[u"Klasse 1/"_s + f.neu] = "file:" + neu;
            EXPECT_EQ(selected(), f.neu);
        }
        EXPECT_EQ(gruppe(), erwartet);
        // A refused name shows exactly one critical message under the name rule's title; every
        // other case shows none.
        ASSERT_EQ(meldungen.size(), f.meldung ? 1u : 0u);
        if (f.meldung) {
            EXPECT_EQ(meldungen[0].titel, nameRefusedTitle());
            EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
        }
        // The box is emptied so that the next case starts from nothing.
        w()->text1()->clear();
    }
}

TEST_F(ChildAccountsWindowTest, annaAndEnterInAnEmptyGroupMakesHerAccountAndOpensItsPanel)
{
    // A group with no accounts, made as the group creation makes it.
    ASSERT_EQ(gruppeAnlegen(data.folder(), u"Leer"_s).ausgang, Gruppenanlage::Ausgang::Angelegt);
    open(u"Leer"_s);
    // An empty group lists nothing and opens with both panels hidden.
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(w()->frmNeuesKind()->isVisible());
    EXPECT_FALSE(w()->frmEinstellungen()->isVisible());

    click(w()->cmdNeu());
    test::typeText(w()->text1(), u"Anna\r");
    const QString datei = data.path(u"Gruppen/Leer/Anna._"_s);
    const QByteArray bytes = test::fileBytes(datei);
    ASSERT_EQ(bytes.size(), 12800);
    // In the new file's first 100 records, record 34 holds 3 and every other record holds 0.
    for (int n = 1; n <= 100; ++n) {
        const Satzwert wert = Kinderkonto(datei).lies(Kontosatz(n));
        EXPECT_EQ(shown(wert), shown(Satzwert::fromInteger(n == 34 ? 3 : 0))) << n;
    }
    EXPECT_EQ(entries(), QStringList{u"Anna._"_s});
    EXPECT_EQ(selected(), u"Anna._"_s);
    // Making the account selects it and opens its course panel, which shows Wdh 3.
    EXPECT_TRUE(w()->frmEinstellungen()->isVisible());
    EXPECT_EQ(label(Regler::Wdh), u"3"_s);
    EXPECT_TRUE(w()->frmNeuesKind()->isVisible()) << "Enter leaves the panel open";
    EXPECT_TRUE(w()->text1()->text().isEmpty());
    // The run's current account is the name without its ._ ending.
    EXPECT_EQ(lauf().AktuellesKonto, u"Anna"_s);

    // The same name again: nothing at all, the name stays in the box.
    test::typeText(w()->text1(), u"Anna\r");
    EXPECT_EQ(test::fileBytes(datei), bytes);
    EXPECT_EQ(w()->text1()->text(), u"Anna"_s);
    EXPECT_TRUE(w()->frmNeuesKind()->isVisible());
    click(w()->cmdText1Ok());
    EXPECT_FALSE(w()->frmNeuesKind()->isVisible()) << "Ok closes it";
    // Still only Anna, and no message for either attempt.
    EXPECT_EQ(entries(), QStringList{u"Anna._"_s});
    EXPECT_TRUE(meldungen.empty());

    // An empty box closes the panel and makes nothing.
    click(w()->cmdNeu());
    test::typeText(w()->text1(), u"\r");
    EXPECT_FALSE(w()->frmNeuesKind()->isVisible());
    EXPECT_EQ(entries(), QStringList{u"Anna._"_s});
}

TEST_F(ChildAccountsWindowTest, theBoxTakesTwentyCharactersOfItsOwnKinds)
{
    open();
    click(w()->cmdNeu());
    // Capital and small umlauts, a space, digits, underscore, hyphen and letters are all taken as
    // typed.
    test::typeText(w()->text1(), u"ÄÖÜäöü 09_-AZaz"_s);
    EXPECT_EQ(w()->text1()->text(), u"ÄÖÜäöü 09_-AZaz"_s);
    w()->text1()->clear();
    // Twenty-one letters are typed; the box stops at twenty, dropping the U.
    test::typeText(w()->text1(), u"ABCDEFGHIJKLMNOPQRSTU"_s);
    EXPECT_EQ(w()->text1()->text(), u"ABCDEFGHIJKLMNOPQRST"_s);
    test::typeText(w()->text1(), u"\r");
    // Enter makes the account of all twenty characters and selects it.
    EXPECT_EQ(selected(), u"ABCDEFGHIJKLMNOPQRST._"_s);
    // Too wide for the list: shortened in the middle, never cut off with the
    // list scrolling sideways; the tip shows it whole.
    settle();
    QListWidget *list = w()->file1();
    const QListWidgetItem *item = list->selectedItems().front();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(list->visualItemRect(item).right(), list->viewport()->rect().right());
    EXPECT_EQ(item->toolTip(), u"ABCDEFGHIJKLMNOPQRST._"_s);
}

// ---- Deleting -----------------------------------------------------------

TEST_F(ChildAccountsWindowTest, yesDeletesTheAccountWithItsFolderFilesAndNoOrCancelNothing)
{
    // A folder named after Anna, with two files and a subfolder holding a third, sits beside
    // Anna._.
    ASSERT_TRUE(QDir().mkpath(data.path(u"Gruppen/Klasse 1/Anna/Unterordner"_s)));
    for (const QString &datei :
         {u"Anna/eins.txt"_s, u"Anna/zwei.bmp"_s, u"Anna/Unterordner/drei.txt"_s}) {
        QFile f(konto(datei));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    open();
    click(w()->cmdLoeschen());
    EXPECT_TRUE(fragen.empty()) << "nothing selected, nothing asked";

    select(u"Anna._"_s);
    ASSERT_TRUE(w()->frmEinstellungen()->isVisible());
    const test::FolderSnapshot vorher = gruppe();
    // No and Cancel each leave the group as it was. The delete button also closes the new-account
    // panel opened just before.
    for (Antwort antwort : {Antwort::Nein, Antwort::Abbrechen}) {
        click(w()->cmdNeu());
        // The one answer given to the next question asked.
        antworten = {antwort};
        click(w()->cmdLoeschen());
        EXPECT_FALSE(w()->frmNeuesKind()->isVisible());
        EXPECT_EQ(gruppe(), vorher);
        EXPECT_EQ(entries(), (QStringList{u"Anna._"_s, u"Ben._"_s}));
    }
    ASSERT_EQ(fragen.size(), 2u);
    EXPECT_EQ(fragen[0].titel, u"Kinderkonto löschen?"_s);
    EXPECT_EQ(fragen[0].text, u"Soll das Konto von 'Anna' wirklich gelöscht werden?"_s);

    // Yes removes Anna._ and the two files directly in the Anna folder. The file in its subfolder
    // stays in the expected snapshot, so it is not deleted.
    antworten = {Antwort::Ja};
    click(w()->cmdLoeschen());
    test::FolderSnapshot erwartet = vorher;
    for (const QString &weg :
         {u"Klasse 1/Anna._"_s, u"Klasse 1/Anna/eins.txt"_s, u"Klasse 1/Anna/zwei.bmp"_s})
        erwartet.erase(weg);
    EXPECT_EQ(gruppe(), erwartet);
    EXPECT_EQ(entries(), QStringList{u"Ben._"_s});
    // With the selected account gone, the course panel is hidden.
    EXPECT_FALSE(w()->frmEinstellungen()->isVisible());
    EXPECT_TRUE(meldungen.empty());
}

TEST_F(ChildAccountsWindowTest, anAccountDeletedMeanwhileIsToldAndTheListReadAgain)
{
    // A file "._" is hidden: it is never listed, so never deleted from here.
    QFile namenlos(konto(u"._"_s));
    ASSERT_TRUE(namenlos.open(QIODevice::WriteOnly));
    namenlos.close();
    open();
    EXPECT_EQ(entries(), (QStringList{u"Anna._"_s, u"Ben._"_s}));

    select(u"Ben._"_s);
    // The selected account is removed behind the window's back before Yes is given.
    ASSERT_TRUE(QFile::remove(konto(u"Ben._"_s)));
    antworten = {Antwort::Ja};
    click(w()->cmdLoeschen());
    ASSERT_EQ(meldungen.size(), 1u);
    // The message names the account without its ._ ending, and the list read again no longer holds
    // it.
    EXPECT_TRUE(meldungen[0].text.contains(u"\"Ben\" gibt es nicht mehr"_s));
    EXPECT_EQ(entries(), QStringList{u"Anna._"_s});
}

// Deleting takes the right to write the group folder: the teacher learns
// which folder lacks it, not of an outage; a real outage is told as one.
TEST_F(ChildAccountsWindowTest, aDeletionRefusedForAMissingRightNamesTheFolderAndTheRight)
{
    open();
    const test::FolderSnapshot vorher = gruppe();
    // EACCES, EPERM and EROFS are treated as a missing right and EIO as an outage. Each run
    // selects Ben._ again and answers Yes.
    for (const int fehler : {EACCES, EPERM, EROFS, EIO}) {
        SCOPED_TRACE(fehler);
        select(u"Ben._"_s);
        meldungen.clear();
        antworten = {Antwort::Ja};
        // The fault lasts only around the click, so both the deletion and the list read after it
        // meet it.
        injectFileFault(fehler);
        click(w()->cmdLoeschen());
        clearFileFault();
        ASSERT_EQ(meldungen.size(), 1u);
        const QString &text = meldungen[0].text;
        if (fehler == EIO) {
            EXPECT_EQ(text, u"Das Konto \"Ben\" konnte nicht gelöscht werden. Die Datenablage ist "
                            u"gerade nicht erreichbar. Es wurde nichts gelöscht."_s);
        } else {
            // A missing right names the account file's path and adds the text on the group
            // folder's write right, which must name that folder.
            EXPECT_EQ(text, u"Das Konto \"Ben\" ('"_s + konto(u"Ben._"_s) +
                                u"') wurde nicht gelöscht. "_s +
                                ordnerSchreibrechtText(data.path(u"Gruppen/Klasse 1"_s)));
            EXPECT_TRUE(text.contains(u"Schreibrecht für den Ordner '"_s +
                                      data.path(u"Gruppen/Klasse 1"_s) + u"'"_s))
                << text.toStdString();
        }
        EXPECT_EQ(gruppe(), vorher);
        // The list, read while the fault lasted, is read again.
        click(w()->cmdNeu());
        click(w()->cmdText1Ok());
        ASSERT_EQ(entries(), (QStringList{u"Anna._"_s, u"Ben._"_s}));
    }
}

// A pupil's hard link makes an account vanish from the list (both names
// are refused as links): the teacher is told which files and why, once.
TEST_F(ChildAccountsWindowTest, accountsLeftOutAsLinksAreToldOnceWhereTheListIsShown)
{
    if (!test::canActAsOtherUsers())
        GTEST_SKIP() << "needs root to act as a pupil";
    // The root's parent is opened, the group folder shared and Anna._ made writable for all, so
    // the pupil can reach it.
    ASSERT_TRUE(test::openParentOf(data.root()));
    ASSERT_TRUE(test::shareFolders(data.root(), QStringLiteral("Gruppen/Klasse 1")));
    ASSERT_TRUE(test::setMode(konto(u"Anna._"_s), 0666));
    {
        // Acts as the pupil only within this block.
        const test::AsUser pupil(test::kPupil, test::kPupilGroup);
        ASSERT_TRUE(pupil.ok());
        // Zora._ becomes a second name for Anna._'s file, and after that both names are left out
        // of the list.
        ASSERT_EQ(::link(QFile::encodeName(konto(u"Anna._"_s)).constData(),
                         QFile::encodeName(konto(u"Zora._"_s)).constData()),
                  0);
    }
    open();
    EXPECT_EQ(entries(), QStringList{u"Ben._"_s});
    // One message names both files, each path in single quotes.
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains(u"werden nicht angezeigt, weil"_s))
        << meldungen[0].text.toStdString();
    EXPECT_TRUE(meldungen[0].text.contains(u'\'' + konto(u"Anna._"_s) + u'\''));
    EXPECT_TRUE(meldungen[0].text.contains(u'\'' + konto(u"Zora._"_s) + u'\''));

    // The list read again after a new account says nothing new.
    click(w()->cmdNeu());
    test::typeText(w()->text1(), u"Clara\r");
    // Clara is listed beside Ben, while Anna and Zora stay left out.
    EXPECT_EQ(entries(), (QStringList{u"Ben._"_s, u"Clara._"_s}));
    EXPECT_EQ(meldungen.size(), 1u);
}

TEST_F(ChildAccountsWindowTest, aGroupThatVanishedShowsAMessageAndAnEmptyListAndIsNotMade)
{
    open();
    // The group folder goes after the window has listed it.
    ASSERT_TRUE(QDir(data.path(u"Gruppen/Klasse 1"_s)).removeRecursively());
    const test::FolderSnapshot vorher = gruppe();
    // Opening the new-account panel reads the list again and tells that the group is gone.
    click(w()->cmdNeu());
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains(u"\"Klasse 1\" gibt es nicht mehr"_s));
    EXPECT_TRUE(entries().isEmpty());
    // Typing a name and Enter then makes nothing, and no group folder is made again.
    test::typeText(w()->text1(), u"Clara\r");
    EXPECT_EQ(gruppe(), vorher);
}

// ---- The course panel ---------------------------------------------------

TEST_F(ChildAccountsWindowTest, aNewAccountShowsItsDefaultsAndTheFirstLesson)
{
    open();
    select(u"Ben._"_s);
    // Selecting an entry makes it the run's current account.
    EXPECT_EQ(lauf().AktuellesKonto, u"Ben"_s);
    EXPECT_EQ(label(Regler::Lektion), u"1"_s);
    EXPECT_EQ(label(Regler::Stufe), u"1"_s);
    EXPECT_EQ(label(Regler::Wdh), u"3"_s);
    EXPECT_EQ(label(Regler::Speed), u"1"_s);
    // The speed slider holds ten times the shown value: 10 shows 1, and 15 further down shows 1,5.
    EXPECT_EQ(w()->slider(Regler::Speed)->value(), 10);
    // With lesson 1, the level slider goes up to 12.
    EXPECT_EQ(w()->slider(Regler::Stufe)->maximum(), 12);
    for (Option o : {Option::Vorlage, Option::Durchgang, Option::Balken}) {
        EXPECT_TRUE(w()->option(o, 0)->isChecked());
        EXPECT_FALSE(w()->option(o, 1)->isChecked());
    }
    // The timer slot is called directly. With Balken at option 0, the time frame stays hidden.
    w()->Timer1_Timer();
    EXPECT_FALSE(w()->frmZeit()->isVisible());
    EXPECT_EQ(w()->lblLektionTitel()->text(), u"Die Grundreihe: a s d f j k l ö"_s);
    EXPECT_EQ(w()->lblStufeTitel()->text(), u"Die linke Hand: a s d f"_s);
    EXPECT_EQ(w()->txtStufeText()->toPlainText(),
              u"aaa df ad sa fa asdf fdsa dsa sd sss fa sd ddd sd ad sa"_s);

    // What is typed into the level text is never stored.
    const test::FolderSnapshot vorher = test::folderSnapshot(data.root());
    test::typeText(w()->txtStufeText(), u"xyz"_s);
    EXPECT_EQ(test::folderSnapshot(data.root()), vorher);
}

TEST_F(ChildAccountsWindowTest, loadingAnotherAccountNeverWritesIntoIt)
{
    // Anna gets non-default values in every shown record: option 1 three times, lesson 5, level 7,
    // Wdh 2 and speed 20, which shows as 2.
    ASSERT_TRUE(Kinderkonto(konto(u"Anna._"_s))
                    .schreibe({{K::KontoVorlage, Satzwert::fromInteger(1)},
                               {K::KontoDurchgang, Satzwert::fromInteger(1)},
                               {K::KontoBalken, Satzwert::fromInteger(1)},
                               {K::KontoLektion, Satzwert::fromLong(5)},
                               {K::KontoStufe, Satzwert::fromLong(7)},
                               {K::KontoWdh, Satzwert::fromLong(2)},
                               {K::KontoSpeed, Satzwert::fromLong(20)}})
                    .ok());
    // Ben holds only a 2 in KontoVorlage.
    ASSERT_TRUE(
        Kinderkonto(konto(u"Ben._"_s)).schreibe(K::KontoVorlage, Satzwert::fromInteger(2)).ok());
    // Both files' bytes, to show that loading one account after the other writes into neither.
    const QByteArray ben = test::fileBytes(konto(u"Ben._"_s));
    const QByteArray anna = test::fileBytes(konto(u"Anna._"_s));
    open();
    select(u"Anna._"_s);
    // Anna's stored values reach the labels: level 7, and speed 20 shown as 2.
    EXPECT_EQ(label(Regler::Stufe), u"7"_s);
    EXPECT_EQ(label(Regler::Speed), u"2"_s);
    EXPECT_TRUE(w()->option(Option::Vorlage, 1)->isChecked());
    // Moving the sliders and options to Ben's values must store nothing into Ben, and leaving Anna
    // must store nothing into Anna.
    select(u"Ben._"_s);
    EXPECT_EQ(test::fileBytes(konto(u"Ben._"_s)), ben);
    EXPECT_EQ(test::fileBytes(konto(u"Anna._"_s)), anna);
    EXPECT_EQ(label(Regler::Lektion), u"1"_s);
    // The level slider is at 1, not at Anna's 7.
    EXPECT_EQ(w()->slider(Regler::Stufe)->value(), 1);
    EXPECT_TRUE(w()->option(Option::Vorlage, 0)->isChecked())
        << "a stored 2 shows option 0, not Anna's choice";
    EXPECT_TRUE(w()->option(Option::Balken, 0)->isChecked());
}

TEST_F(ChildAccountsWindowTest, eachOptionAndSliderChangeIsStoredAtOnceInItsKind)
{
    open();
    select(u"Ben._"_s);
    // Reads a record from disk and shows it with its kind, so an option must be stored as an
    // Integer and a slider as a Long.
    const auto gespeichert = [this](Kontosatz s) { return shown(satz(u"Ben._"_s, s)); };

    click(w()->option(Option::Balken, 1));
    EXPECT_EQ(gespeichert(K::KontoBalken), shown(Satzwert::fromInteger(1)));
    // After the option click, Ben's Lektion and Wdh records hold the Longs 1 and 3.
    EXPECT_EQ(gespeichert(K::KontoLektion), shown(Satzwert::fromLong(1)));
    EXPECT_EQ(gespeichert(K::KontoWdh), shown(Satzwert::fromLong(3)));
    // Once Balken is at option 1, the timer slot shows the time frame.
    w()->Timer1_Timer();
    EXPECT_TRUE(w()->frmZeit()->isVisible());

    // By the keyboard as well.
    w()->option(Option::Vorlage, 1)->setFocus();
    // Space toggles the focused option button, which stores Vorlage 1 while Durchgang stays 0.
    QTest::keyClick(w()->option(Option::Vorlage, 1), Qt::Key_Space);
    settle();
    EXPECT_EQ(gespeichert(K::KontoVorlage), shown(Satzwert::fromInteger(1)));
    EXPECT_EQ(gespeichert(K::KontoDurchgang), shown(Satzwert::fromInteger(0)));

    // A value of 15 is stored as the Long 15 and shown as 1,5 with a decimal comma.
    w()->slider(Regler::Speed)->setValue(15);
    EXPECT_EQ(label(Regler::Speed), u"1,5"_s);
    EXPECT_EQ(gespeichert(K::KontoSpeed), shown(Satzwert::fromLong(15)));
    w()->slider(Regler::Wdh)->setFocus();
    // The Right key moves Wdh one step, from 3 to 4, which is both stored and shown.
    QTest::keyClick(w()->slider(Regler::Wdh), Qt::Key_Right);
    EXPECT_EQ(gespeichert(K::KontoWdh), shown(Satzwert::fromLong(4)));
    EXPECT_EQ(label(Regler::Wdh), u"4"_s);

    // Lesson 5 is stored, becomes the window's lesson and changes the lesson title, and its level
    // slider also ends at 12.
    w()->slider(Regler::Lektion)->setValue(5);
    EXPECT_EQ(gespeichert(K::KontoLektion), shown(Satzwert::fromLong(5)));
    EXPECT_EQ(w()->lektion(), 5);
    EXPECT_EQ(w()->lblLektionTitel()->text(), u"Fließtext: Wörter mit den ersten Tasten"_s);
    EXPECT_EQ(w()->slider(Regler::Stufe)->maximum(), 12);

    click(w()->option(Option::Balken, 0));
    EXPECT_EQ(gespeichert(K::KontoBalken), shown(Satzwert::fromInteger(0)));
    w()->Timer1_Timer();
    EXPECT_FALSE(w()->frmZeit()->isVisible());
    EXPECT_EQ(gespeichert(K::KontoSpeed), shown(Satzwert::fromLong(15))) << "hidden, still kept";
    EXPECT_TRUE(meldungen.empty());
}

TEST_F(ChildAccountsWindowTest, aSaveIntoAnAccountDeletedMeanwhileIsToldAndCreatesNothing)
{
    open();
    select(u"Ben._"_s);
    // Ben._ is removed while selected, so the next lesson change has nothing to store into.
    ASSERT_TRUE(QFile::remove(konto(u"Ben._"_s)));
    w()->slider(Regler::Lektion)->setValue(4);
    settle();
    // The save does not recreate the file. It shows one message naming Ben, reads the list again
    // and hides the panel.
    EXPECT_FALSE(QFile::exists(konto(u"Ben._"_s)));
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains(u"Ben"_s));
    EXPECT_EQ(entries(), QStringList{u"Anna._"_s});
    EXPECT_FALSE(w()->frmEinstellungen()->isVisible());
}

// A click on the empty area below the entries, or Ctrl with a click on the
// selected one, leaves no account selected: the panel goes with it, since
// a change would have nowhere to go.
TEST_F(ChildAccountsWindowTest, withNoEntrySelectedThePanelIsGone)
{
    open();
    QListWidget *list = w()->file1();
    // A point 30 pixels below the last entry, checked to lie inside the viewport and on no entry.
    const QRect letzte = list->visualItemRect(list->item(list->count() - 1));
    const QPoint darunter(letzte.center().x(), letzte.bottom() + 30);
    ASSERT_LT(darunter.y(), list->viewport()->height());
    ASSERT_FALSE(list->indexAt(darunter).isValid());
    const test::FolderSnapshot vorher = test::folderSnapshot(data.root());

    // Two ways to deselect: a click on that empty point, and a Ctrl-click on row 1, which holds
    // Ben._, the selected entry.
    const std::function<void()> abwaehlen[] = {
        [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, darunter); },
        [&] {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualItemRect(list->item(1)).center());
        },
    };
    for (const auto &klick : abwaehlen) {
        select(u"Ben._"_s);
        ASSERT_TRUE(w()->frmEinstellungen()->isVisible());
        klick();
        settle();
        EXPECT_TRUE(selected().isEmpty());
        EXPECT_FALSE(w()->frmEinstellungen()->isVisible());
    }
    // Neither deselection wrote anything into the data folder.
    EXPECT_EQ(test::folderSnapshot(data.root()), vorher);
    EXPECT_TRUE(meldungen.empty());
}

// A file of an account's name that is no account (a pupil's, squatting the
// name) is listed, so that it can be deleted, but the panel never shows or
// writes it, and says why. The check is the one the creation makes.
TEST_F(ChildAccountsWindowTest, aFileThatIsNoAccountIsNeverWrittenThroughThePanel)
{
    // An account is 12800 bytes, which is 100 records of 128 bytes.
    const QByteArray ben = test::fileBytes(konto(u"Ben._"_s));
    ASSERT_EQ(ben.size(), 12800);
    QByteArray ohneKennung = ben;
    // Zeroes the 128 bytes from offset 1280, which is record 11 when counting from 1.
    ohneKennung.replace(10 * 128, 128, QByteArray(128, '\0'));
    // Files under an account's name that fail the account check: an empty file, a full-size file
    // with record 11 zeroed, one byte too long, and only the first five records, 640 bytes.
    const std::pair<const char *, QByteArray> faelle[] = {
        {"empty", QByteArray()},
        {"an account's size, record 11 empty", ohneKennung},
        {"an account and one byte more", ben + 'x'},
        {"a few records", ben.left(5 * 128)},
    };
    const QString dora = konto(u"Dora._"_s);
    // Truncates and writes the file, failing the test on a short write.
    const auto schreiben = [](const QString &pfad, const QByteArray &inhalt) {
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(datei.write(inhalt), inhalt.size());
    };
    open();
    for (const auto &[was, inhalt] : faelle) {
        SCOPED_TRACE(was);
        schreiben(dora, inhalt);
        meldungen.clear();

        // Creating the account is refused, as before.
        click(w()->cmdNeu());
        // Making Dora is refused with a message saying the file is no account, and the file is
        // listed all the same.
        test::typeText(w()->text1(), u"Dora\r");
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_TRUE(meldungen[0].text.contains(u"kein Konto"_s));
        ASSERT_TRUE(entries().contains(u"Dora._"_s));

        // Selecting it shows no panel but a critical message, and leaves its bytes as they were.
        select(u"Dora._"_s);
        EXPECT_EQ(selected(), u"Dora._"_s);
        EXPECT_FALSE(w()->frmEinstellungen()->isVisible());
        ASSERT_EQ(meldungen.size(), 2u);
        EXPECT_EQ(meldungen[1].symbol, Meldungssymbol::Kritisch);
        EXPECT_EQ(meldungen[1].text, keinKontoText(dora));
        EXPECT_EQ(test::fileBytes(dora), inhalt);

        // An account shown, then swapped for such a file: the next change
        // is refused and the panel goes.
        select(u"Ben._"_s);
        ASSERT_TRUE(w()->frmEinstellungen()->isVisible());
        // Ben._ is replaced while shown, so the window still holds it as a loaded account.
        ASSERT_TRUE(QFile::remove(konto(u"Ben._"_s)));
        schreiben(konto(u"Ben._"_s), inhalt);
        w()->slider(Regler::Wdh)->setFocus();
        // The Wdh step is refused: Ben._ keeps the non-account bytes, a third message names it,
        // and the panel goes.
        QTest::keyClick(w()->slider(Regler::Wdh), Qt::Key_Right);
        settle();
        EXPECT_EQ(test::fileBytes(konto(u"Ben._"_s)), inhalt);
        ASSERT_EQ(meldungen.size(), 3u);
        EXPECT_EQ(meldungen[2].text, keinKontoText(konto(u"Ben._"_s)));
        EXPECT_FALSE(w()->frmEinstellungen()->isVisible());
        EXPECT_EQ(test::fileBytes(dora), inhalt);
        // Ben._ gets its account bytes back for the next case.
        schreiben(konto(u"Ben._"_s), ben);
    }
}

TEST_F(ChildAccountsWindowTest, theLessonPictureAndTheStatisticsOpenAsItsOwnPopUps)
{
    open();
    select(u"Anna._"_s);
    // Lesson 5 is set before the picture is clicked, so the pop-up is asked for lesson 5.
    w()->slider(Regler::Lektion)->setValue(5);
    QTest::mouseClick(w()->imgAbbildung(), Qt::LeftButton);
    settle();
    auto *bild = window<StubLessonPicture>(LessonPicturePopup::Name);
    EXPECT_EQ(bild->lektionen, std::vector<int>{5});
    EXPECT_TRUE(bild->isLoaded());
    EXPECT_TRUE(loaded(einst::Tastatur)) << "its own pop-up does not close it";

    // The Konto button opens the statistics pop-up. It unloads the lesson picture but keeps the
    // accounts window and the current account.
    QTest::mouseClick(w()->cmdKonto(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(loaded(u"Konto"_s));
    EXPECT_FALSE(bild->isLoaded());
    EXPECT_TRUE(loaded(einst::Tastatur));
    EXPECT_EQ(lauf().AktuellesKonto, u"Anna"_s);

    // Back to the accounts window: the pop-up goes, the window stays.
    frame->form()->activateWindow();
    settle();
    // Activating the frame unloads the Konto pop-up and reads the list again.
    EXPECT_FALSE(loaded(u"Konto"_s));
    EXPECT_TRUE(loaded(einst::Tastatur));
    EXPECT_EQ(selected(), u"Anna._"_s) << "the list read again keeps the selection";
    EXPECT_TRUE(w()->frmEinstellungen()->isVisible());
}

TEST_F(ChildAccountsWindowTest, anotherWindowOfOursClosesItAlsoThroughItsPopUp)
{
    open();
    select(u"Anna._"_s);
    // frmPfad, another window of the program, unloads the accounts window as soon as it shows.
    window<FormWindow>(u"frmPfad"_s)->show();
    settle();
    EXPECT_FALSE(loaded(einst::Tastatur));

    // The accounts window is reopened through the main menu and start page button 1, and the Konto
    // pop-up is opened over it.
    window<FormWindow>(u"frmPfad"_s)->unload();
    frame->hauptmenue()->trigger();
    settle();
    click(window<StartPageWindow>(einst::Haupt)->cmd(1));
    select(u"Anna._"_s);
    QTest::mouseClick(w()->cmdKonto(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(loaded(u"Konto"_s));
    // Once shown, frmPfad unloads the pop-up and the accounts window with it.
    window<FormWindow>(u"frmPfad"_s)->show();
    settle();
    EXPECT_FALSE(loaded(u"Konto"_s));
    EXPECT_FALSE(loaded(einst::Tastatur));

    // Another child of the frame.
    window<FormWindow>(u"frmPfad"_s)->unload();
    frame->hauptmenue()->trigger();
    settle();
    click(window<StartPageWindow>(einst::Haupt)->cmd(1));
    ASSERT_TRUE(loaded(einst::Tastatur));
    // Showing the einst::Code window unloads the accounts window just as frmPfad did.
    window<FormWindow>(einst::Code)->show();
    settle();
    EXPECT_FALSE(loaded(einst::Tastatur));
}

} // namespace
