#pragma once

#include "records/kinderkonto.h"
#include "records/satzwert.h"

#include <QString>
#include <QtGlobal>

namespace tpx {

// Records 40 (`KontoTexte`) and 41 (`KontoAnschlaege`) of an account.
struct Textstand {
    Satzwert texte;
    Satzwert anschlaege;
};

// The records after one more finished text at `anschlaege` strokes per
// minute: one more text; the strokes as a Text the first time (an average
// not above 0), afterwards the whole part of the mean of the average and the
// new strokes as a Double. A stored Text counts by its number.
Textstand textGezaehlt(const Textstand &alt, qint64 anschlaege);

// Reads both records and writes them back counted, in one write so that
// they are never half written; the account file must exist. Nothing is
// written when they can't be read (Unreachable).
struct Textzaehlung {
    Textstand neu;
    WriteResult geschrieben;
};
Textzaehlung textZaehlen(const Kinderkonto &konto, qint64 anschlaege);

// What lblRichtig and lblAnschlägeDurchschnitt show of a record: the value
// as stored, "0" for a record never written.
QString textstandAnzeige(const Satzwert &wert);

} // namespace tpx
