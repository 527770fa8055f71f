#include "forms/programend.h"

#include <QCoreApplication>
#include <utility>

namespace tpx {

namespace {
std::function<void()> &ende()
{
    static std::function<void()> current;
    return current;
}
} // namespace

void programmBeenden()
{
    if (ende()) {
        ende()();
        return;
    }
    QCoreApplication::exit(0);
}

ScopedProgrammEnde::ScopedProgrammEnde(std::function<void()> neu)
    : previous_(std::exchange(ende(), std::move(neu)))
{
}

ScopedProgrammEnde::~ScopedProgrammEnde()
{
    ende() = std::move(previous_);
}

} // namespace tpx
