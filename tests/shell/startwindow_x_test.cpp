// The start-up's hand-over on a real X server, where the server fills the
// cover itself: the title page reaches the screen before the cover's grey,
// which is as large as the screen and stands behind the title page; a window
// switch still finds the cover grey in front.
#include "forms/coverwindow.h"
#include "forms/messagedialog.h"
#include "forms/programend.h"
#include "platform/registry.h"
#include "records/sharedstate.h"
#include "shell/startwindow.h"
#include "support/tempdatafolder.h"
#include "support/windowtesting.h"
#include "support/xserver.h"

#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace tpx;
using namespace tpx::testing;

namespace {

const QRgb coverGrey = qRgb(224, 224, 224);

// Notes what the screen shows at `spot` when `windowName` is painted for
// the first time.
class FirstPaintSpy final : public QObject {
  public:
    FirstPaintSpy(QString windowName, QPoint spot) : windowName_(std::move(windowName)), spot_(spot)
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaintSpy() override { qApp->removeEventFilter(this); }

    std::optional<QRgb> shownAtFirstPaint;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!shownAtFirstPaint && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow() && watched->objectName() == windowName_)
            shownAtFirstPaint = screenPixel(spot_);
        return false;
    }

  private:
    QString windowName_;
    QPoint spot_;
};

class StartUpOnX : public WindowTest {
  protected:
    void SetUp() override
    {
        if (!onX())
            GTEST_SKIP() << "needs Xvfb";
        WindowTest::SetUp();
        ASSERT_TRUE(data.ok()) << data.errors().join(QLatin1Char('\n')).toStdString();
        oldConfig = qgetenv(kSettingsPathVariable);
        qputenv(kSettingsPathVariable,
                QFile::encodeName(scratch.filePath(QStringLiteral("t.conf"))));
        lauf() = SharedState{};
        const QString lock = scratch.filePath(QStringLiteral("tippomatix.lock"));
        registry->registerWindow(QStringLiteral("frmStart"),
                                 [lock] { return std::make_unique<StartWindow>(lock); });
        titlePage = stub(QStringLiteral("Lern1"), QStringLiteral("Zweite"));
        second = stub(QStringLiteral("Zweite"));
        ASSERT_EQ(RegWertSchreiben(Programmschluessel(), QString::fromLatin1(kWertDatenablage),
                                   data.root()),
                  regstatus::Erfolg);
    }
    void TearDown() override
    {
        if (!onX())
            return;
        WindowTest::TearDown();
        qputenv(kSettingsPathVariable, oldConfig);
        lauf() = SharedState{};
    }

    // A point of the screen that only the cover can show: the corner
    // farthest from the title page.
    QPoint coverOnlySpot() const
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return screen.bottomRight() - QPoint(1, 1);
    }

    // The start window's checks and the hand-over, until `done` holds.
    bool startUntil(const std::function<bool()> &done)
    {
        registry->window(QStringLiteral("frmStart"))->show();
        return QTest::qWaitFor(done, 20000);
    }

    QTemporaryDir scratch;
    test::TempDataFolder data;
    QByteArray oldConfig;
    std::vector<Meldung> meldungen;
    ScopedMeldungsAnzeige anzeige{[this](const Meldung &m) { meldungen.push_back(m); }};
    int beendet = 0;
    ScopedProgrammEnde ende{[this] { ++beendet; }};
    StubMainWindow *titlePage = nullptr;
    StubMainWindow *second = nullptr;
};

TEST_F(StartUpOnX, theTitlePageIsPaintedBeforeTheCoverIsFilledAndStandsInFrontOfIt)
{
    FirstPaintSpy spy(QStringLiteral("Lern1"), coverOnlySpot());
    ASSERT_TRUE(startUntil([&] { return screenPixel(coverOnlySpot()) == coverGrey; }))
        << "the cover was never filled";
    EXPECT_TRUE(meldungen.empty());
    EXPECT_EQ(beendet, 0);
    ASSERT_TRUE(titlePage->form() && titlePage->form()->isVisible());
    EXPECT_FALSE(titlePage->form()->geometry().contains(coverOnlySpot()));

    // The server's millions of grey pixels wait for the page a person waits
    // for; the black root still shows where the cover will be grey.
    ASSERT_TRUE(spy.shownAtFirstPaint.has_value());
    EXPECT_EQ(*spy.shownAtFirstPaint, qRgb(0, 0, 0));

    // Behind the title page and right below it, over the whole screen; the
    // start window is gone.
    QWidget *cover = registry->cover().form();
    ASSERT_TRUE(cover);
    const std::vector<xcb_window_t> stack = mappedWindowsBottomFirst();
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack.back(), xcb_window_t(titlePage->form()->winId()));
    EXPECT_EQ(stack[stack.size() - 2], xcb_window_t(cover->winId()));
    EXPECT_EQ(xGeometry(*cover), QGuiApplication::primaryScreen()->geometry());
    EXPECT_FALSE(registry->loadedWindow(QStringLiteral("frmStart")));
    EXPECT_EQ(registry->activeWindow(), titlePage);
}

// A switch that comes before the title page was ever painted raises a cover
// that is grey already: nothing of the desktop shows while the next window
// is built.
TEST_F(StartUpOnX, aSwitchBeforeTheTitlePageIsPaintedFindsTheCoverGrey)
{
    FirstPaintSpy spy(QStringLiteral("Zweite"), coverOnlySpot());
    registry->cover().showBehind(*titlePage);
    // Clicked before any event is delivered: the X server's call to paint
    // the title page has not been read yet.
    QTest::mouseClick(titlePage->button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.shownAtFirstPaint.has_value(); }, 20000));
    EXPECT_EQ(*spy.shownAtFirstPaint, coverGrey);
    EXPECT_FALSE(titlePage->isLoaded());
    EXPECT_TRUE(second->isLoaded());
}

} // namespace
