#pragma once

#include "records/satzspeicher.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

namespace tpx {

// A path into the data folder, or why it can't be built (German, for a
// message box).
class [[nodiscard]] PathResult final : public Result<QString> {
  public:
    PathResult(Result<QString> r) : Result<QString>(std::move(r)) {} // NOLINT: the same result
    // `root` is the data folder the path lies in, below which no link is followed.
    static PathResult found(const QString &path, const QString &root = QString())
    {
        PathResult result = Result<QString>(path);
        result.root_ = root;
        return result;
    }
    static PathResult refused(const QString &message) { return failure(message); }

    // Empty when the path was refused.
    const QString &path() const
    {
        static const QString none;
        return ok() ? value() : none;
    }
    const QString &root() const { return root_; }

  private:
    QString root_;
};

// Whether `part` is one name below its folder, which no path built from it
// can leave: no separator of either platform, not "." or "..".
bool isSinglePart(const QString &part);

// Forgets a kept path (see DataFolder) whose file could not be opened there
// (renamed, deleted, or the data folder changed under the run): true when it
// was kept, so that finding it afresh may lead elsewhere.
bool gemerktenPfadVergessen(const QString &path);

// The rule every name passes that a teacher types and that becomes a folder
// or file name (group, account, text). It refuses what is unsafe or can't be
// a name on a Linux disk or a Windows share (the Windows device names among
// them), a leading dot (the lists hide such names, so the group or account
// could never be reached), and characters that the record files can't hold.
// An empty box is not refused but told apart, since the windows then keep
// silent.
struct NameCheck final {
    enum class Verdict { Allowed, Empty, Refused };

    Verdict verdict = Verdict::Allowed;
    QString message; // German, when refused

    bool allowed() const { return verdict == Verdict::Allowed; }
};

NameCheck checkName(const QString &name);

// The title of the message box that shows a refused name.
QString nameRefusedTitle();

// Whether `name` has a byte in code page 1252 for every character, so that
// a record file holds it unchanged.
bool fitsRecordFiles(const QString &name);

// The entry of `folder` whose name equals `name` without regard to case
// (on the Windows file systems the data folder was made for, "tpx.ein" and
// "TPX.ein" are one file). The exact spelling wins when both exist.
// `QDir::Files` finds regular files and `QDir::Dirs` real folders, never a
// link; `QDir::System` also finds links and special files, `QDir::Hidden`
// names that begin with a dot. The folder is opened as the record files are
// (see safefiles.h).
std::optional<QString> findEntry(const QString &folder, const QString &name, QDir::Filters filters,
                                 const QString &root = QString());

// The same in a folder opened before: the exact name costs one look by
// that name, and only a name that is missing there lists the folder.
std::optional<QString> findEntryIn(const FileHandle &folder, const QString &name,
                                   QDir::Filters filters);

// Whether a regular, not hidden file exists at `path`, names compared
// without regard to case, with no link on the way below `root` (by default
// the run's data folder when the path lies in it).
bool PfadVorhanden(const QString &path, const QString &root = QString());

// Whether the path is a real folder, or a regular file, with no link on the
// way below its root.
bool ordnerVorhanden(const PathResult &path);
bool dateiVorhanden(const PathResult &path);

// The part of `path` after its last "/"; the whole path without one; ""
// for a path that ends in "/".
QString NameAusPfad(const QString &path);

// The three files whose presence makes a folder a data folder, relative to
// it, found without regard to case; spelt as the program makes them, so that
// a look by the name as written finds them without listing their folder.
inline constexpr const char *Ordnermarken[] = {"Gruppen/TPX.ein", "Data/Tastatur/Lektion1.bmp",
                                               "Data/Texte/Text_001.txt"};

// Whether the text file `dateiname` of "Data/Texte/" is one of the markers
// (names compared without regard to case): without it the next start would
// refuse the data folder.
bool istTextmarke(const QString &dateiname);

// Paths into one data folder. Every path is built from checked parts, each
// found without regard to case when it exists, and always lies inside the
// data folder. A group may be given with or without its trailing "/", an
// account with or without "._".
class DataFolder final {
  public:
    explicit DataFolder(const QString &root);
    // The data folder of the run (`Datenablage`).
    static DataFolder current();

    // Ends in "/".
    const QString &root() const { return root_; }

    // The one path helper: `parts` are single names below the root.
    PathResult path(const QStringList &parts) const;

    PathResult gruppen() const;
    PathResult gruppenordner(const QString &gruppe) const;
    PathResult gruppeneinstellungen(const QString &gruppe) const;
    PathResult gruppenvorlage() const;
    PathResult kinderkonto(const QString &gruppe, const QString &konto) const;
    // The same, found once per run while its file is there and kept: a
    // window that opens lists no folder for it. The kept path is only a
    // name, opened link-free as every path; whoever finds no file there
    // forgets it (gemerktenPfadVergessen) and asks again.
    PathResult kinderkontoGemerkt(const QString &gruppe, const QString &konto) const;
    // The lessons and their pictures are the installation's data, which the
    // program never writes: their paths are found once per run and kept
    // (see gemerktenPfadVergessen).
    PathResult lektionsplan(int lektion) const;
    PathResult lektionsbild(int lektion) const;
    // A text by its bare name ("Text_001") ...
    PathResult uebungstext(const QString &name) const;
    // ... or by its file name with the ending, as a group's settings hold it.
    PathResult uebungstextDatei(const QString &dateiname) const;
    PathResult schreibprobe() const;

  private:
    // `allFound` says whether every part exists.
    PathResult path(const QStringList &parts, bool *allFound) const;
    PathResult installiert(const QString &name) const;
    // The path of `parts`, kept once its file was found there.
    PathResult gemerkt(const QStringList &parts) const;

    QString root_;
};

// Why the teacher can't delete or rename `path` (a removeEntry or
// renameEntry that failed with `error`) when the reason is another user's
// ownership in a folder with the sticky bit: the message says whose it is
// and that an administrator can remove it. Nothing for any other reason.
std::optional<QString> fremdeDateiText(const QString &path, const QString &root, int error);
// The rights to a folder that `access` lacks, in words for a message ("das
// Leserecht (r)", "das Recht, ihn zu betreten (x)" or both); "" for none.
QString fehlendeOrdnerrechte(const FolderAccess &access);

// The start-up's write test: a new hidden file beside "lzf75.tst", named
// with random letters, gets the text "Test" in record 1 and is removed again.
// A failure's message names the file and the reason in its last paragraph.
WriteResult schreibprobeSchreiben(const DataFolder &folder);
// The same in the data folder `ordner`, opened before.
WriteResult schreibprobeSchreiben(const DataFolder &folder, const FileHandle &ordner);

} // namespace tpx
