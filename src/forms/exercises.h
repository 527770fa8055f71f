#pragma once

#include <QString>
#include <array>

namespace tpx {

// The five exercises of the title page: the title (UebungsTitel, the tool tip
// of its button and the key of its help text), the window the title page
// switches to, and the picture of its button when released.
struct Uebung {
    int nummer;
    QString titel;
    QString fenster;
    QString bild;
};

const std::array<Uebung, 5> &uebungen();

// nummer 1 to 5; nullptr otherwise.
const Uebung *uebungNummer(int nummer);

// The course, exercise 1: its title and the window of its home, to which the
// level windows return.
const Uebung &kurs();

} // namespace tpx
