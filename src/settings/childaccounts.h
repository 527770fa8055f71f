#pragma once

#include "platform/result.h"
#include "records/datafolder.h"

#include <QString>
#include <QStringList>

namespace tpx {

// The characters the name box of a new account takes (inside a regular
// expression's class): letters A-Z and a-z, the six umlauts, digits, blank,
// "_" and "-".
inline const QString Kontonamenzeichen =
    QStringLiteral("A-Za-z\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC0-9 _\\-");
inline constexpr int KontonameLaenge = 20;

// What became of a name typed for a new account.
struct [[nodiscard]] Namenseingabe final {
    enum class Ausgang {
        Leer,      // nothing typed: the panel closes, nothing happens
        Vorhanden, // an account of that name exists, in any case: nothing happens
        Angelegt,  // the account is new; `zeile` is its row in the list read anew
        Abgelehnt, // the name rule refuses the name (message under nameRefusedTitle())
        Fehler,    // the file could not be made (message)
    };

    Ausgang ausgang = Ausgang::Leer;
    QString meldung; // German, when refused or failed
    int zeile = -1;  // the new entry, or -1 when the list shows no entry of exactly that name
};

// The rules of einstTastatur, the accounts of the chosen group: the list of
// account files, the creation of an account under a typed name and the
// deletion of the selected one.
class ChildAccounts final {
  public:
    ChildAccounts(DataFolder ordner, QString gruppe);

    // "*._" in the group folder, read anew. A group folder that vanished or
    // can't be reached leaves the list empty and gives the German message.
    Result<void> listeLesen();
    const QStringList &liste() const { return liste_; }
    // Why accounts of the folder are not in the list (links), "" when all are.
    const QString &nichtAngezeigt() const { return nichtAngezeigt_; }

    // Creates the account `name` as typed (blanks included); the list is
    // read anew after a creation.
    Namenseingabe anlegen(const QString &name);

    // Deletes the account of the list entry `dateiname` and the plain files
    // of its account folder; the list is read anew, also after a failure.
    Result<void> loeschen(const QString &dateiname);

  private:
    DataFolder ordner_;
    QString gruppe_;
    QStringList liste_;
    QString nichtAngezeigt_;
};

} // namespace tpx
