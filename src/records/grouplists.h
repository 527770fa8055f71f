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

// The files that match a list's pattern but are left out of it, by why.
struct Ausgelassen final {
    QStringList verknuepft;  // symbolic links
    QStringList zweiteNamen; // files with a second (hard) name
    // Names that are no valid UTF-8, shown with U+FFFD: such a name opens
    // no file, and deleting it would delete nothing.
    QStringList unlesbar;

    bool isEmpty() const
    {
        return verknuepft.isEmpty() && zweiteNamen.isEmpty() && unlesbar.isEmpty();
    }
};

// The files of a folder that match `muster` (found without regard to case,
// hidden files left out), in alphabetical order: the account files "*._" of
// a group folder by default. None when the folder can't be listed; `fehler`
// then gets the errno value that says why (0 when it could). The user's own
// leftovers of killed saves and group builds are removed meanwhile (see
// removeOwnLeftovers). Names that match but can't be used are left out
// (links and files with a second name found as `look` says, names that are
// no UTF-8) and go into `ausgelassen`.
QStringList kontenLesen(const QString &ordner, const QString &muster = QStringLiteral("*._"),
                        int *fehler = nullptr, Ausgelassen *ausgelassen = nullptr,
                        LinkLook look = LinkLook::EachFile);

// The same for the folder `pfad` that `offen` holds open: no walk to it.
QStringList kontenLesenIn(const FileHandle &offen, const QString &pfad, const QString &muster,
                          int *fehler = nullptr, Ausgelassen *ausgelassen = nullptr);

// The one message for the files of `ordner` that a list leaves out
// (kontenLesen's `ausgelassen`); "" for none.
QString nichtAngezeigtText(const QString &ordner, const Ausgelassen &ausgelassen);

} // namespace tpx
