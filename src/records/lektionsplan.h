#pragma once

#include "platform/result.h"
#include "records/satzspeicher.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <optional>
#include <utility>

// The lesson files of the course: Data/Tastatur/Lektion<N>.txt in the data
// folder, code page 1252. Line 1 the number of levels, line 2 the lesson kind,
// line 3 the lesson title, then per level a block of the marker line
// "Unterstufe<k>", the level title, the practice text and the learning hint.
namespace tpx {

inline constexpr int KursLektionen = 30;

// The lesson kind that selects the one-line level window; any other kind line
// selects the flowing-text window.
inline constexpr char16_t LektionArtEinzeiler[] = u"Einzeiler";

// What a lesson file holds for one level. Each reader keeps what it needs.
struct Lektionsstufe {
    int StufenAnzahl = 0;
    QString LektionArt;
    QString LektionTitel;
    QString StufeTitel;
    QString StufeText;
    QString StufeHinweis;

    // Only the exact line "Einzeiler" makes a one-line lesson.
    bool istEinzeiler() const;
};

// The level, or a German message that says what is wrong with the file.
// Unreachable when the data folder can't be reached just now.
using LektionsplanErgebnis = Result<Lektionsstufe, WriteError>;

// "Lektion7.txt" and "Lektion7.bmp": the number without leading zeros.
QString lektionsplanName(int lektion);
QString lektionsbildName(int lektion);

// The path of a lesson's file or picture below the data folder (which ends
// in "/"). Existing folder and file names are found without regard to case,
// as a data folder may come from a Windows share.
QString lektionsplanPfad(const QString &datenablage, int lektion);
QString lektionsbildPfad(const QString &datenablage, int lektion);

// As the level to read: only lines 1 to 3 (level count, kind and title), which
// a reader shows also when the block of its level is missing.
inline constexpr int NurLektionskopf = 0;

// Reads level `stufe` of the lesson file at `pfad`. Never creates, locks or
// writes the file; a missing or incomplete file gives a message.
LektionsplanErgebnis lektionsplanLesen(const QString &pfad, int stufe);

// The lesson files a window has read, kept while it is open: they are the
// installation's data, which the program never writes, so a pass end reads
// none of them again. A file that could not be read is not kept.
class Lektionsvorrat final {
  public:
    void leeren() { dateien_.clear(); }

  private:
    friend LektionsplanErgebnis lektionsstufeLesen(const QString &, int, int, Lektionsvorrat *);
    struct Datei {
        QString name;
        QByteArray bytes;
    };
    QHash<std::pair<QString, int>, Datei> dateien_;
};

// Reads level `stufe` of lesson `lektion` from the data folder, or from
// `vorrat` when it holds the file already (and keeps it there).
LektionsplanErgebnis lektionsstufeLesen(const QString &datenablage, int lektion, int stufe,
                                        Lektionsvorrat *vorrat = nullptr);

// The bytes of a lesson's picture, nothing when it can't be read (the
// error says why).
FileContent lektionsbildLesen(const QString &datenablage, int lektion);

// The reading rules on the bytes of a file; `dateiname` appears in messages.
LektionsplanErgebnis lektionsplanAuswerten(QByteArrayView inhalt, int stufe,
                                           const QString &dateiname);

} // namespace tpx
