/*
 * Holds the title page's exercises in one table built on first use; uebungNummer() and kurs() look
 * entries up in it.
 */
#include "forms/exercises.h"

#include "forms/artwork.h"

namespace tpx {

const std::array<Uebung, 5> &uebungen()
{
    static const std::array<Uebung, 5> table{{
        {1, QStringLiteral("Tippomatix - Der Kurs"), QStringLiteral("Tastatur0"), art::knopfKurs},
        {2, QStringLiteral("Text tippen"), QStringLiteral("Textübung0"), art::knopfText},
        {3, QStringLiteral("Spiel: Wolken treffen"), QStringLiteral("Tastatur3"), art::knopfWolken},
        {4, QStringLiteral("Spiel: Fallende Steine"), QStringLiteral("Tetris"), art::knopfSteine},
        {5, QStringLiteral("Spiel: Fließband"), QStringLiteral("Fließband"), art::knopfFliessband},
    }};
    return table;
}

const Uebung *uebungNummer(int nummer)
{
    // Numbers run from 1 while the table starts at 0, so number 3 is entry 2; anything outside 1
    // to 5 gives nullptr.
    if (nummer < 1 || nummer > 5)
        return nullptr;
    return &uebungen()[static_cast<std::size_t>(nummer - 1)];
}

const Uebung &kurs()
{
    return uebungen()[0];
}

} // namespace tpx
