// The program's real message and question boxes, answered by a key.
#include "forms/messagedialog.h"

#include <QApplication>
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

} // namespace
