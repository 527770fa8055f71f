// The layout of a long text must be quick enough to run at every pass set-up
// without a visible pause: goal under 5 ms for 10,000 characters.
#include "keyboard/textlayout.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

QString sampleText(int length)
{
    static const QString words[] = {
        QStringLiteral("Der "),
        QStringLiteral("Fuchs "),
        QStringLiteral("läuft "),
        QStringLiteral("über "),
        QStringLiteral("die "),
        QStringLiteral("Wiese, "),
        QStringLiteral("Donaudampfschifffahrtsgesellschaft "),
        QStringLiteral("und. "),
    };
    QString text;
    text.reserve(length);
    for (int i = 0; text.size() < length; ++i) {
        text += words[i % 8];
        if (i % 40 == 39)
            text += QStringLiteral("\r\n");
    }
    text.truncate(length);
    return text;
}

void layoutOfTenThousandCharacters(benchmark::State &state)
{
    const QString text = sampleText(10000);
    for (auto _ : state) {
        tpx::TextLayout layout(text);
        benchmark::DoNotOptimize(layout.cells().data());
    }
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(layoutOfTenThousandCharacters)->Unit(benchmark::kMillisecond);

} // namespace
