// The program's real message and question boxes, answered by a key.
#include "forms/messagedialog.h"
#include "platform/clock.h"
#include "platform/keyinput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace tpx;

namespace {

// The window system keeps a box above the window it belongs to, and a
// window kept on top above every other: a box of the exercise beneath the
// evaluation sheet would be hidden and block the program.
TEST(MessageBoxes, everyBoxOpensOverAWindowKeptOnTopWhileOneIsUp)
{
    QWidget exercise;
    exercise.show();
    QWidget sheet(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);

    struct Case {
        const char *what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"message",
         [&] { meldungZeigen(&exercise, Meldungssymbol::Kritisch, {}, QStringLiteral("x")); }},
        {"question",
         [&] { EXPECT_EQ(frageZeigen(&exercise, {}, QStringLiteral("x")), Antwort::Abbrechen); }},
        {"two-button question",
         [&] {
             EXPECT_FALSE(frageZeigen(&exercise, Meldungssymbol::Keines, {}, QStringLiteral("x"),
                                      QStringLiteral("Ja"), QStringLiteral("Nein")));
         }},
    };
    for (const bool sheetUp : {true, false}) {
        sheet.setVisible(sheetUp);
        QWidget *expectedOwner = sheetUp ? &sheet : &exercise;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(sheetUp ? "sheet up" : "no sheet");
            // The box's own event loop runs the answer, once the box is up.
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                answer.stop();
                EXPECT_TRUE(box->isVisible());
                EXPECT_EQ(box->parentWidget(), expectedOwner);
                QTest::keyClick(box, Qt::Key_Escape);
            });
            answer.start(0);
            c.open();
            EXPECT_FALSE(answer.isActive()) << "no box was seen";
        }
    }
}

// The keys' barrier measures waits on the test's clock while it lives.
struct ScopedGateClock {
    explicit ScopedGateClock(const Clock &clock) { Eingabesperre::instanz().setClock(&clock); }
    ~ScopedGateClock() { Eingabesperre::instanz().setClock(nullptr); }
    ScopedGateClock(const ScopedGateClock &) = delete;
    ScopedGateClock &operator=(const ScopedGateClock &) = delete;
};

// A typing window whose key handling waits for a share that does not answer
// and then tells it in a box, as a level window does.
class FrozenTypingWindow final : public QWidget, public KeyReceiver {
  public:
    FrozenTypingWindow(ManualClock &clock, std::function<void()> message)
        : clock_(clock), message_(std::move(message))
    {
    }
    bool event(QEvent *e) override { return keys_.handle(e) || QWidget::event(e); }
    void keyDown(int, Qt::KeyboardModifiers) override {}
    void keyPress(int code) override
    {
        typed += QChar(code);
        if (typed.size() == 1) {
            clock_.advance(4000); // the share
            message_();
        }
    }
    void keyUp(int) override {}

    QString typed;

  private:
    ManualClock &clock_;
    std::function<void()> message_;
    KeyInput keys_{*this};
};

void sendKey(QWidget *to, int key, const QString &text, quint64 stamp)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        event.setTimestamp(stamp);
        QApplication::sendEvent(to, &event);
    }
}

// The window stood still for 4 s before its box came up; the Space and Enter
// typed meanwhile, which X delivers only now, neither answer the box nor
// reach the window once it is gone. An Enter typed after the box came up
// answers it.
TEST(MessageBoxes, keysTypedBeforeTheBoxCameUpNeitherAnswerItNorReachTheWindow)
{
    ManualClock clock;
    clock.set(100000);
    const ScopedGateClock gate(clock);
    struct Case {
        const char *what;
        std::function<void(QWidget *)> open;
    };
    const Case cases[] = {
        {"message",
         [](QWidget *w) { meldungZeigen(w, Meldungssymbol::Kritisch, {}, QStringLiteral("x")); }},
        {"question",
         [](QWidget *w) { EXPECT_EQ(frageZeigen(w, {}, QStringLiteral("x")), Antwort::Ja); }},
        {"two-button question",
         [](QWidget *w) {
             EXPECT_TRUE(frageZeigen(w, Meldungssymbol::Keines, {}, QStringLiteral("x"),
                                     QStringLiteral("Ja"), QStringLiteral("Nein")));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FrozenTypingWindow *window = nullptr;
        FrozenTypingWindow w(clock, [&] { c.open(window); });
        window = &w;
        w.show();
        const quint64 typed = quint64(clock.msecs());
        int seen = 0;
        bool stayedUp = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            answer.stop();
            ++seen;
            // As X delivers them: to the box's button that has the focus.
            QWidget *button = box->focusWidget() ? box->focusWidget() : box;
            sendKey(button, Qt::Key_Space, QStringLiteral(" "), typed + 1000);
            sendKey(button, Qt::Key_Return, QStringLiteral("\r"), typed + 2000);
            stayedUp = box->isVisible() && QApplication::activeModalWidget() == box;
            clock.advance(300);
            sendKey(button, Qt::Key_Return, QStringLiteral("\r"), typed + 4300);
        });
        answer.start(0);
        sendKey(&w, Qt::Key_A, QStringLiteral("a"), typed);
        EXPECT_EQ(seen, 1);
        EXPECT_TRUE(stayedUp);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Typed during the wait, delivered after the box: not for the window.
        sendKey(&w, Qt::Key_S, QStringLiteral("s"), typed + 3000);
        sendKey(&w, Qt::Key_D, QStringLiteral("d"), typed + 4400);
        EXPECT_EQ(w.typed, QStringLiteral("ad"));
        clock.advance(1000);
    }
}

} // namespace
