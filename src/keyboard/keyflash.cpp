/*
 * Times each key's flash by the clock instead of a wait. Lighting a key stores the clock reading
 * in litSince_, isLit compares that reading with kFlashMs, and msUntilChange tells the widget when
 * the next lit key goes dark. A key-up guard, tasteLosgelassen_, lets keyDown pass only the first
 * key-down after keyUp or startaufstellung has raised it. tastenLeuchten does not use this guard.
 */
#include "keyboard/keyflash.h"

namespace tpx {

KeyFlash::KeyFlash(GuidanceForm form, const Clock &clock)
    // The text exercise starts with the guard down: its first key-down waits
    // for a key-up before anything flashes by its code.
    : form_(form), clock_(clock), tasteLosgelassen_(form != GuidanceForm::TextExercise)
{
    // -1 means the key has not lit since construction; isLit needs a start of 0 or more.
    litSince_.fill(-1);
}

void KeyFlash::startaufstellung()
{
    // For the text exercise, only keyUp raises the guard.
    if (form_ != GuidanceForm::TextExercise)
        tasteLosgelassen_ = true;
}

FlashResult KeyFlash::keyDown(int tastencode)
{
    if (!tasteLosgelassen_)
        return {};
    // Lowering the guard here makes further key-downs of a held key return an empty result until
    // keyUp.
    tasteLosgelassen_ = false;
    return tastenLeuchten2(tastencode);
}

void KeyFlash::keyUp()
{
    tasteLosgelassen_ = true;
}

FlashResult KeyFlash::tastenLeuchten(QChar zeichen)
{
    const auto key = flashKeyForCharacter(zeichen);
    if (!key)
        return {};
    light(*key, clock_.msecs());
    return FlashResult{*key, 0, form_ == GuidanceForm::OneLine};
}

FlashResult KeyFlash::tastenLeuchten2(int tastencode)
{
    const auto pair = flashKeysForKeyCode(tastencode);
    if (!pair)
        return {};
    const qint64 now = clock_.msecs();
    light(pair->first, now);
    if (pair->second != 0)
        light(pair->second, now);
    return FlashResult{pair->first, pair->second, false};
}

void KeyFlash::light(int key, qint64 now)
{
    litSince_[static_cast<std::size_t>(key)] = now;
}

bool KeyFlash::isLit(int key) const
{
    if (key < 1 || key > keys::Count)
        return false;
    const qint64 since = litSince_[static_cast<std::size_t>(key)];
    // The flash ends with the first reading strictly past its tenth of a second.
    return since >= 0 && clock_.msecs() - since <= kFlashMs;
}

QList<int> KeyFlash::litKeys() const
{
    QList<int> lit;
    for (int k = 1; k <= keys::Count; ++k) {
        if (isLit(k))
            lit.append(k);
    }
    return lit;
}

std::optional<qint64> KeyFlash::msUntilChange() const
{
    const qint64 now = clock_.msecs();
    std::optional<qint64> next;
    for (int k = 1; k <= keys::Count; ++k) {
        if (!isLit(k))
            continue;
        // One past the flash's end, since isLit still holds at exactly kFlashMs: a key lit at 1000
        // is lit through 1100, so at 1050 this gives 1000 + 100 + 1 - 1050 = 51.
        const qint64 left = litSince_[static_cast<std::size_t>(k)] + kFlashMs + 1 - now;
        if (!next || left < *next)
            next = left;
    }
    return next;
}

} // namespace tpx
