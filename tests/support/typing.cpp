/*
 * Turns each character of a text into one synthetic key click on a widget: strokeFor picks the
 * key, its text and its modifiers, and typeText sends them. Enter, Backspace, Tab and Space are
 * matched first. A letter's key is its capital, with Shift only for upper case.
 */
#include "support/typing.h"

#include <QString>
#include <QTest>
#include <QWidget>

namespace tpx::test {

namespace {

struct KeyStroke {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool altGr = false;
};

// Only membership is tested. A sign in neither list goes out with no modifier.
constexpr QStringView shiftSigns = u"!\"§$%&/()=?°`*'>;:_";
constexpr QStringView altGrSigns = u"@€{[]}\\~|µ²³";

KeyStroke strokeFor(QChar c)
{
    switch (c.unicode()) {
    case u'\r':
    case u'\n':
        return {Qt::Key_Return, QStringLiteral("\r")};
    case u'\b':
        return {Qt::Key_Backspace, QStringLiteral("\b")};
    case u'\t':
        return {Qt::Key_Tab, QStringLiteral("\t")};
    case u' ':
        return {Qt::Key_Space, QStringLiteral(" ")};
    default:
        break;
    }
    if (c.isLetter()) {
        // Qt names a letter key by its capital.
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        return {key, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier};
    }
    // The key code of a non-letter is its own code point; for example '@' (0x40) gives Qt::Key_At.
    const auto key = static_cast<Qt::Key>(c.unicode());
    if (shiftSigns.contains(c))
        return {key, QString(c), Qt::ShiftModifier};
    if (altGrSigns.contains(c))
        return {key, QString(c), Qt::NoModifier, true};
    return {key, QString(c)};
}

} // namespace

void typeText(QWidget *widget, QStringView text)
{
    for (const QChar c : text) {
        const KeyStroke stroke = strokeFor(c);
        // Alt Gr is held around the click as separate press and release events, while the click
        // itself carries no modifier.
        if (stroke.altGr)
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_AltGr, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, widget, stroke.key, stroke.text, stroke.modifiers);
        if (stroke.altGr)
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_AltGr, QString(), Qt::NoModifier);
    }
}

void clickKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(), modifiers);
}

} // namespace tpx::test
