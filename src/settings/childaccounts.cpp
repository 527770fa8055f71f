/*
 * Manages the account files of one group for the settings window. listeLesen fills the list of
 * "*._" files and a note on any files it leaves out, and turns the read's error count into a
 * German message. anlegen and loeschen pass the change to Kinderkonto and then read the list
 * again, so liste_ keeps matching the folder after every change.
 */
#include "settings/childaccounts.h"

#include "records/grouplists.h"
#include "records/kinderkonto.h"
#include "records/safefiles.h"

#include <utility>

namespace tpx {

namespace {

// Strips every trailing "/", so a group stored as "Klasse 3/" is named "Klasse 3" in the messages.
QString gruppenname(QString gruppe)
{
    while (gruppe.endsWith(QLatin1Char('/')))
        gruppe.chop(1);
    return gruppe;
}

} // namespace

ChildAccounts::ChildAccounts(DataFolder ordner, QString gruppe)
    : ordner_(std::move(ordner)), gruppe_(std::move(gruppe))
{
}

Result<void> ChildAccounts::listeLesen()
{
    // Both are cleared first, so an early return leaves an empty list and no note rather than the
    // previous ones.
    liste_.clear();
    nichtAngezeigt_.clear();
    const PathResult ordner = ordner_.gruppenordner(gruppe_);
    if (!ordner)
        return Result<void>::failure(ordner.message());
    int fehler = 0;
    Ausgelassen ausgelassen;
    liste_ = kontenLesen(ordner.path(), QStringLiteral("*._"), &fehler, &ausgelassen);
    nichtAngezeigt_ = nichtAngezeigtText(ordner.path(), ausgelassen);
    // Nothing is created: a group deleted on another computer stays gone.
    switch (failureOf(fehler)) {
    case FileFailure::None:
        return Result<void>::success();
    case FileFailure::Missing:
        return Result<void>::failure(
            QStringLiteral("Die Gruppe \"%1\" gibt es nicht mehr. Vielleicht wurde sie an einem "
                           "anderen Computer gelöscht oder umbenannt.")
                .arg(gruppenname(gruppe_)));
    case FileFailure::Unreachable:
        return Result<void>::failure(
            QStringLiteral("Die Konten der Gruppe \"%1\" können nicht gelesen werden. Vielleicht "
                           "ist die Datenablage gerade nicht erreichbar.")
                .arg(gruppenname(gruppe_)));
    // Refused has no case of its own: it ends the switch and gets the generic message below, as
    // does any value the switch does not name.
    case FileFailure::Refused:
        break;
    }
    return Result<void>::failure(
        QStringLiteral("Der Ordner der Gruppe \"%1\" kann nicht geöffnet werden.")
            .arg(gruppenname(gruppe_)));
}

Namenseingabe ChildAccounts::anlegen(const QString &name)
{
    using Ausgang = Namenseingabe::Ausgang;
    // An empty name is not an error: Leer makes the window close the name panel.
    if (name.isEmpty())
        return Namenseingabe{};
    const Kontoanlage anlage = Kinderkonto::anlegen(ordner_, gruppe_, name);
    switch (anlage.ausgang) {
    case Kontoanlage::Ausgang::SchonVorhanden:
        return Namenseingabe{Ausgang::Vorhanden, QString(), -1};
    case Kontoanlage::Ausgang::Abgelehnt:
        return Namenseingabe{Ausgang::Abgelehnt, anlage.meldung, -1};
    case Kontoanlage::Ausgang::Fehler:
        return Namenseingabe{Ausgang::Fehler, anlage.meldung, -1};
    case Kontoanlage::Ausgang::Angelegt:
        break;
    }
    // The list is read after the creation so that the returned row indexes the list the window
    // will show. If this read fails, the outcome is Fehler even though the account file was made.
    const Result<void> gelesen = listeLesen();
    if (!gelesen)
        return Namenseingabe{Ausgang::Fehler, gelesen.message(), -1};
    // Exactly the typed name: another spelling of it is not the new entry.
    return Namenseingabe{Ausgang::Angelegt, QString(),
                         int(liste_.indexOf(name + QStringLiteral("._")))};
}

Result<void> ChildAccounts::loeschen(const QString &dateiname)
{
    // The list is read before the delete result is checked, so a partial deletion still shows what
    // remains. The delete error takes precedence over a read error.
    const Result<void, FileFailure> geloescht = Kinderkonto::loeschen(ordner_, gruppe_, dateiname);
    const Result<void> gelesen = listeLesen();
    if (!geloescht)
        return Result<void>::failure(geloescht.message());
    return gelesen;
}

} // namespace tpx
