/*
 * Checks KeyInput, which turns Qt key events into calls on a KeyReceiver: keyDown with a key code
 * and modifiers, keyPress with a code-page character, and keyUp. The table feeds strokes through
 * handle one at a time and compares the recorded call list. It covers plain letters, keys without
 * text, auto-repeat flagged by Qt, X-style repeats, dead keys and AltGr. X-style repeats arrive as
 * a release and a press with one timestamp. Other event types are refused, and reset forgets a
 * waiting dead key but keeps a held-back release.
 */
#include "platform/keyinput.h"

#include <QKeyEvent>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Readable failure messages for the call lists.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tpx {
namespace {

// Writes every call as "down 65", "press 97", "up 65" (with " +shift" etc.
// when a key-down carries modifiers), so a whole stroke reads as one list.
// Qt reports a modifier key's own press without its modifier.
// A key-down that repeats a held key reads "down 65 repeat".
class RecordingReceiver final : public KeyReceiver {
  public:
    void keyDown(int vk, Qt::KeyboardModifiers modifiers) override
    {
        QString call = QStringLiteral("down %1").arg(vk);
        // repeating() is read during the keyDown call, so it describes the down being reported.
        if (input && input->repeating())
            call += QStringLiteral(" repeat");
        if (modifiers & Qt::ShiftModifier)
            call += QStringLiteral(" +shift");
        if (modifiers & Qt::ControlModifier)
            call += QStringLiteral(" +ctrl");
        if (modifiers & Qt::AltModifier)
            call += QStringLiteral(" +alt");
        calls << call;
    }
    void keyPress(int code) override { calls << QStringLiteral("press %1").arg(code); }
    void keyUp(int vk) override { calls << QStringLiteral("up %1").arg(vk); }

    // Null until run points it at the KeyInput.
    const KeyInput *input = nullptr;
    QStringList calls;
};

struct Stroke {
    QEvent::Type type;
    int key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool autoRepeat = false;
    quint64 timestamp = 0; // X's time of the event; 0 for events without one
};

Stroke down(int key, const QString &text = {}, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    // No repeat flag and timestamp 0, as for events that carry no X time.
    return {QEvent::KeyPress, key, text, m, false};
}
Stroke up(int key, const QString &text = {}, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    return {QEvent::KeyRelease, key, text, m, false};
}
// As X delivers them, with its timestamp and no auto-repeat flag: a held
// key's repeats are a release and a press with one timestamp.
Stroke xDown(int key, const QString &text, quint64 time)
{
    return {QEvent::KeyPress, key, text, Qt::NoModifier, false, time};
}
Stroke xUp(int key, const QString &text, quint64 time)
{
    return {QEvent::KeyRelease, key, text, Qt::NoModifier, false, time};
}

struct Case {
    const char *name;
    std::vector<Stroke> strokes;
    QStringList expected;
};

QStringList run(const std::vector<Stroke> &strokes)
{
    RecordingReceiver receiver;
    KeyInput input(receiver);
    receiver.input = &input;
    for (const Stroke &s : strokes) {
        // Each event is built fresh; handle must claim every key event and leave it accepted.
        QKeyEvent event(s.type, s.key, s.modifiers, s.text, s.autoRepeat);
        // The timestamp is what lets KeyInput tell a repeat from a real release; 0 for strokes
        // without one.
        event.setTimestamp(s.timestamp);
        EXPECT_TRUE(input.handle(&event));
        EXPECT_TRUE(event.isAccepted());
    }
    return receiver.calls;
}

// Short names for the dead keys used in many cases.
constexpr int DeadCirc = Qt::Key_Dead_Circumflex;
constexpr int DeadAcute = Qt::Key_Dead_Acute;
constexpr int DeadGrave = Qt::Key_Dead_Grave;

std::vector<Case> cases()
{
    // How to read the X cases: a release is held back until the next event. A press of the same
    // key with the same timestamp (760 after 760) makes it a repeat, written as "down repeat" with
    // no up. A later press (400 after 180), or another key even at the same time (S at 180), makes
    // it a real release, whose up comes first.
    return {
        {"letterGivesDownPressUp",
         {down(Qt::Key_A, "a"), up(Qt::Key_A, "a")},
         {"down 65", "press 97", "up 65"}},
        {"capitalWithShiftGivesShiftDownThenLetter",
         {down(Qt::Key_Shift, {}, Qt::ShiftModifier), down(Qt::Key_A, "A", Qt::ShiftModifier),
          up(Qt::Key_A, "A", Qt::ShiftModifier), up(Qt::Key_Shift)},
         {"down 16", "down 65 +shift", "press 65", "up 65", "up 16"}},
        {"umlautsGiveTheirCodePageBytes",
         {down(Qt::Key_Adiaeresis, "ä"), down(Qt::Key_Odiaeresis, "ö"),
          down(Qt::Key_Udiaeresis, "Ü", Qt::ShiftModifier), down(Qt::Key_ssharp, "ß")},
         {"down 222", "press 228", "down 192", "press 246", "down 186 +shift", "press 220",
          "down 219", "press 223"}},
        {"enterBackspaceTabEscapeArriveByKeyEvenWithoutText",
         {down(Qt::Key_Return), down(Qt::Key_Backspace), down(Qt::Key_Tab), down(Qt::Key_Escape)},
         {"down 13", "press 13", "down 8", "press 8", "down 9", "press 9", "down 27", "press 27"}},
        {"enterWithTextGivesOneCode",
         {down(Qt::Key_Enter, "\r", Qt::KeypadModifier)},
         {"down 13", "press 13"}},
        {"modifierKeysGoDownWithoutCharacter",
         {down(Qt::Key_CapsLock), down(Qt::Key_Control, {}, Qt::ControlModifier),
          down(Qt::Key_Alt, {}, Qt::AltModifier)},
         {"down 20", "down 17", "down 18"}},
        {"autoRepeatRepeatsDownAndPressWithOneUp",
         {down(Qt::Key_F, "f"),
          {QEvent::KeyRelease, Qt::Key_F, "f", {}, true},
          {QEvent::KeyPress, Qt::Key_F, "f", {}, true},
          up(Qt::Key_F, "f")},
         {"down 70", "press 102", "down 70 repeat", "press 102", "up 70"}},
        // Held: X's release/press pairs are repeats; the key-up comes once,
        // with the next key, since only then is the last release known as real.
        {"xRepeatsOfAHeldKeyGiveOneUpBeforeTheNextKey",
         {xDown(Qt::Key_Space, " ", 100), xUp(Qt::Key_Space, " ", 760),
          xDown(Qt::Key_Space, " ", 760), xUp(Qt::Key_Space, " ", 800),
          xDown(Qt::Key_Space, " ", 800), xUp(Qt::Key_Space, " ", 950),
          xDown(Qt::Key_J, "j", 2000)},
         {"down 32", "press 32", "down 32 repeat", "press 32", "down 32 repeat", "press 32",
          "up 32", "down 74", "press 106"}},
        {"xStrokesOfOneKeyEachGiveTheirUp",
         {xDown(Qt::Key_Space, " ", 100), xUp(Qt::Key_Space, " ", 180),
          xDown(Qt::Key_Space, " ", 400), xUp(Qt::Key_Space, " ", 480),
          xDown(Qt::Key_Space, " ", 481)},
         {"down 32", "press 32", "up 32", "down 32", "press 32", "up 32", "down 32",
          "press 32"}},
        {"xReleaseThenAnotherKeyAtTheSameTimeIsARealRelease",
         {xDown(Qt::Key_A, "a", 100), xUp(Qt::Key_A, "a", 180), xDown(Qt::Key_S, "s", 180)},
         {"down 65", "press 97", "up 65", "down 83", "press 115"}},
        {"xReleasesOfTwoKeysBothComeUp",
         {xDown(Qt::Key_A, "a", 100), xDown(Qt::Key_S, "s", 120), xUp(Qt::Key_A, "a", 180),
          xUp(Qt::Key_S, "s", 190), xDown(Qt::Key_D, "d", 300)},
         {"down 65", "press 97", "down 83", "press 115", "up 65", "up 83", "down 68",
          "press 100"}},
        {"xRepeatFlaggedOnlyOnTheReleaseIsARepeat",
         {xDown(Qt::Key_F, "f", 100), {QEvent::KeyRelease, Qt::Key_F, "f", {}, true, 700},
          xDown(Qt::Key_F, "f", 700), xUp(Qt::Key_F, "f", 750), xDown(Qt::Key_J, "j", 900)},
         {"down 70", "press 102", "down 70 repeat", "press 102", "up 70", "down 74",
          "press 106"}},
        {"deadCircumflexThenSpaceGivesCircumflex",
         {down(DeadCirc), up(DeadCirc), down(Qt::Key_Space, " "), up(Qt::Key_Space, " ")},
         {"down 220", "up 220", "down 32", "press 94", "up 32"}},
        {"deadCircumflexTwiceGivesTwo",
         {down(DeadCirc), up(DeadCirc), down(DeadCirc), up(DeadCirc)},
         {"down 220", "up 220", "down 220", "press 94", "press 94", "up 220"}},
        {"deadCircumflexThenAGivesACircumflex",
         {down(DeadCirc), down(Qt::Key_A, "a")},
         {"down 220", "down 65", "press 226"}},
        {"deadAcuteThenEGivesEAcute",
         {down(DeadAcute), down(Qt::Key_E, "e")},
         {"down 221", "down 69", "press 233"}},
        {"deadGraveThenAGivesAGrave",
         {down(Qt::Key_Shift, {}, Qt::ShiftModifier), down(DeadGrave, {}, Qt::ShiftModifier),
          up(DeadGrave, {}, Qt::ShiftModifier), up(Qt::Key_Shift), down(Qt::Key_A, "a")},
         {"down 16", "down 221 +shift", "up 221", "up 16", "down 65", "press 224"}},
        {"deadCircumflexThenCapitalEGivesCapitalECircumflex",
         {down(DeadCirc), down(Qt::Key_Shift, {}, Qt::ShiftModifier),
          down(Qt::Key_E, "E", Qt::ShiftModifier)},
         {"down 220", "down 16", "down 69 +shift", "press 202"}},
        {"deadCircumflexThenXGivesCircumflexThenX",
         {down(DeadCirc), down(Qt::Key_X, "x")},
         {"down 220", "down 88", "press 94", "press 120"}},
        {"deadAcuteThenNGivesAccentThenN",
         {down(DeadAcute), down(Qt::Key_N, "n")},
         {"down 221", "down 78", "press 180", "press 110"}},
        {"deadKeyThenOtherDeadKeyGivesBothAccents",
         {down(DeadCirc), down(DeadAcute)},
         {"down 220", "down 221", "press 94", "press 180"}},
        {"deadKeyThenBackspaceGivesAccentThenBackspace",
         {down(DeadCirc), down(Qt::Key_Backspace)},
         {"down 220", "down 8", "press 94", "press 8"}},
        {"altGrKeyGoesDownAsNeitherCtrlNorAlt",
         {down(Qt::Key_AltGr), down(Qt::Key_At, "@", Qt::GroupSwitchModifier), up(Qt::Key_At, "@"),
          up(Qt::Key_AltGr)},
         {"down 165", "down 81", "press 64", "up 81", "up 165"}},
        {"altGrCharactersArriveAsCharacters",
         {down(0x20ac, "€"), down(Qt::Key_BraceLeft, "{"), down(Qt::Key_BracketRight, "]"),
          down(Qt::Key_Backslash, "\\"), down(Qt::Key_AsciiTilde, "~"), down(Qt::Key_Bar, "|"),
          down(Qt::Key_mu, "µ"), down(Qt::Key_twosuperior, "²"), down(Qt::Key_threesuperior, "³")},
         {"down 69", "press 128", "down 55", "press 123", "down 57", "press 93", "down 219",
          "press 92", "down 187", "press 126", "down 226", "press 124", "down 77", "press 181",
          "down 50", "press 178", "down 51", "press 179"}},
        {"ctrlAltWithCharacterIsAltGrNotCtrl",
         {down(Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier)},
         {"down 81", "press 64"}},
        {"ctrlLetterGivesControlCode",
         {down(Qt::Key_A, "a", Qt::ControlModifier)},
         {"down 65 +ctrl", "press 1"}},
        {"shiftedDigitRowKeepsItsKey",
         {down(Qt::Key_section, "§", Qt::ShiftModifier),
          down(Qt::Key_QuoteDbl, "\"", Qt::ShiftModifier)},
         {"down 51 +shift", "press 167", "down 50 +shift", "press 34"}},
        {"characterOutsideCodePageGivesNoPress",
         {down(Qt::Key_unknown, QStringLiteral("\u0107"))},
         {"down 0"}},
    };
}

TEST(KeyInput, eventSequencesGiveWindowsCalls)
{
    // Dead keys give only their down at first. A key that combines gives one press (circumflex and
    // a), and a blank or the same dead key gives the accent alone. Anything else, such as x,
    // Backspace or another dead key, gives the accent and then its own press. A Shift in between
    // does not cancel the dead key.
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        // AltGr and Ctrl+Alt strokes with text show no +ctrl or +alt and press the character's
        // code, while Ctrl with a letter gives +ctrl and control code 1 for a; a character outside
        // the code page gives only down 0.
        EXPECT_EQ(run(c.strokes), c.expected);
    }
}

TEST(KeyInput, otherEventsAreLeftToQt)
{
    RecordingReceiver receiver;
    KeyInput input(receiver);
    // A ShortcutOverride is a key event yet is still left to Qt: handle returns false and nothing
    // reaches the receiver.
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Tab, Qt::NoModifier);
    QEvent focus(QEvent::FocusIn);
    EXPECT_FALSE(input.handle(&shortcut));
    EXPECT_FALSE(input.handle(&focus));
    EXPECT_TRUE(receiver.calls.isEmpty());
}

TEST(KeyInput, resetDropsAWaitingDeadKeyButNotAHeldRelease)
{
    RecordingReceiver receiver;
    KeyInput input(receiver);
    QKeyEvent dead(QEvent::KeyPress, DeadCirc, Qt::NoModifier);
    input.handle(&dead);
    QKeyEvent deadUp(QEvent::KeyRelease, DeadCirc, Qt::NoModifier);
    deadUp.setTimestamp(100);
    // After the dead key's release at timestamp 100, both a pending dead key and a held-back
    // release remain.
    input.handle(&deadUp);
    EXPECT_TRUE(input.deadKeyPending());
    // After reset the a gives press 97 alone rather than a combined character, while the held
    // release of 220 still comes out before down 65, since the a at the same timestamp is another
    // key.
    input.reset();
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    a.setTimestamp(100);
    input.handle(&a);
    EXPECT_EQ(receiver.calls, QStringList({"down 220", "up 220", "down 65", "press 97"}));
}

} // namespace
} // namespace tpx
