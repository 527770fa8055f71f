#pragma once

#include <QChar>
#include <QObject>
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
class Clock;

// Keys that were typed while the program stood still are thrown away, not
// judged late: a typing window that waited seconds for a share that does
// not answer would otherwise judge them at places the child never saw, and
// a message box shown after the wait would take a Space or Enter meant for
// the text as its answer. The window system stamps every key with the time
// it was typed; a key whose stamp lies before the end of such a wait, or
// before a message box was on the screen, was typed blind, wherever it
// waited meanwhile (Qt's queue, the X connection). Keys without a stamp
// pass.
//
// A box is on the screen once it has the keyboard and is drawn, not when it
// is asked for: making, mapping and drawing it take their time, and the
// window system may give it the keyboard before it is drawn. And a child
// who types on fast types the next key within a blink of the box's coming
// up, before anybody could have read it: a key typed less than a reaction
// time after that was meant for the text, too.
class Eingabesperre final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Eingabesperre)

  public:
    // A key's handling that held the program up this long lets no key
    // through that was typed meanwhile; a shorter one is just slow, and its
    // keys are judged in order.
    static constexpr qint64 kEingefrorenMs = 1000;
    // Nobody sees a box come up and answers it sooner than this.
    static constexpr qint64 kReaktionMs = 250;

    static Eingabesperre &instanz();
    // Watches every key of the application from now on; done when the
    // application is made.
    void einsetzen();
    // The clock the waits are measured with; nullptr for the system's.
    void setClock(const Clock *clock);

    // A key comes to a typing window now, and its handling ended.
    void beginne(const QKeyEvent &event);
    void beende();
    // A message box is asked for now: no key typed before it reaches the
    // box or the window behind it.
    void abJetzt();
    // The box got the keyboard, or was drawn, now: no key typed before
    // kReaktionMs from now answers it.
    void meldungErschienen();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    Eingabesperre() = default;
    qint64 jetzt() const;
    // The window system's time now, from the last stamped key: its stamp
    // plus what the clock says has passed since it came. 0 when unknown.
    quint64 stempelJetzt() const;
    void sperrenBis(quint64 stempel);

    const Clock *clock_ = nullptr;
    quint64 letzterStempel_ = 0;
    qint64 letzterEingang_ = 0;
    int offen_ = 0;
    quint64 schwelle_ = 0;
    bool installiert_ = false;
};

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
