// What a pupil can leave under an account's name in a shared group folder
// (an empty file of the pupil's own, a second name for a child's account
// outside the data folder, a name that is no UTF-8), against the windows a
// child chooses and opens: nothing the child does writes into such a file,
// and the child is told why it can't be used rather than shown defaults.
#include "course/coursehomewindow.h"
#include "course/onelinelevelwindow.h"
#include "forms/exercises.h"
#include "forms/messagedialog.h"
#include "games/gamewindow.h"
#include "keyboard/textdisplaywidget.h"
#include "programruntesting.h"
#include "records/grouplists.h"
#include "shell/kontowindow.h"
#include "shell/titlepagewindow.h"
#include "support/filebytes.h"
#include "support/seconduser.h"
#include "support/typing.h"
#include "texttyping/textexercisewindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

namespace tpx {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::settle;

class AccountFilesRun : public testing::TitlePageRunTest {
  protected:
    void SetUp() override
    {
        TitlePageRunTest::SetUp();
        if (!test::canActAsOtherUsers())
            GTEST_SKIP() << "needs root to act as a pupil";
        // The sticky layout: every user may make files in the group folder.
        ASSERT_TRUE(test::openParentOf(data.root()));
        ASSERT_TRUE(test::shareFolders(data.root(), u"Gruppen/3a"_s));
        ASSERT_TRUE(test::setMode(kontoPfad(), 0666));
    }

    QString gruppenordner() const { return data.path(u"Gruppen/3a"_s); }

    TitlePageWindow *titlePage() { return registry->window<TitlePageWindow>(u"Lern1"_s); }

    // The account of the run, as a choice kept from before the file changed.
    void imLauf(const QString &datei)
    {
        lauf().AktuelleGruppe = u"3a/"_s;
        lauf().AktuellesKonto = datei;
    }

    // Types the whole text of the text exercise, opened on the run's account.
    void textTippen()
    {
        auto *w = registry->window<TextExerciseWindow>(TextExerciseWindow::windowName());
        w->show();
        settle();
        ASSERT_TRUE(w->isLoaded());
        QString keys = w->exercise()->text();
        keys.replace(u"\r\n"_s, u"\r"_s);
        ASSERT_FALSE(keys.isEmpty());
        test::typeText(w->picture1(), keys);
        settle();
    }

    std::vector<Meldung> meldungen;
    ScopedMeldungsAnzeige anzeige{[this](const Meldung &m) { meldungen.push_back(m); }};
};

TEST_F(AccountFilesRun, aPupilsEmptyFileIsRefusedWhenChosenAndNoWindowWritesIntoIt)
{
    const QString dora = gruppenordner() + u"/Dora._"_s;
    {
        const test::AsUser pupil(test::kPupil, test::kPupilGroup);
        ASSERT_TRUE(pupil.ok());
        QFile f(dora);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_TRUE(test::setMode(dora, 0666));
    }

    // Listed as the folder shows it, looked at when chosen.
    ASSERT_NO_FATAL_FAILURE(kontoWaehlen(u"Dora._"_s));
    EXPECT_TRUE(titlePage()->lblName()->text().isEmpty());
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains(u"'"_s + dora + u"' ist kein Konto"_s))
        << meldungen[0].text.toStdString();
    EXPECT_TRUE(meldungen[0].text.contains(u"Lehrkraft"_s));
    // Lena is chosen as before.
    meldungen.clear();
    ASSERT_NO_FATAL_FAILURE(kontoWaehlen(u"Lena._"_s));
    EXPECT_EQ(titlePage()->lblName()->text(), u"Lena"_s);
    EXPECT_TRUE(meldungen.empty());
    titlePage()->unload();
    settle();

    // A choice kept from before: a finished text is not counted into it.
    imLauf(u"Dora._"_s);
    meldungen.clear();
    ASSERT_NO_FATAL_FAILURE(textTippen());
    EXPECT_EQ(test::fileBytes(dora), QByteArray());
    ASSERT_FALSE(meldungen.empty());
    EXPECT_TRUE(meldungen.back().text.contains(u"ist kein Konto"_s))
        << meldungen.back().text.toStdString();
}

TEST_F(AccountFilesRun, aSecondNameOfTheAccountIsToldWhenTheChildOpensItAndNoDefaultIsShown)
{
    // A folder of the pupil's outside the data folder (the temporary
    // folder's own folder lets every user through already).
    QTemporaryDir pupilsFolder;
    ASSERT_TRUE(pupilsFolder.isValid());
    ASSERT_TRUE(test::setMode(pupilsFolder.path(), 01777));
    stelle(4, 2);
    const QByteArray vorher = kontoBytes();
    {
        const test::AsUser pupil(test::kPupil, test::kPupilGroup);
        ASSERT_TRUE(pupil.ok());
        ASSERT_EQ(::link(QFile::encodeName(kontoPfad()).constData(),
                         QFile::encodeName(pupilsFolder.filePath(u"ben"_s)).constData()),
                  0);
    }

    // The title page does not look at each file of its list: Lena is
    // listed, and refused when she is chosen.
    ASSERT_NO_FATAL_FAILURE(kontoWaehlen(u"Lena._"_s));
    EXPECT_TRUE(titlePage()->lblName()->text().isEmpty());
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains(u"zweiten Namen"_s)) << meldungen[0].text.toStdString();
    EXPECT_TRUE(meldungen[0].text.contains(u"Lehrkraft"_s));
    titlePage()->unload();
    settle();

    // Chosen before the second name came: the course home says why, and
    // shows no lesson, level or picture of the defaults as if they were hers.
    imLauf(u"Lena._"_s);
    meldungen.clear();
    auto *home = registry->window<CourseHomeWindow>(CourseHomeWindow::Name);
    home->show();
    settle();
    ASSERT_TRUE(home->isLoaded());
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains(u"Dein Konto \"Lena\" kann nicht benutzt werden"_s))
        << meldungen[0].text.toStdString();
    EXPECT_TRUE(meldungen[0].text.contains(u"zweiten Namen"_s));
    EXPECT_TRUE(meldungen[0].text.contains(u"Bitte sag deiner Lehrkraft Bescheid"_s));
    EXPECT_TRUE(home->lblLektion()->text().isEmpty()) << home->lblLektion()->text().toStdString();
    EXPECT_TRUE(home->lblStufe()->text().isEmpty()) << home->lblStufe()->text().toStdString();
    EXPECT_EQ(home->lblHinweisName()->text(), meldungen[0].text);
    EXPECT_FALSE(home->cmdNeuesSpiel()->isEnabled());
    home->unload();
    settle();

    // The text exercise says so as it opens, not at the first key.
    meldungen.clear();
    auto *text = registry->window<TextExerciseWindow>(TextExerciseWindow::windowName());
    text->show();
    settle();
    ASSERT_FALSE(meldungen.empty());
    EXPECT_TRUE(meldungen[0].text.contains(u"zweiten Namen"_s)) << meldungen[0].text.toStdString();
    text->unload();
    settle();

    // The statistics show no figures.
    meldungen.clear();
    auto *statistik = registry->window<KontoWindow>(u"Konto"_s);
    statistik->show();
    settle();
    ASSERT_FALSE(meldungen.empty());
    EXPECT_TRUE(meldungen[0].text.contains(u"zweiten Namen"_s)) << meldungen[0].text.toStdString();
    EXPECT_EQ(kontoBytes(), vorher);

    // The teacher's list points at the second name, which is what is to go.
    Ausgelassen ausgelassen;
    EXPECT_TRUE(kontenLesen(gruppenordner(), u"*._"_s, nullptr, &ausgelassen).isEmpty());
    EXPECT_EQ(ausgelassen.zweiteNamen, QStringList{u"Lena._"_s});
    const QString hinweis = nichtAngezeigtText(gruppenordner(), ausgelassen);
    EXPECT_TRUE(hinweis.contains(u"find / -xdev -samefile '"_s + kontoPfad() + u"'"_s))
        << hinweis.toStdString();
    EXPECT_TRUE(hinweis.contains(u"Entfernt werden muss der zweite Name"_s));
}

TEST_F(AccountFilesRun, aNameThatIsNoUtf8IsLeftOutOfBothListsWithANote)
{
    const QByteArray cafe = QFile::encodeName(gruppenordner()) + "/Caf\xe9._";
    {
        const test::AsUser pupil(test::kPupil, test::kPupilGroup);
        ASSERT_TRUE(pupil.ok());
        const int fd = ::open(cafe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    TitlePageWindow *page = gruppeWaehlen();
    EXPECT_EQ(page->file1()->count(), 1);
    EXPECT_EQ(page->file1()->item(0)->text(), u"Lena._"_s);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains(u"kein UTF-8"_s)) << meldungen[0].text.toStdString();

    Ausgelassen ausgelassen;
    EXPECT_EQ(kontenLesen(gruppenordner(), u"*._"_s, nullptr, &ausgelassen),
              QStringList{u"Lena._"_s});
    EXPECT_EQ(ausgelassen.unlesbar.size(), 1);
    EXPECT_TRUE(nichtAngezeigtText(gruppenordner(), ausgelassen).contains(u"kein UTF-8"_s));
    // Left as it was: it is the administrator's to rename.
    EXPECT_EQ(::access(cafe.constData(), F_OK), 0);
}

// Another user empties, cuts short or lengthens the child's account file
// after the child chose it: every window that opens the account checks it
// as the title page checks a choice, says why, and shows no figure of the
// file (neither the defaults of an empty file nor values planted in a
// longer one), and none writes into it.
TEST_F(AccountFilesRun, aFileChangedAfterTheChoiceIsToldInEveryWindowAndShowsNoFigure)
{
    stelle(3, 2);
    ASSERT_TRUE(konto()
                    .schreibe({{Kontosatz::KontoHighWolken, Satzwert::fromLong(777)},
                               {Kontosatz::KontoHighSteine, Satzwert::fromLong(999)},
                               {Kontosatz::KontoHighFliessband, Satzwert::fromLong(777)},
                               {Kontosatz::KontoTexte, Satzwert::fromLong(777)}})
                    .ok());
    const QByteArray account = kontoBytes();
    struct Change {
        const char *name;
        QByteArray bytes;
    };
    const Change changes[] = {
        {"emptied", QByteArray()},
        {"cut short", account.chopped(Satzlaenge)},
        {"lengthened", account + QByteArray(Satzlaenge, '\0')},
    };
    // What each window shows of the file's figures, and whether it offers
    // to start.
    struct Window {
        const char *name;
        QString fenster;
        std::function<QStringList(FormWindow &)> figures;
    };
    const auto texte = [](const std::initializer_list<QLabel *> labels) {
        QStringList shown;
        for (const QLabel *label : labels)
            if (label && !label->text().isEmpty())
                shown << label->text();
        return shown;
    };
    const auto spiel = [&](int nummer) {
        return Window{"a game", uebungNummer(nummer)->fenster, [&](FormWindow &w) {
                          auto &g = static_cast<GameWindow &>(w);
                          QStringList shown = texte({g.lblLektion(), g.lblHigh()});
                          if (g.cmdNeuesSpiel()->isEnabled())
                              shown << u"START"_s;
                          return shown;
                      }};
    };
    const Window windows[] = {
        {"the course home", CourseHomeWindow::Name,
         [&](FormWindow &w) {
             auto &home = static_cast<CourseHomeWindow &>(w);
             QStringList shown = texte({home.lblLektion(), home.lblNameLektion(), home.lblStufe()});
             if (home.cmdNeuesSpiel()->isEnabled())
                 shown << u"START"_s;
             return shown;
         }},
        {"the text exercise", TextExerciseWindow::windowName(),
         [&](FormWindow &w) {
             auto &text = static_cast<TextExerciseWindow &>(w);
             return texte({text.lblRichtig(), text.lblAnschlaegeDurchschnitt()});
         }},
        // A level opened with the file changed since the course home read it:
        // refused at its opening, before any key, and back to the course home.
        {"a level", OneLineLevelWindow::Name,
         [&](FormWindow &w) {
             if (!w.isLoaded())
                 return QStringList();
             auto &level = static_cast<OneLineLevelWindow &>(w);
             return texte({level.lblLektion(), level.lblDurchgang(), level.lblErfolg(),
                           level.lblGenau()});
         }},
        spiel(3),
        spiel(4),
        spiel(5),
        // The statistics have no window for such a file.
        {"the statistics", u"Konto"_s,
         [&](FormWindow &w) { return w.isLoaded() ? QStringList{u"a window"_s} : QStringList(); }},
    };
    imLauf(u"Lena._"_s);
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        {
            QFile f(kontoPfad());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(change.bytes), change.bytes.size());
        }
        for (const Window &window : windows) {
            SCOPED_TRACE(window.name);
            meldungen.clear();
            FormWindow *w = registry->window(window.fenster);
            w->show();
            settle();
            ASSERT_FALSE(meldungen.empty());
            EXPECT_TRUE(meldungen.back().text.contains(u"ist kein Konto"_s))
                << meldungen.back().text.toStdString();
            EXPECT_TRUE(meldungen.back().text.contains(u"Lehrkraft"_s));
            EXPECT_EQ(window.figures(*w), QStringList());
            EXPECT_EQ(kontoBytes(), change.bytes);
            w->unload();
            registry->window(CourseHomeWindow::Name)->unload();
            settle();
        }
    }
}

} // namespace
} // namespace tpx
