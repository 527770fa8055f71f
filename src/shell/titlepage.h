#pragma once

#include "shell/datafolder.h"

#include <QString>
#include <QStringList>
#include <array>

namespace tpx {

// What the title page reads of the data folder, without a widget.

// The group rows of the page.
inline constexpr int Gruppenzeilen = 9;

// The group folders under "Gruppen/" by name, in alphabetical order; none
// when the folder can't be listed.
QStringList gruppenLesen(const DataFolder &ordner);

// The scroll range runs from 0 to the last group, also when all would fit.
int gruppenScrollMaximum(int gruppen);

// GruppenzeilenFuellen: the captions of the nine rows at scroll value v
// ("" for a row that stays hidden).
std::array<QString, Gruppenzeilen> gruppenzeilen(const QStringList &gruppen, int v);

// The account files ("*._", found without regard to case, hidden files left
// out) of a group folder, in alphabetical order.
QStringList kontenLesen(const QString &gruppenordner);

// The message that stands in for the name list of a group without accounts;
// `gruppe` is quoted as it is, with its trailing "/".
QString keineKontenText(const QString &gruppe);

} // namespace tpx
