#pragma once

#include "records/datafolder.h"
#include "records/safefiles.h"

#include <QString>
#include <QStringList>
#include <array>

// The lists of a data folder that the title page and the settings mode show:
// the groups, and the files of a group or text folder.
namespace tpx {

// The group rows of the lists.
inline constexpr int Gruppenzeilen = 9;

// The group folders under "Gruppen/" by name, in alphabetical order; none
// when the folder can't be listed, and `fehler` then gets the errno value
// that says why (0 when it could).
QStringList gruppenLesen(const DataFolder &ordner, int *fehler = nullptr);

// The scroll range runs from 0 to the last group, also when all would fit.
int gruppenScrollMaximum(int gruppen);

// GruppenzeilenFuellen: the captions of the nine rows at scroll value v
// ("" for a row that stays hidden).
std::array<QString, Gruppenzeilen> gruppenzeilen(const QStringList &gruppen, int v);

// The files of a folder that match `muster` (found without regard to case,
// hidden files left out), in alphabetical order: the account files "*._" of
// a group folder by default. None when the folder can't be listed; `fehler`
// then gets the errno value that says why (0 when it could). The user's own
// leftovers of killed saves and group builds are removed meanwhile (see
// removeOwnLeftovers). `verknuepft` gets the names that match but are left
// out as links or files with a second name, found as `look` says.
QStringList kontenLesen(const QString &ordner, const QString &muster = QStringLiteral("*._"),
                        int *fehler = nullptr, QStringList *verknuepft = nullptr,
                        LinkLook look = LinkLook::EachFile);

// The same for the folder `pfad` that `offen` holds open: no walk to it.
QStringList kontenLesenIn(const FileHandle &offen, const QString &pfad, const QString &muster,
                          int *fehler = nullptr, QStringList *verknuepft = nullptr);

// The one message for the files of `ordner` that a list leaves out as links
// (kontenLesen's `verknuepft`); "" for none.
QString nichtAngezeigtText(const QString &ordner, const QStringList &verknuepft);

} // namespace tpx
