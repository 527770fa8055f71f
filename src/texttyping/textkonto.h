#pragma once

#include "records/kinderkonto.h"
#include "records/satzwert.h"

#include <QString>
#include <QtGlobal>
#include <deque>
#include <optional>

namespace tpx {

// Records 40 (`KontoTexte`) and 41 (`KontoAnschlaege`) of an account.
struct Textstand {
    Satzwert texte;
    Satzwert anschlaege;
};

// The records after one more finished text at `anschlaege` strokes per
// minute: one more text; the strokes as a Text the first time (an average
// not above 0), afterwards the whole part of the mean of the average and the
// new strokes as a Double. A stored Text counts by its number; NaN and the
// infinities count as the 0 they are shown as.
Textstand textGezaehlt(const Textstand &alt, qint64 anschlaege);

// Reads both records and writes them back counted through one opening of
// the file; the account file must exist. Nothing is written when they can't
// be read (Unreachable); a write the share breaks off may leave the first
// record written and the second not.
struct Textzaehlung {
    Textstand neu;
    WriteResult geschrieben;
};
Textzaehlung textZaehlen(const Kinderkonto &konto, qint64 anschlaege);

// The finished texts whose records the data folder could not take yet, in
// the order they were typed. Each is counted as soon as the share answers,
// and once only: a text whose records were read and counted but not written
// is written with those values, not counted again.
class Textzaehlungen final {
  public:
    void merken(qint64 anschlaege) { offen_.push_back({anschlaege, std::nullopt}); }
    bool offen() const { return !offen_.empty(); }

    // Counts the waiting texts in turn. A text the share can't take stays,
    // with those after it, and its failure is returned; any other failure
    // (the account is gone) drops them all. Success when none waits.
    WriteResult zaehlen(const Kinderkonto &konto);

  private:
    struct Text {
        qint64 anschlaege;
        std::optional<Textstand> gezaehlt; // counted, still to be written
    };
    std::deque<Text> offen_;
};

// What lblRichtig and lblAnschlägeDurchschnitt show of a record: the value
// as stored, "0" for a record never written and for NaN or infinity.
QString textstandAnzeige(const Satzwert &wert);

} // namespace tpx
