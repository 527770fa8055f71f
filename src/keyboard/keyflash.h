#pragma once

#include "forms/sounds.h"
#include "keyboard/guidancetable.h"
#include "platform/clock.h"

#include <QChar>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace tpx {

// What one call flashed: up to two keys, and whether the window plays the click.
struct FlashResult {
    int first = 0; // 0: nothing flashed
    int second = 0;
    bool click = false;
};

// The key flash of a typing window: every typed character that has a key, and
// Tab, Caps Lock, Shift, Ctrl and Alt when they go down, light their key for
// a tenth of a second. The flash is timed by the clock, so input goes on
// while a key is lit; the window repaints when msUntilChange() has passed.
class KeyFlash final {
  public:
    static constexpr qint64 kFlashMs = 100;
    static inline const QString &kKlickDatei = sounds::Knopf;

    KeyFlash(GuidanceForm form, const Clock &clock);

    // The set-up of every pass in the level windows lets the next key-down
    // through; the text exercise has no such step.
    void startaufstellung();

    // The key-down handler: only the first key-down since a key went up is
    // passed on, so a held key flashes once. Returns what flashed.
    FlashResult keyDown(int tastencode);
    void keyUp();
    bool tasteLosgelassen() const { return tasteLosgelassen_; }

    // TastenLeuchten: the typed character's key; only the one-line level
    // window clicks with it.
    FlashResult tastenLeuchten(QChar zeichen);

    // TastenLeuchten2: the keys of a special key code, both of a pair together.
    FlashResult tastenLeuchten2(int tastencode);

    bool isLit(int key) const;
    QList<int> litKeys() const;

    // Milliseconds until the next lit key goes dark; nothing when none is lit.
    std::optional<qint64> msUntilChange() const;

  private:
    void light(int key, qint64 now);

    GuidanceForm form_;
    const Clock &clock_;
    bool tasteLosgelassen_;
    // Start of each key's flash, or -1; index 0 unused.
    std::array<qint64, keys::Count + 1> litSince_;
};

} // namespace tpx
