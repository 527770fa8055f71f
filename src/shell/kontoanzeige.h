#pragma once

#include "platform/result.h"
#include "records/datafolder.h"

#include <QString>

namespace tpx {

// What the account statistics window shows, as the texts of its labels.
struct Kontozahlen final {
    QString lektion;
    QString stufe;
    QString genauigkeit; // "97,46 %"
    QString highWolken;
    QString highSteine;
    QString highFliessband;
    QString texte;
    QString anschlaege;
};

// The statistics of an account, or why there are none (German): Unreachable
// when the data folder can't be reached just now, else why the account has
// none to show (its group gone, its file no account).
using Kontoanzeige = Result<Kontozahlen, WriteError>;

// Reads the account `konto` (the bare name or the file name with "._") of
// the group `gruppe` in `ordner`. Empty records show the readers' defaults; a
// missing account file shows them too and is not created, so a deleted
// account does not come back. A group folder that is gone gives a message,
// and so does a file that is no account (checked as the choice of the
// account checks it).
Kontoanzeige kontoanzeigeLesen(const DataFolder &ordner, const QString &gruppe,
                               const QString &konto);

// The accuracy as the window shows it: "###0.00" with the German decimal
// comma, followed by " %" (100 gives "100,00 %", 97.456 "97,46 %").
QString genauigkeitText(const Satzwert &genau);

} // namespace tpx
