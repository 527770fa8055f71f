/*
 * Ends the run through a replaceable end action and asks, before ending, whether writes not yet
 * stored may be lost. ende() keeps the action in a function-local static; ScopedProgrammEnde swaps
 * a new one in and restores the former on destruction, so nested scopes unwind in reverse order.
 */
#include "forms/programend.h"

#include "forms/messagedialog.h"
#include "forms/programtitle.h"
#include "records/backgroundwriter.h"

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
    // An empty action means no replacement, so the event loop is left with code 0.
    if (ende()) {
        ende()();
        return;
    }
    QCoreApplication::exit(0);
}

bool beendenTrotzUngespeichertem(QWidget *parent)
{
    // A write on its way to a share that answers is done within moments.
    constexpr std::chrono::milliseconds kLetzteSchreibzeit{1500};
    BackgroundWriter &writer = BackgroundWriter::shared();
    (void)writer.waitForAll(BackgroundWriter::waitUpTo(kLetzteSchreibzeit));
    QStringList offen = writer.unstored();
    if (offen.isEmpty())
        return true;
    // For A, B and C this gives "A, B und C"; for A alone just "A".
    const QString letztes = offen.takeLast();
    const QString was =
        offen.isEmpty()
            ? letztes
            : QStringLiteral("%1 und %2").arg(offen.join(QStringLiteral(", ")), letztes);
    // True only for Beenden; Escape gives Warten and so false.
    return frageZeigen(parent, Meldungssymbol::Kritisch, kProgramTitle,
                       QStringLiteral("Die Datenablage antwortet gerade nicht. Noch nicht "
                                      "gespeichert ist %1. Das geschieht, sobald sie wieder "
                                      "antwortet, aber nur, solange Tippomatix läuft: Wenn du "
                                      "jetzt beendest, geht es verloren. Bitte sag deiner "
                                      "Lehrkraft Bescheid.")
                           .arg(was),
                       QStringLiteral("&Beenden"), QStringLiteral("&Warten"));
}

// The action in place so far is kept in previous_ for the destructor.
ScopedProgrammEnde::ScopedProgrammEnde(std::function<void()> neu)
    : previous_(std::exchange(ende(), std::move(neu)))
{
}

ScopedProgrammEnde::~ScopedProgrammEnde()
{
    ende() = std::move(previous_);
}

} // namespace tpx
