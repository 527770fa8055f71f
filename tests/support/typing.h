#pragma once

#include <QStringView>
#include <Qt>

class QWidget;

namespace tpx::test {

// Types text into a widget as a child types it on a German keyboard, one key
// click per character, through QTest::sendKeyEvent (QTest::keyClicks aborts
// on lower-case umlauts). Capitals and the Shift signs go with a Shift press,
// the Alt Gr signs (@ € { [ ] } \ ~ | µ ² ³) between an Alt Gr press and
// release; "\r" or "\n" is Enter, "\b" Backspace and "\t" Tab. Other accented
// letters arrive as one key carrying the letter.
void typeText(QWidget *widget, QStringView text);

// One click of a key that types no character (Shift, Caps Lock, a dead key).
void clickKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace tpx::test
