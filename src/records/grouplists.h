#pragma once

#include "records/datafolder.h"
#include "records/safefiles.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The lists of a data folder that the title page and the settings mode show:
// the groups, and the files of a group or text folder.
namespace tpx {

// The group rows of the lists.
inline constexpr int Gruppenzeilen = 9;

// The groups the title page offers: the folders under "Gruppen/" that hold
// the group template "TPX.ein" (found without regard to case), by name, in
// alphabetical order. A folder of another user that holds none (a pupil may
// make folders in "Gruppen") is no group; one that can't be looked into
// is offered, so that choosing it says why. None when "Gruppen" can't be
// listed, and `fehler` then gets the errno value that says why (0 when it
// could). What a folder holds is looked at once in a run while the folder
// keeps its name and file number, so that coming back to the title page
// looks into none of them again.
QStringList gruppenLesen(const DataFolder &ordner, int *fehler = nullptr);

// A folder under "Gruppen/" as the settings mode lists it.
struct Gruppenordner final {
    QString name;
    // Its owner when that is another user than this program's, the one who
    // made "Gruppen" or root (see fremderBesitzer); "" otherwise.
    QString fremderBesitzer;
};

// Every folder under "Gruppen/", with its owner where another user made it,
// in alphabetical order; none when "Gruppen" can't be listed (`fehler` as
// for gruppenLesen).
std::vector<Gruppenordner> gruppenordnerLesen(const DataFolder &ordner, int *fehler = nullptr);

// The owner of the entry `name` of "Gruppen", open as `gruppen`, when it is
// neither this program's user, nor the owner of "Gruppen", nor root: a user
// who made a folder in a "Gruppen" open to every pupil, and who can delete
// the accounts in it and move or rename the whole folder, as its owner,
// whatever the teacher puts in it. "" otherwise, or when it can't be looked at.
QString fremderBesitzer(const FileHandle &gruppen, const QString &name);

// Forgets what the run found in the group folders: after this program wrote
// a group's settings file, which may have made a folder a group.
void gruppenordnerVergessen();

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
