// The message boxes against real X key events, typed in the order a fast
// child types them: a key that brings up a box, and a Return or Space for
// the text right behind it. The box must stay up, whatever way it comes up.
#include "forms/messagedialog.h"
#include "platform/keyinput.h"
#include "support/xserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace tpx;
using namespace tpx::testing;

namespace {

// A typing window whose first key brings up a box, as a level's key does
// when the account can't be written.
class TypingWindow final : public QWidget, public KeyReceiver {
  public:
    explicit TypingWindow(std::function<void(TypingWindow &)> firstKey)
        : firstKey_(std::move(firstKey))
    {
        setAttribute(Qt::WA_InputMethodEnabled, false);
        resize(400, 300);
    }
    bool event(QEvent *e) override { return keys_.handle(e) || QWidget::event(e); }
    void keyDown(int, Qt::KeyboardModifiers) override {}
    void keyPress(int code) override
    {
        typed += QChar(code);
        if (typed.size() == 1)
            firstKey_(*this);
    }
    void keyUp(int) override {}

    void openBox()
    {
        ++boxes;
        meldungZeigen(this, Meldungssymbol::Kritisch, {},
                      QStringLiteral("Das Konto kann nicht geschrieben werden."));
    }

    QString typed;
    int boxes = 0;

  private:
    std::function<void(TypingWindow &)> firstKey_;
    KeyInput keys_{*this};
};

// Holds the program up in the box's first paint, as a box that is mapped
// and has the keyboard but takes long to draw (its first fonts, a loaded
// machine).
class SlowFirstPaint final : public QObject {
  public:
    explicit SlowFirstPaint(int ms) : ms_(ms) { qApp->installEventFilter(this); }
    ~SlowFirstPaint() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!done_ && event->type() == QEvent::Paint && qobject_cast<QMessageBox *>(watched)) {
            done_ = true;
            QElapsedTimer held;
            held.start();
            while (held.elapsed() < ms_) {
            }
        }
        return false;
    }

  private:
    int ms_;
    bool done_ = false;
};

// Real key events through the X server's test extension, stamped by the
// server as typed keys are.
bool typeOnX(const QStringList &xdotoolArguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), xdotoolArguments) == 0;
}

// What became of the box a key brought up, watched from inside the box's own
// event loop while xdotool types `keys` as a child types them: whether it
// stayed up until the child could have seen it, and whether a Return typed
// then answered it.
struct BoxWatch {
    bool stayedUp = false;
    bool answeredLater = false;
};

BoxWatch typeAndWatchTheBox(const QStringList &keys)
{
    BoxWatch watched;
    QElapsedTimer boxUp;
    bool typingDone = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && !boxUp.isValid())
            boxUp.start();
        if (!typingDone || !boxUp.isValid() || boxUp.elapsed() < 600)
            return;
        watch.stop();
        watched.stayedUp = box != nullptr;
        if (!box)
            return;
        // A Return typed once the child has seen the box answers it.
        EXPECT_TRUE(typeOnX({QStringLiteral("key"), QStringLiteral("Return")}));
        watched.answeredLater =
            QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 3000);
        if (!watched.answeredLater)
            box->reject();
    });
    watch.start(10);
    // Typed while the program runs on, as a child types.
    QProcess typing;
    QObject::connect(&typing, &QProcess::finished, [&] { typingDone = true; });
    typing.start(QStringLiteral("xdotool"), keys);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watch.isActive(); }, 10000));
    watch.stop();
    EXPECT_TRUE(typingDone);
    EXPECT_EQ(typing.exitCode(), 0);
    return watched;
}

class MessageBoxesOnX : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (!onX())
            GTEST_SKIP() << "needs Xvfb";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs xdotool";
        // The process's first box takes long to make; the boxes under test
        // come up as fast as a running program's do.
        static bool warm = false;
        if (!warm) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("t"), QStringLiteral("x"),
                            QMessageBox::Ok);
            QTimer::singleShot(200, &box, &QDialog::accept);
            box.exec();
            warm = true;
        }
    }
};

enum class Path { InTheKey, QueuedCall, Timer, NestedLoop, SlowPaint };

struct Case {
    const char *what;
    Path path;
    int gapMs;          // from the key that brings up the box to the answer key
    const char *answer; // the X key name of the key typed for the text
};

// The key that brings up the box, then the Return or Space right behind it;
// the first key's release comes after the second key went down, as in fast
// typing.
TEST_F(MessageBoxesOnX, aReturnOrSpaceTypedRightAfterTheKeyThatBringsUpABoxLeavesItUp)
{
    const Case cases[] = {
        {"in the key, Return 20 ms after", Path::InTheKey, 20, "Return"},
        {"in the key, Space 60 ms after", Path::InTheKey, 60, "space"},
        {"in the key, Return 100 ms after", Path::InTheKey, 100, "Return"},
        {"in the key, Return 200 ms after", Path::InTheKey, 200, "Return"},
        {"queued call, Return 100 ms after", Path::QueuedCall, 100, "Return"},
        {"queued call, Space 150 ms after", Path::QueuedCall, 150, "space"},
        {"timer, Return 150 ms after", Path::Timer, 150, "Return"},
        {"timer, Space 200 ms after", Path::Timer, 200, "space"},
        {"after a nested loop, Return 150 ms after", Path::NestedLoop, 150, "Return"},
        {"slow first paint, Return 100 ms after", Path::SlowPaint, 100, "Return"},
        {"slow first paint, Space 200 ms after", Path::SlowPaint, 200, "space"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<SlowFirstPaint> slowPaint;
        if (c.path == Path::SlowPaint)
            slowPaint.emplace(250);
        TypingWindow window([&c](TypingWindow &w) {
            switch (c.path) {
            case Path::InTheKey:
            case Path::SlowPaint:
                w.openBox();
                break;
            case Path::QueuedCall:
                QMetaObject::invokeMethod(
                    &w, [&w] { w.openBox(); }, Qt::QueuedConnection);
                break;
            case Path::Timer:
                QTimer::singleShot(100, &w, [&w] { w.openBox(); });
                break;
            case Path::NestedLoop: {
                // A handling that lets events through while it waits (a
                // sound played to its end, say) and then tells its failure.
                QEventLoop loop;
                QTimer::singleShot(100, &loop, &QEventLoop::quit);
                loop.exec();
                w.openBox();
                break;
            }
            }
        });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        const BoxWatch watched = typeAndWatchTheBox(
            {QStringLiteral("keydown"), QStringLiteral("a"), QStringLiteral("sleep"),
             QString::number(c.gapMs / 1000.0), QStringLiteral("keydown"), QLatin1String(c.answer),
             QStringLiteral("keyup"), QStringLiteral("a"), QStringLiteral("keyup"),
             QLatin1String(c.answer)});
        const bool stayedUp = watched.stayedUp;
        const bool answeredLater = watched.answeredLater;
        EXPECT_EQ(window.boxes, 1);
        EXPECT_TRUE(stayedUp);
        EXPECT_TRUE(answeredLater);
        if (c.path == Path::InTheKey || c.path == Path::SlowPaint) {
            // Nor did the key reach the window once the box was gone.
            EXPECT_EQ(window.typed, QStringLiteral("a"));
        }
    }
}

// The first box of the run, in a window that is no typing window (a line
// edit of the settings mode, say), brought up by the Return that confirms a
// name the data folder can't hold: a second Return right behind it is meant
// for the line edit, and the box stays up.
TEST_F(MessageBoxesOnX, theFirstBoxOfTheRunHoldsInALineEditAsInALevel)
{
    for (const int gapMs : {50, 120, 200}) {
        SCOPED_TRACE(gapMs);
        QWidget window;
        window.resize(400, 300);
        auto *name = new QLineEdit(&window);
        int boxes = 0;
        QObject::connect(name, &QLineEdit::returnPressed, [&] {
            ++boxes;
            meldungZeigen(&window, Meldungssymbol::Kritisch, QStringLiteral("Unzulässiger Name"),
                          QStringLiteral("\"CON\" kann kein Name sein."));
        });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        name->setFocus();
        const BoxWatch watched = typeAndWatchTheBox(
            {QStringLiteral("key"), QStringLiteral("shift+c"), QStringLiteral("shift+o"),
             QStringLiteral("shift+n"), QStringLiteral("Return"), QStringLiteral("sleep"),
             QString::number(gapMs / 1000.0), QStringLiteral("key"), QStringLiteral("Return")});
        EXPECT_EQ(boxes, 1);
        EXPECT_TRUE(watched.stayedUp);
        EXPECT_TRUE(watched.answeredLater);
    }
}

} // namespace
