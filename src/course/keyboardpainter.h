#pragma once

#include "course/guidancetable.h"
#include "course/keyboardmodel.h"

#include <QImage>
#include <QRect>

#include <array>

class QPainter;

namespace tpx {

class KeyFlash;

// Everything the keyboard picture shows, in window pixels.
struct KeyboardScene {
    GuidanceForm form = GuidanceForm::OneLine;
    std::array<bool, keys::Count + 1> lit{};    // flashing keys (index = key number)
    std::array<bool, keys::Count + 1> marked{}; // keys a lesson picture points out
    std::array<bool, fingers::Count + 1> fingers{};
    bool frameVisible = false;
    QRect frame;
    bool fingertipVisible = false;
    Fingertip fingertip;
};

// The scene of a window's keyboard: its guidance, and its flash when given.
KeyboardScene sceneOf(const KeyboardModel &model, const KeyFlash *flash = nullptr);

// Paints the keyboard case, the keys, the glow frame, the hands and the
// fingertip character. The painter works in window pixels.
void paintKeyboard(QPainter &painter, const KeyboardScene &scene);

// The lesson picture: the whole keyboard with the keys of the lesson's new
// characters marked, their fingers shown and the lesson number, 718 × 368.
QImage lessonPicture(int lesson, const QString &newCharacters);

} // namespace tpx
