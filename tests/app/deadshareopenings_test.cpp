// Every window a child opens, and the way back to the title page, against a
// share whose server stops answering (smbnetfs holds a call for 20 seconds
// and more): the window reads nothing on its own thread, so it is on the
// screen and painted at once; it says in itself, not in a box that would
// take the child's keys, that the data folder does not answer once its
// reads have waited two seconds, and it fills in when the server answers.
#include "course/coursehomewindow.h"
#include "course/flowingtextlevelwindow.h"
#include "keyboard/textdisplaywidget.h"
#include "course/onelinelevelwindow.h"
#include "forms/exercises.h"
#include "forms/messagedialog.h"
#include "games/gamecore.h"
#include "games/gamewindow.h"
#include "programruntesting.h"
#include "shell/kontowindow.h"
#include "shell/titlepagewindow.h"
#include "records/fileseams.h"
#include "records/satzspeicher.h"
#include "support/deadshare.h"
#include "support/typing.h"
#include "texttyping/textexercisewindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace tpx {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::settle;

class DeadShareOpenings : public testing::TitlePageRunTest {
  protected:
    void SetUp() override
    {
        TitlePageRunTest::SetUp();
        // Lena's windows, opened as the title page opens them.
        lauf().AktuelleGruppe = u"3a/"_s;
        lauf().AktuellesKonto = u"Lena._"_s;
        stelle(3, 2);
        ASSERT_TRUE(konto()
                        .schreibe({{Kontosatz::KontoTexte, Satzwert::fromInteger(5)},
                                   {Kontosatz::KontoHighWolken, Satzwert::fromLong(310)},
                                   {Kontosatz::KontoHighSteine, Satzwert::fromLong(320)},
                                   {Kontosatz::KontoHighFliessband, Satzwert::fromLong(330)}})
                        .ok());
    }

    // The window is on the screen and painted at once, and its thread
    // opened nothing on the share.
    static void amSchirm(FormWindow &w, test::DeadShare &share, const testing::PaintCount &paints)
    {
        EXPECT_EQ(share.opensOnTheWindowThread(), 0);
        ASSERT_TRUE(w.isLoaded());
        EXPECT_TRUE(w.form()->isVisible());
        EXPECT_GT(paints.count(), 0);
    }

    std::vector<Meldung> meldungen;
    ScopedMeldungsAnzeige anzeige{[this](const Meldung &m) { meldungen.push_back(m); }};
};

// A window of the table, and how it shows what it holds at once (nothing
// of the child's while the reads are on the way; the title page the choice
// it holds), that the data folder does not answer, and that it has filled in.
struct Opening {
    const char *name;
    QString fenster;
    std::function<bool(FormWindow &)> sagtAusfall;
    std::function<bool(FormWindow &)> gefuellt;
    std::function<bool(FormWindow &)> sofort;
};

GameWindow &spiel(FormWindow &w)
{
    return static_cast<GameWindow &>(w);
}

Opening spielOeffnen(int nummer, const char *name, const QString &high)
{
    return {name, uebungNummer(nummer)->fenster,
            [](FormWindow &w) {
                return spiel(w).lblLektion()->text() == GameCore::Ausfallhinweis &&
                       !spiel(w).cmdNeuesSpiel()->isEnabled();
            },
            [high](FormWindow &w) {
                return spiel(w).lblLektion()->text() == u"Lektion 3 (Stufe 2)"_s &&
                       spiel(w).lblHigh()->text() == high && spiel(w).cmdNeuesSpiel()->isEnabled();
            },
            [](FormWindow &w) {
                return spiel(w).lblLektion()->text().isEmpty() &&
                       spiel(w).lblHigh()->text().isEmpty() &&
                       !spiel(w).cmdNeuesSpiel()->isEnabled();
            }};
}

// What the window's labels show, for a failure's message.
std::string zustand(FormWindow &w)
{
    QStringList shown;
    const auto labels = w.form()->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        if (!label->text().isEmpty())
            shown << label->objectName() + u"="_s + label->text() +
                         (label->isVisible() ? QString() : u" (hidden)"_s);
    return shown.join(u" | "_s).toStdString();
}

TEST_F(DeadShareOpenings, everyWindowIsOnTheScreenAtOnceAndSaysInItselfThatTheShareIsAway)
{
    const auto kursheim = [](FormWindow &w) -> CourseHomeWindow & {
        return static_cast<CourseHomeWindow &>(w);
    };
    const auto text = [](FormWindow &w) -> TextExerciseWindow & {
        return static_cast<TextExerciseWindow &>(w);
    };
    const auto statistik = [](FormWindow &w) -> KontoWindow & {
        return static_cast<KontoWindow &>(w);
    };
    const auto titelseite = [](FormWindow &w) -> TitlePageWindow & {
        return static_cast<TitlePageWindow &>(w);
    };
    const std::vector<Opening> openings = {
        {"the course home", CourseHomeWindow::Name,
         [&](FormWindow &w) {
             return kursheim(w).lblHinweisName()->text() == CourseHomeWindow::Ausfallhinweis &&
                    !kursheim(w).cmdNeuesSpiel()->isEnabled();
         },
         [&](FormWindow &w) {
             return kursheim(w).lblLektion()->text() == u"Lektion 3"_s &&
                    kursheim(w).cmdNeuesSpiel()->isEnabled();
         },
         [&](FormWindow &w) {
             return kursheim(w).lblLektion()->text().isEmpty() &&
                    kursheim(w).lblHinweisName()->text().isEmpty() &&
                    !kursheim(w).cmdNeuesSpiel()->isEnabled();
         }},
        {"the text exercise", TextExerciseWindow::windowName(),
         [&](FormWindow &w) {
             return text(w).lblHinweis()->isVisible() &&
                    text(w).lblHinweis()->text() == TextExerciseWindow::Ausfallhinweis;
         },
         [&](FormWindow &w) {
             return text(w).exercise() && text(w).exercise()->characterCount() > 0 &&
                    text(w).lblRichtig()->text() == u"5"_s && !text(w).lblHinweis()->isVisible();
         },
         [&](FormWindow &w) {
             return !text(w).exercise() && text(w).lblRichtig()->text().isEmpty() &&
                    !text(w).lblHinweis()->isVisible();
         }},
        spielOeffnen(3, "the clouds", u"310"_s),
        spielOeffnen(4, "the falling stones", u"320"_s),
        spielOeffnen(5, "the belt", u"330"_s),
        {"the account statistics", u"Konto"_s,
         [&](FormWindow &w) {
             return statistik(w).lblHinweis()->isVisible() &&
                    statistik(w).lblHinweis()->text() == KontoWindow::Ausfallhinweis &&
                    statistik(w).lblLektion()->text().isEmpty();
         },
         [&](FormWindow &w) {
             return statistik(w).lblLektion()->text() == u"3"_s &&
                    statistik(w).lblRichtig()->text() == u"5"_s &&
                    !statistik(w).lblHinweis()->isVisible();
         },
         [&](FormWindow &w) {
             return statistik(w).lblLektion()->text().isEmpty() &&
                    !statistik(w).lblHinweis()->isVisible();
         }},
        // Back from an exercise: the child's choice as the page holds it,
        // the group choice with the outage once the check of the group has
        // waited, the choice again once the server answers.
        {"the title page's way back", u"Lern1"_s,
         [&](FormWindow &w) {
             return titelseite(w).txtAusfall()->isVisible() &&
                    titelseite(w).rahmen(TitlePageWindow::Rahmen::Klasse)->isVisible();
         },
         [&](FormWindow &w) {
             return titelseite(w).rahmen(TitlePageWindow::Rahmen::Sprache)->isVisible() &&
                    titelseite(w).cmdUebung(2)->isEnabled() &&
                    !titelseite(w).txtAusfall()->isVisible();
         },
         [&](FormWindow &w) {
             return titelseite(w).rahmen(TitlePageWindow::Rahmen::Sprache)->isVisible() &&
                    titelseite(w).lblName()->text() == u"Lena"_s &&
                    !titelseite(w).txtAusfall()->isVisible();
         }},
    };
    for (const Opening &o : openings) {
        SCOPED_TRACE(o.name);
        meldungen.clear();
        FormWindow *w = registry->window(o.fenster);
        ASSERT_NE(w, nullptr);
        std::unique_ptr<test::DeadShare> share;
        if (o.fenster == u"Lern1"_s) {
            // Chosen while the share answered, then off to an exercise.
            ASSERT_NO_FATAL_FAILURE(uebungWaehlen(2));
            auto *exercise = registry->window<TextExerciseWindow>(TextExerciseWindow::windowName());
            ASSERT_TRUE(exercise->isLoaded());
            share = std::make_unique<test::DeadShare>();
            QTest::mouseClick(exercise->imgEnde(), Qt::LeftButton);
            // The page is loaded anew by the way back: its paints counted
            // from its load on.
            ASSERT_TRUE(w->isLoaded());
        } else {
            share = std::make_unique<test::DeadShare>();
            w->load();
        }
        testing::PaintCount paints(w->form());
        if (o.fenster != u"Lern1"_s)
            w->show();
        settle();
        ASSERT_NO_FATAL_FAILURE(amSchirm(*w, *share, paints));
        EXPECT_TRUE(o.sofort(*w)) << zustand(*w);
        EXPECT_FALSE(o.sagtAusfall(*w));

        const auto takt = [w] {
            if (auto *k = qobject_cast<CourseHomeWindow *>(w))
                k->leseTakt();
            else if (auto *t = qobject_cast<TextExerciseWindow *>(w))
                t->leseTakt();
            else if (auto *g = qobject_cast<GameWindow *>(w))
                g->leseTakt();
            else if (auto *s = qobject_cast<KontoWindow *>(w))
                s->leseTakt();
            else if (auto *p = qobject_cast<TitlePageWindow *>(w))
                p->leseTakt();
        };
        share->pass(kLesenBisAusfall - std::chrono::milliseconds(1));
        takt();
        EXPECT_FALSE(o.sagtAusfall(*w));
        share->pass(std::chrono::milliseconds(1));
        takt();
        EXPECT_TRUE(o.sagtAusfall(*w)) << zustand(*w);
        EXPECT_TRUE(meldungen.empty()) << meldungen.front().text.toStdString();

        share->answer();
        takt();
        settle();
        EXPECT_TRUE(o.gefuellt(*w)) << zustand(*w);
        EXPECT_TRUE(meldungen.empty()) << meldungen.front().text.toStdString();
        share.reset();
        w->unload();
        registry->window(u"Lern1"_s)->unload();
        settle();
    }
}

// A level opened from the course home: the window is there at once with no
// line to type and takes no key as typed; once its reads have waited two
// seconds a line over the keyboard (no box) says the data folder does not
// answer, and once the server answers the level is set up at the child's
// place, the line goes and the keys count.
TEST_F(DeadShareOpenings, aLevelIsOnTheScreenAtOnceAndFillsInWhenTheShareAnswers)
{
    struct Level {
        const char *name;
        int lektion;
        QString fenster;
    };
    const Level levels[] = {
        {"a one-line level", 3, OneLineLevelWindow::Name},
        {"a flowing-text level", 5, FlowingTextLevelWindow::Name},
    };
    for (const Level &level : levels) {
        SCOPED_TRACE(level.name);
        meldungen.clear();
        stelle(level.lektion, 1);
        auto *w = registry->window<LevelWindow>(level.fenster);
        ASSERT_NE(w, nullptr);
        auto share = std::make_unique<test::DeadShare>();
        w->load();
        testing::PaintCount paints(w->form());
        w->show();
        settle();
        ASSERT_NO_FATAL_FAILURE(amSchirm(*w, *share, paints));
        // Nothing of the child's: no place, no count of passes.
        EXPECT_FALSE(w->lblLektion()->text().contains(u"Lektion"_s)) << zustand(*w);
        EXPECT_FALSE(zustand(*w).find("/ 1") != std::string::npos) << zustand(*w);
        // Keys before the level is there count for nothing.
        const auto position = [w]() {
            if (auto *one = qobject_cast<OneLineLevelWindow *>(w))
                return one->level()->position();
            return static_cast<FlowingTextLevelWindow *>(w)->level()->position();
        };
        const auto text = [w]() {
            if (auto *one = qobject_cast<OneLineLevelWindow *>(w))
                return one->level()->setup().levelText;
            return static_cast<FlowingTextLevelWindow *>(w)->level()->setup().levelText;
        };
        // Where the child's keys go: the flowing text takes them at its picture.
        const auto tippen = [w](const QString &keys) {
            auto *flowing = qobject_cast<FlowingTextLevelWindow *>(w);
            test::typeText(flowing ? static_cast<QWidget *>(flowing->picture1()) : w->form(), keys);
        };
        tippen(u"as"_s);
        const auto stoerung = [w] { return w->lblStoerung() && w->lblStoerung()->isVisible(); };
        share->pass(kLesenBisAusfall - std::chrono::milliseconds(1));
        QTest::qWait(60);
        EXPECT_FALSE(stoerung());
        share->pass(std::chrono::milliseconds(1));
        QTest::qWait(60);
        ASSERT_TRUE(stoerung()) << zustand(*w);
        EXPECT_EQ(w->lblStoerung()->text(), ablageNichtErreichbarLesenText());
        EXPECT_TRUE(meldungen.empty()) << meldungen.front().text.toStdString();

        share->answer();
        QTest::qWait(60);
        settle();
        EXPECT_EQ(w->lblLektion()->text(), u"Lektion %1 (Stufe 1)"_s.arg(level.lektion))
            << zustand(*w);
        if (auto *one = qobject_cast<OneLineLevelWindow *>(w))
            EXPECT_EQ(one->lblDurchgang()->text(), u"1"_s);
        EXPECT_FALSE(stoerung());
        EXPECT_TRUE(meldungen.empty()) << meldungen.front().text.toStdString();
        // The keys typed while the level was away left no mark; the first
        // key of the text now counts.
        const int vorher = position();
        ASSERT_FALSE(text().isEmpty());
        tippen(text().left(1));
        EXPECT_EQ(position(), vorher + 1);
        share.reset();
        w->unload();
        settle();
    }
}

// The share's client gives up on the level's opening read (smbnetfs does
// after 20 seconds): the child stays in the level with the line that says
// why, no box sends her back, and the read is given again until the share
// answers.
TEST_F(DeadShareOpenings, aLevelWhoseOpeningReadFailsWaitsInItsLineAndReadsAgain)
{
    stelle(3, 1);
    BackgroundWriter::Clock::time_point now = BackgroundWriter::Clock::now();
    BackgroundWriter::setNow([&now] { return now; });
    auto *w = registry->window<OneLineLevelWindow>(OneLineLevelWindow::Name);
    injectFileFault(EIO);
    w->load();
    w->show();
    QTest::qWait(60);
    ASSERT_TRUE(w->isLoaded());
    ASSERT_NE(w->lblStoerung(), nullptr);
    EXPECT_TRUE(w->lblStoerung()->isVisible());
    EXPECT_TRUE(meldungen.empty()) << meldungen.front().text.toStdString();
    EXPECT_TRUE(w->lblLektion()->text().isEmpty());

    clearFileFault();
    QTest::qWait(60);
    EXPECT_TRUE(w->lblLektion()->text().isEmpty());
    now += RunAccount::kWarteBisAusfall;
    QTest::qWait(60);
    settle();
    EXPECT_EQ(w->lblLektion()->text(), u"Lektion 3 (Stufe 1)"_s);
    EXPECT_FALSE(w->lblStoerung()->isVisible());
    EXPECT_TRUE(meldungen.empty()) << meldungen.front().text.toStdString();
    w->unload();
    BackgroundWriter::setNow({});
}

} // namespace
} // namespace tpx
