#pragma once

#include <QChar>
#include <Qt>
#include <optional>

class QEvent;
class QKeyEvent;

namespace tpx {

// Windows virtual-key codes that the typing windows compare against.
namespace vk {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int CapsLock = 20;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
// The right Alt key of a German keyboard (Alt Gr). It flashes nothing on the
// on-screen keyboard, so it must not arrive as Ctrl or Alt.
inline constexpr int AltGr = 165;
// The dead-key keys of the German layout: "^" left of "1", "´" left of Backspace.
inline constexpr int Circumflex = 220;
inline constexpr int Acute = 221;
} // namespace vk

// What a typing window receives, in the order the keyboard course expects
// per stroke: key-down, then key-press (none, one or two), then key-up. A held
// key repeats key-down and key-press and gives one key-up at the end.
class KeyReceiver {
  public:
    virtual ~KeyReceiver() = default;
    // vk: the Windows virtual-key code of the key that went down.
    virtual void keyDown(int vk, Qt::KeyboardModifiers modifiers) = 0;
    // code: the typed character as its code page 1252 byte (Backspace 8,
    // Tab 9, Enter 13, Escape 27, control codes for Ctrl+letter).
    virtual void keyPress(int code) = 0;
    virtual void keyUp(int vk) = 0;
};

// Turns Qt key events into the key-down, key-press and key-up calls of a
// Windows program. One Qt KeyPress carries both the key-down (its key()) and
// the key-press (its text()).
//
// X sends a held key's repeats as a release and a press with one timestamp,
// and Qt does not always flag them as auto-repeat. A release with a
// timestamp is therefore held back until the next key event: a press of the
// same key with the same timestamp makes both a repeat (no key-up), anything
// else lets the key-up through first. So a held key gives one key-up at its
// end, as on Windows, and every "until the key is released" latch holds.
// Events without a timestamp (made by the program itself) pair with nothing.
//
// A window routes its key events from event(), not keyPressEvent(), so that
// Tab arrives before Qt uses it to move the focus:
//
//     bool event(QEvent *e) override
//     {
//         return keys_.handle(e) || QWidget::event(e);
//     }
//
// and turns input methods off on the typing widget
// (setAttribute(Qt::WA_InputMethodEnabled, false)), so that dead keys reach
// this adapter uncomposed and are composed here as Windows composes them.
class KeyInput final {
  public:
    explicit KeyInput(KeyReceiver &receiver) : receiver_(receiver) {}

    // Takes a KeyPress or KeyRelease event and returns true; any other event,
    // or a key event that a window never sees on Windows (a ShortcutOverride),
    // returns false and is left to Qt.
    bool handle(QEvent *event);
    void handleKey(const QKeyEvent &event);

    // Forgets a dead key waiting for its second stroke (a new pass, focus
    // lost). A release held back stays: it is still a release, and the next
    // key event lets it through first.
    void reset() { pendingDead_ = QChar(); }
    bool deadKeyPending() const { return !pendingDead_.isNull(); }

    // Whether the key press being handled repeats a held key: flagged so, or
    // paired with its key's release.
    bool repeating() const { return repeating_; }

    // The Windows virtual-key code of a Qt key on a German keyboard; 0 when
    // the key has none.
    static int virtualKey(int qtKey);

  private:
    struct HeldRelease {
        int key;
        quint32 scanCode;
        quint64 timestamp;
        bool real; // not flagged as auto-repeat: its key-up is due unless a press pairs with it
    };

    void press(QChar c);
    void letHeldReleaseThrough();

    KeyReceiver &receiver_;
    QChar pendingDead_;
    std::optional<HeldRelease> heldRelease_;
    bool repeating_ = false;
};

} // namespace tpx
