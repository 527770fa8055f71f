/*
 * Tests the course home window: what it shows for the child's place in the course, which level
 * window START or the space key loads, and how it copes when a picture, a lesson file, the data
 * share or the account fails. The CourseHome fixture stubs both level windows so their load
 * counters show which one START chose, and unloads them before every opening. Every message is
 * collected in meldungen through a ScopedMeldungsAnzeige, so tests can read it. Most tests set a
 * place with stelle, open the home with oeffnen, then check its labels, its start button, the
 * player's sound files and the account bytes. Outage tests change the fault and then call
 * ausfallTakt or leseTakt by hand.
 */
#include "course/coursehomewindow.h"
#include "course/lessonarchivewindow.h"
#include "course/lessonpicturewidget.h"
#include "course/levelrecords.h"
#include "coursewindowtesting.h"
#include "forms/exercises.h"
#include "forms/messagedialog.h"
#include "records/backgroundwriter.h"
#include "records/fileseams.h"
#include "records/safefiles.h"
#include "support/deadshare.h"
#include "support/typing.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <cerrno>
#include <chrono>
#include <unistd.h>
#include <vector>

using namespace tpx;
using namespace tpx::testing;

namespace {

// Whether a label shows all of its text: its lines, wrapped at its width
// with its font, within its height.
bool zeigtGanz(const QLabel &label)
{
    // contentsRect leaves out frame and margins, so the text is measured against the area the
    // label really draws in.
    const QRect platz = label.contentsRect();
    // With TextWordWrap a long text is wrapped at the label's width and grows in height, so a
    // height above the label's means lines are cut off; the width check catches a single word
    // wider than the label.
    const QRect text = label.fontMetrics().boundingRect(
        platz, label.alignment().toInt() | Qt::TextWordWrap, label.text());
    return text.height() <= platz.height() && text.width() <= platz.width();
}

class CourseHome : public CourseWindowTest {
  protected:
    void SetUp() override
    {
        CourseWindowTest::SetUp();
        // The two level windows are stubs registered under the names the home may open; their
        // loads counters tell the tests which one START loaded.
        einzeiler = stub(CourseHomeWindow::Einzeilerfenster);
        fliesstext = stub(CourseHomeWindow::Fliesstextfenster);
    }
    CourseHomeWindow *oeffnen()
    {
        // A level window left open by an earlier START would only come to the front.
        einzeiler->unload();
        fliesstext->unload();
        // show is what loads the home here: the tests assert isLoaded right after oeffnen.
        auto *home = registry->window<CourseHomeWindow>(CourseHomeWindow::Name);
        home->show();
        settle();
        return home;
    }

    // Loaded, then shown, its paints counted from the first.
    CourseHomeWindow *oeffnenGezaehlt(std::unique_ptr<PaintCount> &paints)
    {
        einzeiler->unload();
        fliesstext->unload();
        auto *home = registry->window<CourseHomeWindow>(CourseHomeWindow::Name);
        // Loading first gives the form to count on; the counter is attached before show, so the
        // first paint is already counted.
        home->load();
        paints = std::make_unique<PaintCount>(home->form());
        home->show();
        settle();
        return home;
    }

    StubMainWindow *einzeiler = nullptr;
    StubMainWindow *fliesstext = nullptr;
    std::vector<Meldung> meldungen;
    // Messages are collected here instead of being shown, so a test can read their text and count
    // them.
    ScopedMeldungsAnzeige anzeige{[this](const Meldung &m) { meldungen.push_back(m); }};
};

TEST_F(CourseHome, emptyRecordsShowLessonOneLevelOneWithTheirTitlesAndHint)
{
    // The account bytes from before opening are compared at the end to show that opening the home
    // writes nothing.
    const QByteArray vorher = kontoBytes();
    CourseHomeWindow *home = oeffnen();
    ASSERT_TRUE(home->isLoaded());
    EXPECT_EQ(home->lblLektion()->text(), QStringLiteral("Lektion 1"));
    EXPECT_EQ(home->lblNameLektion()->text(), QStringLiteral("Die Grundreihe: a s d f j k l ö"));
    EXPECT_EQ(home->lblStufe()->text(), QStringLiteral("Stufe 1 von 12"));
    EXPECT_EQ(home->lblNameStufe()->text(), QStringLiteral("Die linke Hand: a s d f"));
    EXPECT_TRUE(home->lblHinweisName()->text().startsWith(QStringLiteral("Die linke Hand liegt")));
    EXPECT_TRUE(home->imgAbbildung()->hatBild());
    EXPECT_TRUE(home->cmdNeuesSpiel()->isEnabled());
    EXPECT_EQ(home->lblUeb()->text(), QStringLiteral("Tippomatix - Der Kurs"));
    EXPECT_EQ(home->lblName()->text(), QStringLiteral("Lena"));
    // The home reads only.
    EXPECT_EQ(kontoBytes(), vorher);
}

TEST_F(CourseHome, startOpensTheLevelWindowThatTheLessonKindAsksFor)
{
    struct Fall {
        int lektion;
        bool einzeiler;
    };
    // Lessons 1 and 9 are one-line lessons, 10 and 30 flowing-text ones; each case expects exactly
    // one load of the matching stub and none of the other.
    for (const Fall fall : {Fall{1, true}, Fall{9, true}, Fall{10, false}, Fall{30, false}}) {
        SCOPED_TRACE(fall.lektion);
        stelle(fall.lektion, 3);
        const int vorherEin = einzeiler->loads;
        const int vorherFliess = fliesstext->loads;
        // Cleared so that only the sound of this START click is counted.
        player.clear();
        CourseHomeWindow *home = oeffnen();
        ASSERT_TRUE(home->startBereit());
        QTest::mouseClick(home->cmdNeuesSpiel(), Qt::LeftButton);
        settle();
        // Starting a level unloads the home.
        EXPECT_FALSE(home->isLoaded());
        EXPECT_EQ(einzeiler->loads - vorherEin, fall.einzeiler ? 1 : 0);
        EXPECT_EQ(fliesstext->loads - vorherFliess, fall.einzeiler ? 0 : 1);
        EXPECT_EQ(player.files(), QStringList{QStringLiteral("knopf.wav")});
    }
}

TEST_F(CourseHome, onlyTheExactKindEinzeilerSelectsTheOneLineWindow)
{
    // Only the exact text "Einzeiler" maps to Tastatur1; lower case, a trailing space, the empty
    // text and Fließtext all give Tastatur2, so the kind is compared without trimming and with
    // case.
    EXPECT_EQ(CourseHomeWindow::stufenfensterFuer(QStringLiteral("Einzeiler")),
              QStringLiteral("Tastatur1"));
    for (const char *art : {"einzeiler", "Einzeiler ", "", "Fließtext"})
        EXPECT_EQ(CourseHomeWindow::stufenfensterFuer(QString::fromUtf8(art)),
                  QStringLiteral("Tastatur2"))
            << art;
}

TEST_F(CourseHome, spaceStartsExactlyOnceAndOtherKeysDoNothing)
{
    CourseHomeWindow *home = oeffnen();
    // A letter, a digit and an umlaut leave the home loaded and silent; only the space starts.
    test::typeText(home->form(), u"a1ö");
    settle();
    EXPECT_TRUE(home->isLoaded());
    EXPECT_TRUE(player.files().isEmpty());

    test::typeText(home->form(), u" ");
    settle();
    EXPECT_FALSE(home->isLoaded());
    // Empty records show lesson 1, a one-line lesson, so the space loads the one-line stub.
    EXPECT_EQ(einzeiler->loads, 1);
    EXPECT_EQ(fliesstext->loads, 0);
    EXPECT_EQ(player.files(), QStringList{QStringLiteral("knopf.wav")});
}

TEST_F(CourseHome, theTitlePagesCourseEntryOpensThisHome)
{
    // Exercise 1 on the title page is the course, and its window name is the home's.
    const Uebung *kurs = uebungNummer(1);
    ASSERT_NE(kurs, nullptr);
    EXPECT_EQ(kurs->titel, QStringLiteral("Tippomatix - Der Kurs"));
    EXPECT_EQ(kurs->fenster, CourseHomeWindow::Name);
    EXPECT_NE(registry->window<CourseHomeWindow>(kurs->fenster), nullptr);
}

// A program without its level windows: START must leave the home as it is.
class CourseHomeAlone : public CourseWindowTest {
  protected:
    void registerWindows() override
    {
        // Only the home is registered, so neither level window can be found when START asks for
        // it.
        registry->registerWindow(CourseHomeWindow::Name,
                                 [] { return std::make_unique<CourseHomeWindow>(); });
    }
};

TEST_F(CourseHomeAlone, startWithoutItsLevelWindowLeavesTheHomeAsItIs)
{
    auto *home = registry->window<CourseHomeWindow>(CourseHomeWindow::Name);
    home->show();
    settle();
    QTest::mouseClick(home->cmdNeuesSpiel(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(home->isLoaded());
    // The home stays the main window, since nothing took its place.
    EXPECT_EQ(registry->mainWindow(), home);
}

TEST_F(CourseHome, afterLesson30TheHomeCongratulatesOffersNoStartAndCreatesNoFile)
{
    // Lesson 31 is past the course's last lesson.
    stelle(31, 1);
    const QByteArray vorher = kontoBytes();
    CourseHomeWindow *home = oeffnen();
    EXPECT_EQ(home->lblNameLektion()->text(), CourseHomeWindow::Glueckwunsch);
    EXPECT_TRUE(home->cmdNeuesSpiel()->isHidden());
    EXPECT_FALSE(home->startBereit());
    test::typeText(home->form(), u" ");
    settle();
    EXPECT_TRUE(home->isLoaded());
    EXPECT_EQ(einzeiler->loads + fliesstext->loads, 0);
    EXPECT_TRUE(player.files().isEmpty());
    // Neither a text nor a picture for lesson 31 may be created while the home looks for them.
    EXPECT_FALSE(QFile::exists(data.path("Data/Tastatur/Lektion31.txt")));
    EXPECT_FALSE(QFile::exists(data.path("Data/Tastatur/Lektion31.bmp")));
    EXPECT_EQ(kontoBytes(), vorher);
}

TEST_F(CourseHome, aLevelBeyondTheLessonShowsTheFirstLevelOfTheNextLesson)
{
    // Level 14 is past the 12 levels of lesson 3, so lesson 4, level 1 is shown; the unchanged
    // account shows that this roll-over is only displayed.
    stelle(3, 14);
    const QByteArray vorher = kontoBytes();
    CourseHomeWindow *home = oeffnen();
    EXPECT_EQ(home->lblLektion()->text(), QStringLiteral("Lektion 4"));
    EXPECT_EQ(home->lblStufe()->text(), QStringLiteral("Stufe 1 von 12"));
    EXPECT_EQ(home->lblNameLektion()->text(), QStringLiteral("Neue Tasten: g und h"));
    EXPECT_EQ(kontoBytes(), vorher);
}

TEST_F(CourseHome, lastLevelOfLesson30StoredShowsTheFinishedHome)
{
    stelle(30, 12);
    const Kursstand stand = kursstandImLauf();
    // Advancing from level 12 of lesson 30 stores a place past the course, which the home shows
    // the same way as lesson 31.
    ASSERT_TRUE(StufeWeiterschalten(konto(), stand.gespeichert, stand.platz, 12).gespeichert.ok());
    CourseHomeWindow *home = oeffnen();
    EXPECT_EQ(home->lblNameLektion()->text(), CourseHomeWindow::Glueckwunsch);
    EXPECT_TRUE(home->cmdNeuesSpiel()->isHidden());
}

TEST_F(CourseHome, aMissingPictureShowsAPlaceholderWithTheLessonNumber)
{
    stelle(7, 1);
    ASSERT_TRUE(QFile::remove(data.path("Data/Tastatur/Lektion7.bmp")));
    CourseHomeWindow *home = oeffnen();
    EXPECT_FALSE(home->imgAbbildung()->hatBild());
    EXPECT_EQ(home->imgAbbildung()->platzhalter(), QStringLiteral("Lektion 7"));
    EXPECT_TRUE(home->cmdNeuesSpiel()->isEnabled());
}

TEST_F(CourseHome, anUnreadablePictureShowsThePlaceholderToo)
{
    QFile kaputt(data.path("Data/Tastatur/Lektion1.bmp"));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A file that starts like a bitmap but holds no picture must fall back to the placeholder, as
    // a missing file does.
    kaputt.write("BM kein Bild");
    kaputt.close();
    CourseHomeWindow *home = oeffnen();
    EXPECT_EQ(home->imgAbbildung()->platzhalter(), QStringLiteral("Lektion 1"));
}

TEST_F(CourseHome, incompleteLessonDataShowTheirMessageInTheHintAndDisableStart)
{
    stelle(5, 2);
    ASSERT_TRUE(QFile::remove(data.path("Data/Tastatur/Lektion5.txt")));
    CourseHomeWindow *home = oeffnen();
    EXPECT_EQ(home->lblLektion()->text(), QStringLiteral("Lektion 5"));
    EXPECT_TRUE(home->lblHinweisName()->text().contains(QStringLiteral("Lektion5.txt")));
    EXPECT_TRUE(zeigtGanz(*home->lblHinweisName())) << home->lblHinweisName()->text().toStdString();
    EXPECT_FALSE(home->cmdNeuesSpiel()->isEnabled());
    // A missing file is no outage: nothing to wait for.
    EXPECT_FALSE(home->ausfallTaktLaeuft());
    // With START disabled, the space must not load a level window either.
    test::typeText(home->form(), u" ");
    settle();
    EXPECT_TRUE(home->isLoaded());
    EXPECT_EQ(einzeiler->loads + fliesstext->loads, 0);
    EXPECT_FALSE(QFile::exists(data.path("Data/Tastatur/Lektion5.txt")));
}

TEST_F(CourseHome, openedWhileTheShareIsAwayItOffersStartOnItsOwnOnceTheShareAnswers)
{
    stelle(3, 2);
    // An injected I/O error makes the home treat the share as unreachable, not as lesson data that
    // is missing.
    injectFileFault(EIO);
    CourseHomeWindow *home = oeffnen();
    EXPECT_FALSE(home->cmdNeuesSpiel()->isEnabled());
    EXPECT_TRUE(home->lblHinweisName()->text().contains(QStringLiteral("nicht erreichbar")));
    // The whole hint, at the font of a level's hint: nothing was being
    // stored here, so it says only that the folder is away.
    EXPECT_TRUE(zeigtGanz(*home->lblHinweisName())) << home->lblHinweisName()->text().toStdString();
    // 16 pixels is the font size the whole hint must fit at.
    EXPECT_EQ(home->lblHinweisName()->font().pixelSize(), 16);
    EXPECT_EQ(home->lblHinweisName()->text(),
              QStringLiteral("Die Datenablage ist gerade nicht erreichbar."));
    EXPECT_TRUE(home->ausfallTaktLaeuft());
    // A tick while the fault lasts changes nothing: START stays off.
    home->ausfallTakt();
    EXPECT_FALSE(home->cmdNeuesSpiel()->isEnabled());

    clearFileFault();
    // Once the fault is cleared, one tick reads again, restores lesson, level and START, and stops
    // the outage ticks.
    home->ausfallTakt();
    EXPECT_TRUE(home->cmdNeuesSpiel()->isEnabled());
    EXPECT_EQ(home->lblLektion()->text(), QStringLiteral("Lektion 3"));
    EXPECT_EQ(home->lblStufe()->text().left(7), QStringLiteral("Stufe 2"));
    EXPECT_FALSE(home->ausfallTaktLaeuft());
    test::typeText(home->form(), u" ");
    settle();
    EXPECT_EQ(einzeiler->loads + fliesstext->loads, 1);
}

// A data folder moved away (or a share unmounted, which leaves the mount
// point without the folder's own folders) is an outage, not a lesson file or
// account that is missing: the home keeps the lesson it read last, says that
// the data folder can't be reached, and offers START on its own once it is
// back.
TEST_F(CourseHome, aVanishedDataFolderKeepsTheLessonReadLastAndStartComesBackWithIt)
{
    // data.path of an empty path ends in a slash; chopping it gives the folder itself, which can
    // be renamed.
    const QString root = data.path(QString()).chopped(1);
    struct Case {
        const char *name;
        QString folder; // what goes away
    };
    const Case cases[] = {
        {"data folder moved away", root},
        {"Gruppen gone", data.path(QStringLiteral("Gruppen"))},
        {"Data gone", data.path(QStringLiteral("Data"))},
    };
    stelle(5, 2);
    // Every case starts a level first, so the home has read lesson 5 before the folder goes away.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CourseHomeWindow *home = oeffnen();
        ASSERT_TRUE(home->startBereit());
        QTest::mouseClick(home->cmdNeuesSpiel(), Qt::LeftButton);
        settle();
        ASSERT_FALSE(home->isLoaded());
        // Renaming aside keeps the contents, so renaming back restores the same data for the next
        // case.
        const QString weg = c.folder + QStringLiteral("-weg");
        ASSERT_TRUE(QDir().rename(c.folder, weg));

        // START unloaded the home, so this opening reads again with the folder gone.
        home = oeffnen();
        EXPECT_EQ(home->lblLektion()->text(), QStringLiteral("Lektion 5"));
        EXPECT_EQ(home->lblStufe()->text().left(7), QStringLiteral("Stufe 2"));
        EXPECT_TRUE(home->lblHinweisName()->text().contains(QStringLiteral("nicht erreichbar")))
            << home->lblHinweisName()->text().toStdString();
        EXPECT_TRUE(zeigtGanz(*home->lblHinweisName()));
        EXPECT_FALSE(home->cmdNeuesSpiel()->isEnabled());
        EXPECT_TRUE(home->ausfallTaktLaeuft());
        home->ausfallTakt();
        EXPECT_EQ(home->lblLektion()->text(), QStringLiteral("Lektion 5"));
        EXPECT_FALSE(home->cmdNeuesSpiel()->isEnabled());

        ASSERT_TRUE(QDir().rename(weg, c.folder));
        home->ausfallTakt();
        EXPECT_FALSE(home->ausfallTaktLaeuft());
        EXPECT_TRUE(home->cmdNeuesSpiel()->isEnabled());
        EXPECT_EQ(home->lblLektion()->text(), QStringLiteral("Lektion 5"));
        EXPECT_EQ(home->lblStufe()->text().left(7), QStringLiteral("Stufe 2"));
    }
}

TEST_F(CourseHome, aMissingLevelBlockStillShowsTheLessonTitleAndLevelCount)
{
    stelle(5, 2);
    QFile lesson(data.path("Data/Tastatur/Lektion5.txt"));
    ASSERT_TRUE(lesson.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file claims 3 levels but holds only the four lines of level 1's block after the three
    // lines of count, kind and title; level 2 has no block.
    lesson.write("3\r\nEinzeiler\r\nDie Grundreihe\r\nUnterstufe1\r\nT\r\nasdf\r\nH\r\n");
    lesson.close();
    CourseHomeWindow *home = oeffnen();
    // Line 1 is read before the block is looked for: the count shows.
    EXPECT_EQ(home->lblStufe()->text(), QStringLiteral("Stufe 2 von 3"));
    EXPECT_EQ(home->lblNameLektion()->text(), QStringLiteral("Die Grundreihe"));
    // The hint names the level whose block is missing.
    EXPECT_TRUE(home->lblHinweisName()->text().contains(QStringLiteral("Stufe 2")));
    EXPECT_FALSE(home->cmdNeuesSpiel()->isEnabled());
}

TEST_F(CourseHome, aClickOnThePictureOpensTheArchiveForTheChildsLesson)
{
    stelle(4, 2);
    CourseHomeWindow *home = oeffnen();
    // A click on the picture opens the archive on the child's lesson 4 and leaves the home loaded.
    QTest::mouseClick(home->imgAbbildung(), Qt::LeftButton);
    settle();
    auto *archiv = registry->window<LessonArchiveWindow>(LessonArchiveWindow::Name);
    ASSERT_TRUE(archiv->isLoaded());
    EXPECT_EQ(archiv->form()->windowTitle(), QStringLiteral("Lektion 4"));
    EXPECT_TRUE(archiv->zelleMarkiert(4));
    EXPECT_TRUE(home->isLoaded());
    EXPECT_EQ(player.files(), QStringList{QStringLiteral("knopf.wav")});
}

TEST_F(CourseHome, theHomeShowsWhatALevelWindowStoredWhenItLoadsAgain)
{
    CourseHomeWindow *home = oeffnen();
    QTest::mouseClick(home->cmdNeuesSpiel(), Qt::LeftButton);
    settle();
    ASSERT_EQ(einzeiler->loads, 1);
    stelle(2, 7);
    // Switching from the stub back to the home loads it again, and it reads the place that stelle
    // wrote in the meantime.
    Fensterwechsel(*einzeiler, CourseHomeWindow::Name);
    settle();
    ASSERT_TRUE(home->isLoaded());
    EXPECT_EQ(home->lblLektion()->text(), QStringLiteral("Lektion 2"));
    EXPECT_EQ(home->lblStufe()->text(), QStringLiteral("Stufe 7 von 12"));
}

// The home opened while a level's advance still waits for the share reads
// behind it: it never shows the place before the advance, and shows the
// advance once it is stored.
TEST_F(CourseHome, theHomeReadsBehindTheWritesGivenBeforeItAndShowsTheirPlace)
{
    stelle(1, 1);
    // While the share is held, the background write of lesson 4 cannot finish; the home's read
    // waits behind it, so it shows no lesson rather than the lesson 1 stored before.
    test::DeadShare share;
    const Kinderkonto lena = konto();
    // The account is captured by value, so the queued write works on its own copy.
    BackgroundWriter::shared().submit([lena] {
        (void)lena.schreibe({{Kontosatz::KontoLektion, Satzwert::fromInteger(4)},
                             {Kontosatz::KontoStufe, Satzwert::fromInteger(1)}});
    });
    CourseHomeWindow *home = oeffnen();
    EXPECT_TRUE(home->lblLektion()->text().isEmpty()) << home->lblLektion()->text().toStdString();
    EXPECT_FALSE(home->cmdNeuesSpiel()->isEnabled());
    share.answer();
    // After the share answers, one read tick picks up the stored lesson 4.
    home->leseTakt();
    EXPECT_EQ(home->lblLektion()->text(), QStringLiteral("Lektion 4"));
    EXPECT_EQ(home->lblStufe()->text().left(7), QStringLiteral("Stufe 1"));
    EXPECT_TRUE(home->cmdNeuesSpiel()->isEnabled());
}

// An account the child can't use (another user emptied the file, or it has
// a second name): no lesson, no picture and no archive of lesson 1 as if it
// were the child's, and the whole message, its request to tell the teacher
// included, where the level and its hint would stand; the box comes after
// the home is drawn.
TEST_F(CourseHome, anAccountTheChildCantUseShowsItsWholeMessageAndNoPictureOrArchive)
{
    struct Case {
        const char *name;
        std::function<void()> mache;
        const char *grund;
    };
    const QString pfad = kontoPfad();
    const QString zweiter = data.path(QStringLiteral("Zweitname._"));
    const Case cases[] = {
        {"emptied",
         [&] {
             QFile f(pfad);
             // Opening with Truncate leaves the account file with zero bytes.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         "ist kein Konto"},
        {"a second name",
         [&] {
             ASSERT_TRUE(QFile::remove(pfad));
             ASSERT_EQ(Kinderkonto::anlegen(data.folder(), "3a/", "Lena").ausgang,
                       Kontoanlage::Ausgang::Angelegt);
             // A hard link gives the new account file a second name; link returns 0 on success.
             ASSERT_EQ(::link(QFile::encodeName(pfad).constData(),
                              QFile::encodeName(zweiter).constData()),
                       0);
         },
         "zweiten Namen"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.mache();
        meldungen.clear();
        std::unique_ptr<PaintCount> paints;
        int gemaltVorDemKasten = 0;
        // This display records how often the home had been painted when the message came; a count
        // above 0 shows the box came after the home was drawn.
        ScopedMeldungsAnzeige kasten([&](const Meldung &m) {
            meldungen.push_back(m);
            gemaltVorDemKasten = paints ? paints->count() : 0;
        });
        // paints is set inside before show, and the display lambda reads it through its reference.
        CourseHomeWindow *home = oeffnenGezaehlt(paints);
        ASSERT_TRUE(home->isLoaded());
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_GT(gemaltVorDemKasten, 0);
        EXPECT_TRUE(meldungen[0].text.contains(QString::fromUtf8(c.grund)))
            << meldungen[0].text.toStdString();
        QLabel *hinweis = home->lblHinweisName();
        EXPECT_EQ(hinweis->text(), meldungen[0].text);
        EXPECT_TRUE(
            hinweis->text().endsWith(QStringLiteral("Bitte sag deiner Lehrkraft Bescheid.")));
        EXPECT_TRUE(zeigtGanz(*hinweis)) << hinweis->text().toStdString();
        EXPECT_TRUE(hinweis->isVisible());
        EXPECT_TRUE(home->lblLektion()->text().isEmpty());
        // Neither a picture nor the placeholder: nothing of a lesson appears for an account the
        // child can't use.
        EXPECT_FALSE(home->imgAbbildung()->hatBild() || home->imgAbbildung()->zeigtPlatzhalter());
        EXPECT_FALSE(home->lblEnlarge()->isVisible());
        EXPECT_FALSE(home->cmdNeuesSpiel()->isEnabled());
        QTest::mouseClick(home->imgAbbildung(), Qt::LeftButton);
        settle();
        // The click on the picture must not open the archive.
        EXPECT_FALSE(registry->window(LessonArchiveWindow::Name)->isLoaded());
        // Unloaded so that the next case opens and reads the home afresh.
        home->unload();
        settle();
    }
    // The second name stays after the loop and is removed here.
    QFile::remove(zweiter);
}

} // namespace
