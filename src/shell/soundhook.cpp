/*
 * Keeps one process-wide sound callback, replaced by each set; playing with none set does nothing.
 */
#include "shell/soundhook.h"

namespace tpx {

namespace {
SoundHook &hook()
{
    static SoundHook current;
    return current;
}
} // namespace

void setSoundHook(SoundHook newHook)
{
    hook() = std::move(newHook);
}

void playSound(const QString &file)
{
    if (hook())
        hook()(file);
}

} // namespace tpx
