#include "course/coursehomewindow.h"
#include "course/coursewindows.h"
#include "course/levelrecords.h"
#include "course/onelinelevelrowwidget.h"
#include "course/onelinelevelwindow.h"
#include "coursewindowtesting.h"
#include "forms/exercises.h"
#include "forms/messagedialog.h"
#include "keyboard/keyboardwidget.h"
#include "platform/codepage1252.h"
#include "platform/keyinput.h"
#include "records/backgroundwriter.h"
#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/kursstand.h"
#include "records/lektionsplan.h"
#include "records/safefiles.h"
#include "records/satzspeicher.h"
#include "records/sharedstate.h"
#include "support/deadshare.h"
#include "support/tempdatafolder.h"
#include "support/typing.h"
#include "support/windowtesting.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using namespace tpx;
using namespace tpx::testing;

namespace {

const QString Knopf = QStringLiteral("knopf.wav");
const QString Falsch = QStringLiteral("falsch.wav");
const QString Ding = QStringLiteral("typewriterding.wav");

// Adds up the regions a widget repaints.
class PaintRecorder final : public QObject {
  public:
    PaintRecorder(QWidget *widget, QRegion &painted) : painted_(painted)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted_ += static_cast<QPaintEvent *>(event)->region();
        return false;
    }

  private:
    QRegion &painted_;
};

// The account Lena of 3a in a fresh data folder, whose lesson 1 the test
// writes itself; the course home is a stub, the clock moves by hand.
class OneLineWindowTest : public CourseWindowTest {
  protected:
    void SetUp() override
    {
        CourseWindowTest::SetUp();
        setRecord(Kontosatz::KontoWdh, 1);
    }
    void registerWindows() override
    {
        home = stub(kurs().fenster);
        stub(QStringLiteral("Lern1"));
        registry->registerWindow(OneLineLevelWindow::Name,
                                 [this] { return std::make_unique<OneLineLevelWindow>(clock); });
    }

    // Lesson 1 with the given level texts.
    void writeLesson(const QStringList &levels) const
    {
        QString text = QStringLiteral("%1\r\nEinzeiler\r\nProbe\r\n").arg(levels.size());
        for (int k = 0; k < levels.size(); ++k)
            text += QStringLiteral("Unterstufe%1\r\nStufe %1\r\n%2\r\nHinweis\r\n")
                        .arg(k + 1)
                        .arg(levels[k]);
        QFile file(lektionsplanPfad(data.root(), 1));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(cp1252::encode(text));
    }

    // What the window's text rows show on the screen, once the events are
    // handled.
    QImage rowsOnScreen(OneLineLevelWindow *w)
    {
        settle();
        QWidget *rows = w->rows();
        return rows->screen()
            ->grabWindow(w->form()->winId())
            .toImage()
            .copy(rows->geometry())
            .convertToFormat(QImage::Format_RGB32);
    }

    void setRecord(Kontosatz satz, int value) const
    {
        ASSERT_TRUE(konto().schreibe(satz, Satzwert::fromInteger(qint16(value))).ok());
    }

    OneLineLevelWindow *open(const QStringList &levels = {QStringLiteral("asdf jklö")})
    {
        writeLesson(levels);
        auto *w = registry->window<OneLineLevelWindow>(OneLineLevelWindow::Name);
        w->show();
        player.clear();
        return w;
    }
    void type(OneLineLevelWindow *w, const QString &text) { test::typeText(w->form(), text); }

    ManualClock clock;
    StubMainWindow *home = nullptr;
};

TEST_F(OneLineWindowTest, typedKeysFillTheEchoRowAndTheCountersAsTheModelSays)
{
    OneLineLevelWindow *w = open();
    OneLineLevelRowWidget *rows = w->rows();
    EXPECT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 1 (Stufe 1)"));
    EXPECT_EQ(w->lblGenau()->text(), QStringLiteral("100,00 %"));
    EXPECT_EQ(w->lblErfolg()->text(), QStringLiteral("0 / 1"));
    EXPECT_EQ(w->lblDurchgang()->text(), QStringLiteral("1"));
    // Nine characters and the Enter cell; nothing after it.
    EXPECT_EQ(rows->templateCell(9).text, QStringLiteral("ö"));
    EXPECT_TRUE(rows->templateCell(10).shown);
    EXPECT_TRUE(rows->templateCell(10).text.isEmpty());
    EXPECT_FALSE(rows->templateCell(11).shown);
    EXPECT_FALSE(rows->echoCell(11).shown);

    type(w, QStringLiteral("as"));
    EXPECT_EQ(w->level()->position(), 3);
    EXPECT_EQ(rows->echoCell(1).text, QStringLiteral("a"));
    EXPECT_EQ(rows->echoCell(2).text, QStringLiteral("s"));
    EXPECT_EQ(rows->echoCell(2).background, OneLineLevelRowWidget::kEchoBack);
    EXPECT_EQ(rows->cursorColumn(3), OneLineLevelRowWidget::kColumnDark);
    EXPECT_EQ(rows->cursorColumn(2), OneLineLevelRowWidget::kColumnWhite);

    // "D" where "d" is due: a counted error, the cell turns red and keeps its text.
    type(w, QStringLiteral("DD"));
    EXPECT_EQ(rows->echoCell(3).background, OneLineLevelRowWidget::kErrorBack);
    EXPECT_TRUE(rows->echoCell(3).text.isEmpty());
    EXPECT_EQ(w->lblFehler()->text(), QStringLiteral("2"));
    // Lesson 1, cell 3: (100 + 100 × 2 / 3) / 2 after the first error, then
    // (83,33 + 100 × 1 / 3) / 2 after the second, as stored.
    const double stored = *konto().lies(Kontosatz::KontoGenau).number();
    EXPECT_DOUBLE_EQ(stored, ((100.0 + 200.0 / 3.0) / 2.0 + 100.0 / 3.0) / 2.0);
    EXPECT_EQ(w->lblGenau()->text(), QStringLiteral("58,33 %"));

    type(w, QStringLiteral("d"));
    EXPECT_EQ(rows->echoCell(3).background, OneLineLevelRowWidget::kEchoBack);
    EXPECT_EQ(rows->echoCell(3).text, QStringLiteral("d"));
    EXPECT_EQ(w->level()->position(), 4);
}

// A key repaints only the columns it changed; what the rows then show is what
// a repaint of the whole shows.
TEST_F(OneLineWindowTest, keysRepaintOnlyTheirColumnsAndShowWhatAWholeRepaintShows)
{
    OneLineLevelWindow *w = open({QStringLiteral("asdf jkl\u00f6 asdf")});
    OneLineLevelRowWidget *rows = w->rows();
    const auto shown = [&] { return rowsOnScreen(w); };
    QRegion painted;
    PaintRecorder recorder(rows, painted);
    shown();
    for (const QString &keys : {QStringLiteral("a"), QStringLiteral("sX"), QStringLiteral("df")}) {
        painted = QRegion();
        type(w, keys);
        const QImage stepwise = shown();
        EXPECT_LE(painted.boundingRect().width(), 4 * OneLineLevel::kCellPitch)
            << keys.toStdString();
        rows->repaint();
        EXPECT_TRUE(stepwise == shown()) << keys.toStdString();
        w->cursorTakt(); // the blink repaints the cursor's column
        const QImage blinked = shown();
        rows->repaint();
        EXPECT_TRUE(blinked == shown()) << keys.toStdString();
    }
}

TEST_F(OneLineWindowTest, cursorColumnBlinksEveryTwoHundredMilliseconds)
{
    OneLineLevelWindow *w = open();
    type(w, QStringLiteral("a"));
    EXPECT_EQ(w->rows()->cursorColumn(2), OneLineLevelRowWidget::kColumnDark);
    clock.advance(200);
    w->cursorTakt();
    EXPECT_EQ(w->rows()->cursorColumn(2), OneLineLevelRowWidget::kColumnLight);
    clock.advance(200);
    EXPECT_EQ(w->rows()->cursorColumn(2), OneLineLevelRowWidget::kColumnDark);
}

TEST_F(OneLineWindowTest, soundsFollowTheKeysClickFalschAndTheFinalDing)
{
    struct Case {
        const char16_t *keys;
        QStringList sounds;
    };
    // The line is "asdf jklö"; each case starts at cell 1 of a new window.
    const std::vector<Case> cases{
        // The double quote has no key: no click, and at cell 1 no error either.
        {u"\"", {}},
        // A wrong key at cell 1 only clicks.
        {u"x", {Knopf}},
        // A counted error clicks, then plays "falsch.wav".
        {u"ax", {Knopf, Knopf, Falsch}},
        // Backspace is judged like any other key.
        {u"a\b", {Knopf, Knopf, Falsch}},
        // Enter before the end is an error; at the Enter cell a wrong key only clicks.
        {u"a\r", {Knopf, Knopf, Falsch}},
        {u"asdf jklöx", QStringList(10, Knopf)},
        {u"asdf jklö\r", QStringList(10, Knopf) << Ding},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.keys).toStdString());
        OneLineLevelWindow *w = open();
        type(w, QString::fromUtf16(c.keys));
        EXPECT_EQ(sounds(), c.sounds);
        w->unload();
        settle();
    }
}

TEST_F(OneLineWindowTest, guidanceShowsTheNextCharacterAndEnterAfterTheLine)
{
    OneLineLevelWindow *w = open({QStringLiteral("aS")});
    const KeyboardModel &keys = w->keyboard()->model();
    EXPECT_EQ(keys.fingertip().caption, QStringLiteral("a"));
    EXPECT_TRUE(keys.fingerVisible(1));
    type(w, QStringLiteral("a"));
    EXPECT_EQ(keys.fingertip().caption, QStringLiteral("S"));
    EXPECT_TRUE(keys.fingerVisible(2));
    EXPECT_FALSE(keys.fingerVisible(1));
    type(w, QStringLiteral("S"));
    EXPECT_TRUE(keys.fingerVisible(10));
    EXPECT_TRUE(keys.frameVisible());
    // The typed key flashes; Shift flashed with its key-down.
    EXPECT_TRUE(w->keyboard()->flash().isLit(31));
}

TEST_F(OneLineWindowTest, fullLineShowsTheEndMarkerInCellFiftySix)
{
    OneLineLevelWindow *w = open({QString(60, u'f')});
    EXPECT_TRUE(w->rows()->templateCell(55).shown);
    EXPECT_TRUE(w->rows()->templateCell(56).mark);
    EXPECT_TRUE(w->rows()->echoCell(56).shown);
    type(w, QString(55, u'f'));
    EXPECT_EQ(w->level()->position(), 56);
    EXPECT_EQ(w->keyboard()->model().fingertip().kind, GlyphKind::Symbol);
}

TEST_F(OneLineWindowTest, bookletPanelCoversKeyboardAndTemplateOnlyWithRecordOne)
{
    struct Case {
        int record;
        bool shown;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.record);
        setRecord(Kontosatz::KontoVorlage, c.record);
        OneLineLevelWindow *w = open();
        QWidget *panel = w->frmVorlage();
        EXPECT_EQ(panel->isVisible(), c.shown);
        if (c.shown) {
            // Above the keyboard and the template row, below it the echo row.
            EXPECT_TRUE(panel->geometry().contains(QRect(45, 43, 716, 367)));
            EXPECT_GE(panel->geometry().bottom() + 1,
                      OneLineLevelRowWidget::kTemplateTop + OneLineLevelRowWidget::kCellHeight);
            EXPECT_LE(panel->geometry().bottom(), OneLineLevelRowWidget::kEchoTop);
            for (const QPoint at : {QPoint(400, 200), QPoint(100, 440)}) {
                QWidget *top = w->form()->childAt(at);
                EXPECT_TRUE(top == panel || panel->isAncestorOf(top));
            }
            // Typing goes on as usual.
            type(w, QStringLiteral("ax"));
            EXPECT_EQ(w->lblFehler()->text(), QStringLiteral("1"));
        }
        w->unload();
        settle();
    }
}

TEST_F(OneLineWindowTest, timeBarGrowsTurnsRedAndStaysFullWhenTimeIsUp)
{
    setRecord(Kontosatz::KontoBalken, 1);
    OneLineLevelWindow *w = open({QString(20, u'j')});
    QLabel *bar = w->lblZeit();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(w->zeitbalkenLaeuft());

    type(w, QStringLiteral("jj"));
    EXPECT_TRUE(w->zeitbalkenLaeuft());
    // Half a second: about seven pixels, well left of cell 3's right edge.
    clock.advance(500);
    w->zeitbalkenTakt();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), int(std::lround(0.5 * 785 / 56)));
    EXPECT_EQ(bar->palette().color(QPalette::Window), OneLineLevelWindow::kBarGreen);
    EXPECT_EQ(bar->text(), QStringLiteral("1 sek"));

    // Five seconds on cell 3: the bar has passed the cell, so it is red.
    clock.advance(4500);
    w->zeitbalkenTakt();
    EXPECT_EQ(bar->palette().color(QPalette::Window), OneLineLevelWindow::kBarRed);
    EXPECT_EQ(bar->text(), QStringLiteral("5 sek"));

    // The bar reaches the Enter cell 21 after about 21 seconds: full, the limit shown.
    clock.advance(17000);
    w->zeitbalkenTakt();
    EXPECT_EQ(bar->width(), 785);
    EXPECT_EQ(bar->text(), QStringLiteral("56 sek"));
    EXPECT_EQ(bar->palette().color(QPalette::Window), OneLineLevelWindow::kBarRed);
    EXPECT_FALSE(w->zeitbalkenLaeuft());

    // Typing goes on, but the pass does not count; the next pass empties the bar.
    type(w, QString(18, u'j') + QStringLiteral("\r"));
    EXPECT_EQ(w->lblErfolg()->text(), QStringLiteral("0 / 1"));
    EXPECT_EQ(w->lblDurchgang()->text(), QStringLiteral("2"));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(w->isLoaded());
}

// Pace 3, a full line: 16.8 s for the 56 cells. A child who reaches the
// Enter cell only after the bar turned full and red stays red and gets no
// pass; one who finishes in time does.
TEST_F(OneLineWindowTest, fullLineFinishedAfterTheTimeRanOutIsNotCounted)
{
    setRecord(Kontosatz::KontoBalken, 1);
    setRecord(Kontosatz::KontoSpeed, 3);
    setRecord(Kontosatz::KontoWdh, 2);
    OneLineLevelWindow *w = open({QString(55, u'j')});
    QLabel *bar = w->lblZeit();

    type(w, QString(40, u'j'));
    clock.advance(17000);
    w->zeitbalkenTakt();
    EXPECT_FALSE(w->zeitbalkenLaeuft());
    EXPECT_EQ(bar->text(), QStringLiteral("16,8 sek"));
    EXPECT_EQ(bar->palette().color(QPalette::Window), OneLineLevelWindow::kBarRed);
    clock.advance(1000);
    type(w, QString(15, u'j'));
    EXPECT_EQ(w->level()->position(), 56);
    EXPECT_EQ(bar->palette().color(QPalette::Window), OneLineLevelWindow::kBarRed);
    type(w, QStringLiteral("\r"));
    ASSERT_EQ(w->lblErfolg()->text(), QStringLiteral("0 / 2"));
    EXPECT_EQ(w->lblDurchgang()->text(), QStringLiteral("2"));

    type(w, QString(55, u'j'));
    clock.advance(10000);
    w->zeitbalkenTakt();
    EXPECT_EQ(bar->palette().color(QPalette::Window), OneLineLevelWindow::kBarGreen);
    type(w, QStringLiteral("\r"));
    EXPECT_EQ(w->lblErfolg()->text(), QStringLiteral("1 / 2"));
    EXPECT_EQ(konto().lies(Kontosatz::KontoStufe).number().value_or(-1), 0);
}

TEST_F(OneLineWindowTest, withoutTheTimeOptionTheBarNeverShows)
{
    OneLineLevelWindow *w = open({QString(5, u'j')});
    type(w, QStringLiteral("jj"));
    clock.advance(30000);
    w->zeitbalkenTakt();
    EXPECT_FALSE(w->lblZeit()->isVisible());
    EXPECT_FALSE(w->zeitbalkenLaeuft());
}

// The strict mode's pause ends while the error's write waits for a server
// that stopped answering: the new pass is set up as the last one was, and
// the window's thread opens nothing on the share (smbnetfs would hold it for
// 20 seconds and more).
TEST_F(OneLineWindowTest, aPauseThatEndsWhileTheWritesWaitReadsNothingOnTheWindowThread)
{
    setRecord(Kontosatz::KontoDurchgang, 1);
    OneLineLevelWindow *w = open();
    test::DeadShare share;
    type(w, QStringLiteral("ax"));
    ASSERT_TRUE(w->level()->paused());
    clock.advance(2001);
    w->pausenTakt();
    EXPECT_FALSE(w->level()->paused());
    EXPECT_EQ(w->lblDurchgang()->text(), QStringLiteral("2"));
    EXPECT_EQ(share.opensOnTheWindowThread(), 0);
    type(w, QStringLiteral("a"));
    EXPECT_EQ(w->level()->position(), 2);
    share.answer();
    EXPECT_EQ(share.opensOnTheWindowThread(), 0);
}

TEST_F(OneLineWindowTest, strictModeHoldsTheKeysOfThePauseForTheNewPass)
{
    setRecord(Kontosatz::KontoDurchgang, 1);
    OneLineLevelWindow *w = open();
    type(w, QStringLiteral("ax"));
    EXPECT_TRUE(w->level()->paused());
    EXPECT_EQ(w->rows()->echoCell(2).text, QStringLiteral("x"));
    EXPECT_EQ(w->rows()->echoCell(2).background, OneLineLevelRowWidget::kErrorBack);
    EXPECT_EQ(sounds(), (QStringList{Knopf, Knopf, Falsch}));

    // Keys of the pause neither flash nor sound yet.
    type(w, QStringLiteral("as"));
    EXPECT_EQ(sounds().size(), 3);
    EXPECT_EQ(w->level()->position(), 2);
    clock.advance(2000);
    w->pausenTakt();
    EXPECT_TRUE(w->level()->paused());

    clock.advance(1);
    w->pausenTakt();
    EXPECT_FALSE(w->level()->paused());
    EXPECT_EQ(w->lblDurchgang()->text(), QStringLiteral("2"));
    EXPECT_EQ(w->lblFehler()->text(), QStringLiteral("0"));
    EXPECT_EQ(w->lblErfolg()->text(), QStringLiteral("0 / 1"));
    // ... and are typed into the new pass, in order.
    EXPECT_EQ(w->level()->position(), 3);
    EXPECT_EQ(w->rows()->echoCell(2).text, QStringLiteral("s"));
    EXPECT_EQ(sounds().size(), 5);
}

TEST_F(OneLineWindowTest, levelDoneStoresTheNextLevelAndGoesToTheCourseHome)
{
    setRecord(Kontosatz::KontoWdh, 2);
    OneLineLevelWindow *w = open({QStringLiteral("as"), QStringLiteral("df")});
    type(w, QStringLiteral("as\r"));
    EXPECT_EQ(w->lblErfolg()->text(), QStringLiteral("1 / 2"));
    EXPECT_EQ(konto().lies(Kontosatz::KontoStufe).number().value_or(-1), 0);
    type(w, QStringLiteral("as\r"));
    settle();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(registry->mainWindow(), home);
    EXPECT_TRUE(konto().lies(Kontosatz::KontoLektion).sameAs(Satzwert::fromInteger(1)));
    EXPECT_TRUE(konto().lies(Kontosatz::KontoStufe).sameAs(Satzwert::fromInteger(2)));
    EXPECT_TRUE(konto().lies(Kontosatz::KontoGenau).sameAs(Satzwert::fromDouble(100)));
}

TEST_F(OneLineWindowTest, failedAccuracyWriteShowsTheMessageAndCreatesNoAccount)
{
    std::vector<Meldung> shown;
    ScopedMeldungsAnzeige recorder([&](const Meldung &m) { shown.push_back(m); });
    OneLineLevelWindow *w = open();
    const QString path = konto().path();
    ASSERT_TRUE(QFile::remove(path));
    type(w, QStringLiteral("a"));
    settle();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].text.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(registry->mainWindow(), home);
}

// The data folder away for a moment while the child types: a file that is
// gone ends the level as before; a share that can't be reached keeps the
// window with its passes, says so in the window's outage line (a box would
// take the keys the child types on) and stores at the next key.
TEST_F(OneLineWindowTest, anOutageKeepsTheWindowSaysSoInItsLineAndTheNextKeyStores)
{
    // A read-only account (a missing right) keeps the window as well, but
    // is told as what it is: the teacher has to give the right.
    struct Case {
        int error;
        bool windowKept;
        const char *says;
    };
    const Case cases[] = {
        {ENOENT, false, "gibt es nicht mehr"}, {EIO, true, "nicht erreichbar"},
        {ETIMEDOUT, true, "nicht erreichbar"}, {EHOSTDOWN, true, "nicht erreichbar"},
        {ESTALE, true, "nicht erreichbar"},    {EACCES, true, "sag deiner Lehrkraft Bescheid"},
        {EPERM, true, "Schreibrecht"},         {EROFS, true, "Schreibrecht"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<Meldung> shown;
        ScopedMeldungsAnzeige recorder([&](const Meldung &m) { shown.push_back(m); });
        OneLineLevelWindow *w = open();
        const QByteArray before = kontoBytes();
        injectFileFault(c.error);
        type(w, QStringLiteral("asd"));
        settle();
        clearFileFault();
        EXPECT_EQ(kontoBytes(), before);
        EXPECT_EQ(w->isLoaded(), c.windowKept);
        if (!c.windowKept) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8(c.says)))
                << shown[0].text.toStdString();
            EXPECT_EQ(registry->mainWindow(), home);
            continue;
        }
        EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
        QLabel *line = w->lblStoerung();
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_TRUE(line->text().contains(QString::fromUtf8(c.says))) << line->text().toStdString();
        EXPECT_EQ(line->text().contains(QStringLiteral("nicht erreichbar")),
                  c.error != EACCES && c.error != EPERM && c.error != EROFS)
            << line->text().toStdString();
        EXPECT_EQ(line->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(w->level()->position(), 4);
        type(w, QStringLiteral("f"));
        settle();
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(line->isVisible()) << "a write went through again";
        EXPECT_TRUE(konto().lies(Kontosatz::KontoGenau).sameAs(Satzwert::fromDouble(100)));
        QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(konto().schreibe(Kontosatz::KontoGenau, Satzwert::fromInteger(0)).ok());
    }
}

// A child who types on through the outage line, as it asks, loses no key
// and makes no error: the line takes none of them, and the pass ends where
// the keys take it. The keys typed before the share came back are stored.
TEST_F(OneLineWindowTest, typingOnThroughTheOutageLineCostsNoKeyAndNoError)
{
    setRecord(Kontosatz::KontoWdh, 2);
    std::vector<Meldung> shown;
    ScopedMeldungsAnzeige recorder([&](const Meldung &m) { shown.push_back(m); });
    OneLineLevelWindow *w = open({QStringLiteral("asdf jkl")});
    type(w, QStringLiteral("asd"));
    injectFileFault(EIO);
    for (const QChar c : QStringLiteral("f jkl\r")) {
        type(w, QString(c));
        settle();
    }
    ASSERT_NE(w->lblStoerung(), nullptr);
    EXPECT_TRUE(w->lblStoerung()->isVisible());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(w->level()->errors(), 0);
    EXPECT_EQ(w->level()->successes(), 1);
    EXPECT_EQ(w->level()->passNumber(), 2);
    EXPECT_EQ(w->lblFehler()->text(), QStringLiteral("0"));
    clearFileFault();
    type(w, QStringLiteral("as"));
    settle();
    EXPECT_EQ(w->level()->position(), 3);
    EXPECT_FALSE(w->lblStoerung()->isVisible());
    // Every key of the line counted, none twice: all right, so 100.
    EXPECT_TRUE(konto().lies(Kontosatz::KontoGenau).sameAs(Satzwert::fromDouble(100)));
}

// The keys' barrier measures waits on the test's clock while it lives.
struct ScopedGateClock {
    explicit ScopedGateClock(const Clock &clock) { Eingabesperre::instanz().setClock(&clock); }
    ~ScopedGateClock() { Eingabesperre::instanz().setClock(nullptr); }
    ScopedGateClock(const ScopedGateClock &) = delete;
    ScopedGateClock &operator=(const ScopedGateClock &) = delete;
};

// A share on which every call of the file layer takes `msPerCall` of this
// clock: the time a window stands still while it waits.
class ShareClock final : public Clock {
  public:
    qint64 msecs() const override
    {
        return base_ + qint64(fileSystemCalls() - calls_) * msPerCall_;
    }
    void slow(qint64 msPerCall)
    {
        base_ = msecs();
        calls_ = fileSystemCalls();
        msPerCall_ = msPerCall;
    }

  private:
    qint64 base_ = 100000;
    int calls_ = fileSystemCalls();
    qint64 msPerCall_ = 0;
};

// A key as X delivers it: typed at `stamp` on the window system's clock.
void typeAt(QWidget *form, QChar c, quint64 stamp)
{
    const int key = c == u' '    ? int(Qt::Key_Space)
                    : c == u'\r' ? int(Qt::Key_Return)
                                 : int(c.toUpper().unicode());
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(c));
        event.setTimestamp(stamp);
        QApplication::sendEvent(form, &event);
    }
}

// On a share that stops answering, a key's write holds the window up for
// seconds. The keys typed meanwhile reach the window only afterwards: they
// are not judged (at places the child never saw); the keys after them are
// judged where they were typed.
TEST_F(OneLineWindowTest, keysTypedWhileTheWindowWaitedForTheShareAreNotJudged)
{
    ShareClock share;
    const ScopedGateClock gate(share);
    std::vector<Meldung> shown;
    ScopedMeldungsAnzeige recorder([&](const Meldung &m) { shown.push_back(m); });
    OneLineLevelWindow *w = open(); // "asdf jklö"
    QWidget *form = w->form();
    typeAt(form, u'a', quint64(share.msecs()));
    ASSERT_EQ(w->level()->position(), 2);

    // The share stops answering: the first key waits 4 s per call, then fails.
    share.slow(4000);
    injectFileFault(EIO);
    const auto typed = quint64(share.msecs());
    typeAt(form, u's', typed);
    ASSERT_NE(w->lblStoerung(), nullptr);
    EXPECT_TRUE(w->lblStoerung()->isVisible());
    ASSERT_GE(share.msecs() - qint64(typed), 4000);
    typeAt(form, u'd', typed + 1000);
    typeAt(form, u' ', typed + 2000);
    typeAt(form, u'\r', typed + 3000);
    EXPECT_EQ(w->level()->position(), 3);
    EXPECT_EQ(w->level()->errors(), 0);
    clearFileFault();
    share.slow(0);
    typeAt(form, u'd', quint64(share.msecs()) + 10);
    EXPECT_EQ(w->level()->position(), 4);

    // Slow but answering: a key that holds the window up for 2 s, with no
    // message. The Space typed meanwhile is not judged; the one after is.
    share.slow(2000 / 5);
    const auto slowKey = quint64(share.msecs());
    typeAt(form, u'f', slowKey);
    ASSERT_GE(share.msecs() - qint64(slowKey), Eingabesperre::kEingefrorenMs);
    share.slow(0);
    typeAt(form, u' ', slowKey + 500);
    EXPECT_EQ(w->level()->position(), 5);
    typeAt(form, u' ', quint64(share.msecs()) + 10);
    typeAt(form, u'j', quint64(share.msecs()) + 20);
    EXPECT_EQ(w->level()->position(), 7);
    EXPECT_EQ(w->level()->errors(), 0);
    settle();
    EXPECT_EQ(w->lblFehler()->text(), QStringLiteral("0"));
    EXPECT_TRUE(shown.empty());
    // A key on a quick share, typed as fast as a child types, is judged.
    typeAt(form, u'k', quint64(share.msecs()) + 21);
    EXPECT_EQ(w->level()->position(), 8);
}

// A key whose accuracy could not be stored (the share away, or a read-only
// account) is judged and drawn, with its error counted, and the window says
// why in its line, where no box covers it or takes the next key.
TEST_F(OneLineWindowTest, aKeyThatMetARefusedWriteIsDrawnAndToldInTheWindow)
{
    for (const int error : {EIO, EACCES}) {
        for (const QString &key : {QStringLiteral("s"), QStringLiteral("x")}) {
            SCOPED_TRACE(std::to_string(error) + " " + key.toStdString());
            OneLineLevelWindow *w = open();
            type(w, QStringLiteral("a"));
            int messages = 0;
            ScopedMeldungsAnzeige recorder([&](const Meldung &) { ++messages; });
            injectFileFault(error);
            type(w, key);
            settle();
            clearFileFault();
            EXPECT_EQ(messages, 0);
            ASSERT_NE(w->lblStoerung(), nullptr);
            EXPECT_TRUE(w->lblStoerung()->isVisible());
            // A wrong key stays on its cell, red.
            EXPECT_EQ(w->level()->position(), key == QStringLiteral("x") ? 2 : 3);
            EXPECT_EQ(w->lblFehler()->text(),
                      key == QStringLiteral("x") ? QStringLiteral("1") : QStringLiteral("0"));
            EXPECT_EQ(w->level()->echoCell(2).red, key == QStringLiteral("x"));
            QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
            settle();
        }
    }
}

// An advance the share can't take is told in the window, not in a box that
// would take the keys the child types on.
TEST_F(OneLineWindowTest, anAdvanceTheShareCantTakeStaysInTheWindowAndIsStoredByTheNextKey)
{
    std::vector<Meldung> shown;
    ScopedMeldungsAnzeige recorder([&](const Meldung &m) { shown.push_back(m); });
    OneLineLevelWindow *w = open({QStringLiteral("as"), QStringLiteral("df")});
    type(w, QStringLiteral("as"));
    injectFileFault(EIO);
    type(w, QStringLiteral("\r"));
    settle();
    EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
    ASSERT_NE(w->lblStoerung(), nullptr);
    EXPECT_TRUE(w->lblStoerung()->isVisible());
    EXPECT_EQ(w->lblStoerung()->text(), stufeNichtGespeichertText());
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(konto().lies(Kontosatz::KontoStufe).number().value_or(-1), 0);
    // Still away: the next key changes nothing.
    type(w, QStringLiteral("a"));
    EXPECT_TRUE(w->isLoaded());
    clearFileFault();
    type(w, QStringLiteral("s"));
    settle();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(registry->mainWindow(), home);
    EXPECT_TRUE(konto().lies(Kontosatz::KontoLektion).sameAs(Satzwert::fromInteger(1)));
    EXPECT_TRUE(konto().lies(Kontosatz::KontoStufe).sameAs(Satzwert::fromInteger(2)));
    EXPECT_TRUE(shown.empty());
}

TEST_F(OneLineWindowTest, anAdvanceThatWaitsIsToldAlsoWhenAKeyToldTheOutageBefore)
{
    std::vector<Meldung> shown;
    ScopedMeldungsAnzeige recorder([&](const Meldung &m) { shown.push_back(m); });
    OneLineLevelWindow *w = open({QStringLiteral("as"), QStringLiteral("df")});
    injectFileFault(EIO);
    type(w, QStringLiteral("a"));
    settle();
    ASSERT_NE(w->lblStoerung(), nullptr);
    EXPECT_EQ(w->lblStoerung()->text(), tasteNichtGespeichertText());
    type(w, QStringLiteral("s\r"));
    settle();
    EXPECT_EQ(w->lblStoerung()->text(), stufeNichtGespeichertText());
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(w->isLoaded());
    EXPECT_TRUE(w->schreibTaktLaeuft());
    clearFileFault();
    BackgroundWriter::shared().againNow();
    ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
}

// An advance still waiting for the share is taken by the window's timer once
// the share answers, and goes back to the course home. Whatever way the child
// leaves first, it stays with the run and is stored once the share answers:
// the next level, once, never the one after.
TEST_F(OneLineWindowTest, aPendingAdvanceIsStoredByTheTimerOrAfterTheWindowWent)
{
    using Leave = std::function<void(OneLineLevelWindow *)>;
    const Leave timer = [](OneLineLevelWindow *w) { w->schreibTakt(); };
    const Leave back = [](OneLineLevelWindow *w) {
        QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
    };
    const Leave end = [](OneLineLevelWindow *w) {
        QTest::mouseClick(w->imgEnde(), Qt::LeftButton);
    };
    const Leave closed = [](OneLineLevelWindow *w) { w->form()->close(); };
    struct Case {
        const char *name;
        const Leave &leave;
        bool shareBack;
    };
    const Case cases[] = {
        {"timer", timer, true},
        {"back", back, true},
        {"back, still away", back, false},
        {"end", end, true},
        {"end, still away", end, false},
        {"closed", closed, true},
        {"closed, still away", closed, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setRecord(Kontosatz::KontoLektion, 0);
        setRecord(Kontosatz::KontoStufe, 0);
        std::vector<Meldung> shown;
        ScopedMeldungsAnzeige recorder([&](const Meldung &m) { shown.push_back(m); });
        OneLineLevelWindow *w = open({QStringLiteral("as"), QStringLiteral("df")});
        type(w, QStringLiteral("as"));
        injectFileFault(EIO);
        type(w, QStringLiteral("\r"));
        settle();
        EXPECT_TRUE(w->schreibTaktLaeuft());
        // A tick while the share is still away stores nothing and says nothing.
        w->schreibTakt();
        EXPECT_TRUE(w->isLoaded());
        if (c.shareBack) {
            clearFileFault();
            // The share's next try, which the writer makes on its own.
            BackgroundWriter::shared().againNow();
            ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
        }
        c.leave(w);
        settle();
        EXPECT_FALSE(w->isLoaded());
        EXPECT_TRUE(
            imKonto(Kontosatz::KontoStufe).sameAs(Satzwert::fromInteger(c.shareBack ? 2 : 0)));
        EXPECT_TRUE(shown.empty());
        // The window has gone; the share answers now.
        clearFileFault();
        BackgroundWriter::shared().againNow();
        ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
        EXPECT_TRUE(konto().lies(Kontosatz::KontoLektion).sameAs(Satzwert::fromInteger(1)));
        EXPECT_TRUE(konto().lies(Kontosatz::KontoStufe).sameAs(Satzwert::fromInteger(2)));
        EXPECT_TRUE(BackgroundWriter::shared().unstored().isEmpty());
    }
}

TEST_F(OneLineWindowTest, missingLessonFileShowsItsMessageAndGoesBack)
{
    std::vector<Meldung> shown;
    ScopedMeldungsAnzeige recorder([&](const Meldung &m) { shown.push_back(m); });
    QFile::remove(lektionsplanPfad(data.root(), 1));
    auto *w = registry->window<OneLineLevelWindow>(OneLineLevelWindow::Name);
    w->show();
    settle();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Lektion1.txt")))
        << shown[0].text.toStdString();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(registry->mainWindow(), home);
}

TEST_F(OneLineWindowTest, backButtonLeavesTheLevelAsStored)
{
    OneLineLevelWindow *w = open();
    type(w, QStringLiteral("asdf"));
    QFile file(konto().path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
    settle();
    EXPECT_EQ(sounds().last(), Knopf);
    EXPECT_EQ(registry->mainWindow(), home);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(OneLineWindowTest, tabStaysInTheWindowAndFlashesItsKey)
{
    OneLineLevelWindow *w = open();
    type(w, QStringLiteral("a"));
    QWidget *focus = QApplication::focusWidget();
    test::typeText(w->form(), u"\t");
    EXPECT_EQ(QApplication::focusWidget(), focus);
    EXPECT_TRUE(w->keyboard()->flash().isLit(15));
    // A tab character is a wrong key like any other.
    EXPECT_EQ(w->lblFehler()->text(), QStringLiteral("1"));
}

// A share whose server stops answering, from now until answer(): every
// call of the writes' thread waits; the window's own calls and the test's
// (the teacher's, another computer's) go through. The key's wait is the
// program's own, and the writer's clock is the test's to move.
class HeldShare final {
  public:
    HeldShare()
    {
        BackgroundWriter::setKeyWait(std::chrono::milliseconds(4));
        BackgroundWriter::setNow([this] { return now; });
        setOpenHook([this](const QString &) {
            if (std::this_thread::get_id() == window_)
                return;
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return answering_; });
        });
    }
    // Whatever failed, the writes and the other tests go on.
    ~HeldShare()
    {
        answer();
        BackgroundWriter::setNow({});
        BackgroundWriter::setKeyWait(std::chrono::milliseconds::max());
    }
    HeldShare(const HeldShare &) = delete;
    HeldShare &operator=(const HeldShare &) = delete;

    // The server answers again; the writes held are done when this returns.
    void answer()
    {
        {
            const std::lock_guard lock(mutex_);
            answering_ = true;
        }
        changed_.notify_all();
        setOpenHook({});
        EXPECT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
    }

    BackgroundWriter::Clock::time_point now = BackgroundWriter::Clock::now();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool answering_ = false;
    const std::thread::id window_ = std::this_thread::get_id();
};

// A share whose server stops answering holds a file call for 20 seconds or
// more. The child never waits for it: every key is judged and drawn, a pass
// ends and the next is set up, the child is told once the writes have waited
// two seconds, and once the server answers, every key typed before and after
// is stored, in its order.
TEST_F(OneLineWindowTest, aShareThatStopsAnsweringHoldsNoKeyAndLosesNone)
{
    setRecord(Kontosatz::KontoWdh, 3);
    std::vector<Meldung> shown;
    ScopedMeldungsAnzeige recorder([&](const Meldung &m) { shown.push_back(m); });
    OneLineLevelWindow *w = open({QStringLiteral("asdf")});
    const Satzwert before = konto().lies(Kontosatz::KontoGenau);

    HeldShare share;
    type(w, QStringLiteral("asxdf\r"));
    EXPECT_EQ(w->level()->passNumber(), 2);
    EXPECT_EQ(w->level()->position(), 1);
    type(w, QStringLiteral("as"));
    EXPECT_EQ(w->level()->position(), 3);
    EXPECT_EQ(w->rows()->echoCell(2).text, QStringLiteral("s"));
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(konto().lies(Kontosatz::KontoGenau).sameAs(before));

    // Two seconds later the child is told in the window, also with no key
    // typed, and types on.
    EXPECT_TRUE(w->lblStoerung() == nullptr || !w->lblStoerung()->isVisible());
    share.now += std::chrono::milliseconds(2100);
    w->schreibTakt();
    ASSERT_NE(w->lblStoerung(), nullptr);
    EXPECT_TRUE(w->lblStoerung()->isVisible());
    EXPECT_TRUE(w->lblStoerung()->text().contains(QStringLiteral("nicht erreichbar")))
        << w->lblStoerung()->text().toStdString();
    type(w, QStringLiteral("d"));
    share.now += std::chrono::milliseconds(2100);
    w->schreibTakt();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(w->level()->position(), 4);

    share.answer();
    settle();
    w->schreibTakt();
    EXPECT_FALSE(w->lblStoerung()->isVisible());
    const double stored = accuracyFromRecord(konto().lies(Kontosatz::KontoGenau));
    EXPECT_LT(stored, 100.0);
    // The label counted every key as it was judged; the file holds the same.
    EXPECT_EQ(w->lblGenau()->text(), accuracyText(stored));
    EXPECT_TRUE(shown.empty());
}

// The teacher (or another computer) stores a place while the child types on
// a share that keeps the writes of the keys waiting: no advance puts the
// old place back, and the window plays the stored place from the next pass
// end on, once a write of the level has seen it.
TEST_F(OneLineWindowTest, aPlaceStoredElsewhereWhileTheWritesWaitIsKeptAndPlayed)
{
    struct Case {
        const char *name;
        int passes;
    };
    const Case cases[] = {{"at the pass end after", 3}, {"at the advance", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stelle(1, 1);
        setRecord(Kontosatz::KontoWdh, c.passes);
        OneLineLevelWindow *w = open({QStringLiteral("asdf"), QStringLiteral("jkl")});
        {
            HeldShare share;
            type(w, QStringLiteral("asdf\r"));
            // Lesson 4, level 2, stored by the settings mode meanwhile.
            stelle(4, 2);
        }
        settle();
        w->schreibTakt();
        if (c.passes > 1) {
            // The next pass ends while its last key's write is still on the way.
            HeldShare share;
            type(w, QStringLiteral("asdf\r"));
            EXPECT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 4 (Stufe 2)"));
            EXPECT_EQ(w->level()->successes(), 0);
        }
        settle();
        w->schreibTakt();
        EXPECT_TRUE(w->isLoaded());
        EXPECT_EQ(w->lblLektion()->text(), QStringLiteral("Lektion 4 (Stufe 2)"));
        EXPECT_EQ(w->level()->passNumber(), 1);
        EXPECT_EQ(wholeNumber(konto().lies(Kontosatz::KontoLektion)), 4);
        EXPECT_EQ(wholeNumber(konto().lies(Kontosatz::KontoStufe)), 2);
        QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
        settle();
    }
}

// An advance that is stored while a box of the window is up (its own event
// loop runs the window's timers) waits for the box to be answered: the
// window, the box's parent, is never switched away under it.
TEST_F(OneLineWindowTest, anAdvanceStoredWhileABoxIsUpWaitsForTheAnswer)
{
    OneLineLevelWindow *w = open({QStringLiteral("asdf"), QStringLiteral("jkl")});
    HeldShare share;
    type(w, QStringLiteral("asdf\r"));
    ASSERT_TRUE(w->isLoaded());
    bool loadedAfterTheOutcome = false;
    bool boxSeen = false;
    bool answered = false;
    QTimer::singleShot(0, w->form(), [&] {
        QTimer::singleShot(50, [&] {
            boxSeen = QApplication::activeModalWidget() != nullptr;
            share.answer();
            // The timer's tick, as it comes while the box waits.
            w->schreibTakt();
            loadedAfterTheOutcome = w->isLoaded();
            QTimer::singleShot(200, [] {
                if (QWidget *box = QApplication::activeModalWidget())
                    box->close();
            });
        });
        meldungZeigen(w->form(), Meldungssymbol::Information, QStringLiteral("Tippomatix"),
                      QStringLiteral("Eine Meldung über dem Fenster."));
        answered = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(loadedAfterTheOutcome);
    // Answered: the next tick takes the advance and goes to the course home.
    w->schreibTakt();
    settle();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(registry->mainWindow(), home);
    EXPECT_EQ(wholeNumber(konto().lies(Kontosatz::KontoStufe)), 2);
}

// Keys kept for a share that went away are the run's: the child leaves the
// level before the share answers, and they are stored all the same, in the
// order typed, once it does.
TEST_F(OneLineWindowTest, keysKeptThroughAnOutageAreStoredAfterTheChildLeft)
{
    setRecord(Kontosatz::KontoWdh, 3);
    OneLineLevelWindow *w = open({QStringLiteral("asdf")});
    type(w, QStringLiteral("asxd"));
    settle();
    const Satzwert before = konto().lies(Kontosatz::KontoGenau);
    injectFileFault(EIO);
    type(w, QStringLiteral("fx\rasxy"));
    settle();
    const QString shown = w->lblGenau()->text();
    QTest::mouseClick(w->imgNeu(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(w->isLoaded());
    EXPECT_TRUE(imKonto(Kontosatz::KontoGenau).sameAs(before));
    EXPECT_EQ(BackgroundWriter::shared().unstored(), QStringList{tastenUngespeichertText()});

    clearFileFault();
    // The writer's next try, which it makes on its own.
    BackgroundWriter::shared().againNow();
    ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
    EXPECT_EQ(accuracyText(accuracyFromRecord(konto().lies(Kontosatz::KontoGenau))), shown);
    EXPECT_TRUE(BackgroundWriter::shared().unstored().isEmpty());
}

// X11 sends a release before every repeated press, as a pair with one
// timestamp that Qt flags as auto-repeat, or not always; the guard ignores it.
TEST_F(OneLineWindowTest, heldKeyFlashesItsSpecialKeyOnce)
{
    OneLineLevelWindow *w = open();
    const auto send = [w](QEvent::Type type, bool flagged, quint64 time) {
        QKeyEvent event(type, Qt::Key_Shift,
                        type == QEvent::KeyPress ? Qt::ShiftModifier : Qt::NoModifier, QString(),
                        flagged);
        event.setTimestamp(time);
        QApplication::sendEvent(w->form(), &event);
    };
    quint64 time = 100;
    for (const bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "flagged" : "as X pairs");
        send(QEvent::KeyPress, false, time += 500);
        EXPECT_TRUE(w->keyboard()->flash().isLit(42));
        clock.advance(150);
        EXPECT_FALSE(w->keyboard()->flash().isLit(42));
        for (int i = 0; i < 3; ++i) {
            send(QEvent::KeyRelease, flagged, time += 33);
            send(QEvent::KeyPress, flagged, time);
            EXPECT_FALSE(w->keyboard()->flash().isLit(42));
        }
        send(QEvent::KeyRelease, false, time += 40);
    }
}

} // namespace

namespace {

} // namespace

namespace {

// The accuracy of the final Enter is stored before the next pass is set up,
// so the label of the new pass shows what the account holds.
TEST_F(OneLineWindowTest, accuracyShownAfterAPassEqualsTheStoredRecord)
{
    setRecord(Kontosatz::KontoWdh, 3);
    OneLineLevelWindow *w = open({QStringLiteral("asdf")});
    type(w, QStringLiteral("asxdf\r"));
    ASSERT_EQ(w->level()->passNumber(), 2);
    const double stored = accuracyFromRecord(konto().lies(Kontosatz::KontoGenau));
    EXPECT_EQ(w->lblGenau()->text(), accuracyText(stored));
    EXPECT_NE(stored, 100.0);
}

} // namespace
