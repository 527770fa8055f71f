#pragma once

#include "records/datafolder.h"
#include "records/satzspeicher.h"
#include "records/satzwert.h"

#include <QString>
#include <array>
#include <vector>

namespace tpx {

// Records of a group's settings file "TPX.ein" and of its template.
namespace gruppensatz {
// Records 1 to 5 (`GruppeUebungAktiv`): Integer 1 releases exercise i.
inline constexpr int ersteUebung = 1;
inline constexpr int uebungen = 5;
// Records 6 to 100 (`GruppeReserve`) repeat the value of record 5.
inline constexpr int letzteReserve = 100;
// Record 106 (`GruppeText`): the file name of the group's text, a StringSatz.
inline constexpr int gruppeText = 106;
} // namespace gruppensatz

// Exercise i (1 to 5) released or withheld, in the order of the title page.
using Freigaben = std::array<bool, gruppensatz::uebungen>;
// Records 1 to 5 as the settings mode's check boxes store them: 0 withheld,
// 1 released, 2 grayed (a 2 read from the file and kept; it withholds).
using ReleaseValues = std::array<qint16, gruppensatz::uebungen>;

// A group's settings file. Its writes may create it: a group folder that
// has lost its file gets one the first time the teacher saves its settings.
class Gruppeneinstellungen final {
  public:
    // `root`: the data folder the path lies in (see Satzspeicher).
    explicit Gruppeneinstellungen(QString path, QString root = QString());
    explicit Gruppeneinstellungen(const PathResult &path)
        : Gruppeneinstellungen(path.path(), path.root())
    {
    }
    // The group of the run (`AktuelleGruppe`).
    static PathResult pfadImLauf();

    const QString &path() const { return file_.path(); }
    // Reaches the file through `folder`, its group folder opened just now
    // (see Satzspeicher::holdFolder).
    void holdFolder(FileHandle folder) { file_.holdFolder(std::move(folder)); }

    // Records 1 to 100 as stored.
    std::vector<Satzwert> liesSaetze() const;
    // An exercise is released only when its record equals 1; an empty
    // record or a missing file withholds it.
    Freigaben freigaben() const;
    QString gruppeText() const;

    // Records 1 to 5 as Integers, 6 to 100 the value of record 5.
    WriteResult schreibeFreigaben(const ReleaseValues &werte) const;
    // Refused, with the record left as it was, when the name does not fit.
    WriteResult schreibeGruppeText(const QString &dateiname) const;

    // The template of the installation data: every exercise released,
    // "Text_001.txt" as the group's text.
    static WriteResult vorlageSchreiben(const QString &path);

  private:
    Satzspeicher file_;
};

// How an attempt to create a group ended.
struct [[nodiscard]] Gruppenanlage final {
    enum class Ausgang { Angelegt, SchonVorhanden, Abgelehnt, Fehler };

    Ausgang ausgang;
    QString meldung; // German, when refused or failed
    QString ordner;  // the group folder, ending in "/", when created or found
    // The owner of what stands under the name, when found, where that is
    // another user (see fremderBesitzer); "" otherwise.
    QString besitzer;

    bool ok() const { return ausgang == Ausgang::Angelegt; }
};

// Creates the group folder `name` under "Gruppen/" with a byte copy of the
// template as its settings. The name passes the name rule first; a group of
// that name in any case is found, not created again, and anything else of
// that name (a file, a folder without settings) is refused. The folder is
// built under a hidden name and renamed into place when whole; the name is
// then checked to hold the folder built, since without the sticky bit
// another user may swap it for one of hers meanwhile.
Gruppenanlage gruppeAnlegen(const DataFolder &folder, const QString &name);

} // namespace tpx
