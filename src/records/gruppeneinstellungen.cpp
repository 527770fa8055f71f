#include "records/gruppeneinstellungen.h"

#include "records/filelimits.h"
#include "records/grouplists.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace tpx {

Gruppeneinstellungen::Gruppeneinstellungen(QString path, QString root)
    : file_(std::move(path), std::move(root))
{
}

PathResult Gruppeneinstellungen::pfadImLauf()
{
    return DataFolder::current().gruppeneinstellungen(lauf().AktuelleGruppe);
}

std::vector<Satzwert> Gruppeneinstellungen::liesSaetze() const
{
    return file_.readVariants(gruppensatz::ersteUebung, gruppensatz::letzteReserve);
}

Freigaben Gruppeneinstellungen::freigaben() const
{
    const std::vector<Satzwert> saetze = file_.readVariants(
        gruppensatz::ersteUebung, gruppensatz::ersteUebung + gruppensatz::uebungen - 1);
    Freigaben result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = saetze[i] == 1;
    return result;
}

QString Gruppeneinstellungen::gruppeText() const
{
    return file_.readString(gruppensatz::gruppeText);
}

WriteResult Gruppeneinstellungen::schreibeFreigaben(const ReleaseValues &werte) const
{
    std::vector<Satzspeicher::VariantRecord> records;
    for (std::size_t i = 0; i < werte.size(); ++i)
        records.push_back({int(i) + 1, Satzwert::fromInteger(werte[i])});
    const Satzwert reserve = records.back().value;
    for (int n = gruppensatz::uebungen + 1; n <= gruppensatz::letzteReserve; ++n)
        records.push_back({n, reserve});
    const WriteResult written = file_.writeVariants(records, CreateMode::CreateIfMissing);
    // A folder that had no settings file is a group now.
    gruppenordnerVergessen();
    return written;
}

WriteResult Gruppeneinstellungen::schreibeGruppeText(const QString &dateiname) const
{
    const WriteResult written =
        file_.writeString(gruppensatz::gruppeText, dateiname, CreateMode::CreateIfMissing);
    gruppenordnerVergessen();
    return written;
}

WriteResult Gruppeneinstellungen::vorlageSchreiben(const QString &path)
{
    // The template is made once, into a new file, so that no byte of an
    // older file survives in it.
    const Satzspeicher file(path);
    std::vector<Satzspeicher::VariantRecord> records;
    for (int n = gruppensatz::ersteUebung; n <= gruppensatz::letzteReserve; ++n)
        records.push_back({n, Satzwert::fromInteger(1)});
    const WriteResult saetze = file.writeVariants(records, CreateMode::NewOnly);
    if (saetze.error() == WriteError::FileExists)
        return WriteResult::failure(
            WriteError::FileExists,
            QStringLiteral("Die Datei '%1' gibt es schon; sie wird nicht überschrieben.")
                .arg(path));
    if (!saetze)
        return saetze;
    return file.writeString(gruppensatz::gruppeText, QStringLiteral("Text_001.txt"),
                            CreateMode::ExistingOnly);
}

namespace {

// A group as the program makes it: a real folder with its settings file.
// Anything else of the name (a file, a link, a folder without "TPX.ein",
// perhaps another user's) is no group.
bool istGruppe(const AnchoredPath &ordner)
{
    const auto eintraege = listFolder(ordner);
    if (!eintraege)
        return false;
    return std::any_of(eintraege->begin(), eintraege->end(), [](const FolderEntry &e) {
        return e.kind == EntryKind::File &&
               e.name.compare(QLatin1String("TPX.ein"), Qt::CaseInsensitive) == 0;
    });
}

// How one try at building a new group's folder ended: the group made, or
// why not, or gone before it had its name (another user of a folder
// without the sticky bit removed or moved it), which another try may mend.
struct Bauversuch {
    bool nochmal = false;
    Gruppenanlage ergebnis{Gruppenanlage::Ausgang::Fehler, {}, {}, {}};
};

// The build of one group's folder in "Gruppen" (open as `gruppen`), whose
// settings file gets the template's bytes.
class Gruppenbau final {
  public:
    Gruppenbau(const QString &name, const QString &gruppenPfad, const AnchoredPath &gruppen,
               const FileHandle &offen, const QByteArray &vorlage)
        : name_(name), gruppenPfad_(gruppenPfad), gruppen_(gruppen), offen_(offen),
          vorlage_(vorlage), ordner_(gruppenPfad + QLatin1Char('/') + name + QLatin1Char('/'))
    {
    }

    // Built under a random hidden name, which no list shows and no other
    // user can take first, and named when whole; or, with `versteckt`
    // false, under its own name.
    Bauversuch versuchen(bool versteckt);

    // What stands under the name, found in any case: a group is found, and
    // anything else is neither overwritten nor adopted. Whose it is, where
    // another user made it, is said: that user can take the accounts away.
    Gruppenanlage schonDa(const QString &gefunden) const;
    Gruppenanlage fehler(const QString &meldung) const
    {
        return Gruppenanlage{Gruppenanlage::Ausgang::Fehler, meldung, {}, {}};
    }
    const QString &ordner() const { return ordner_; }

  private:
    Bauversuch ende(Gruppenanlage ergebnis) const { return Bauversuch{false, std::move(ergebnis)}; }
    // Removes what this try made, wherever another user moved it in
    // "Gruppen": its settings file through the folder itself, and the folder.
    void aufraeumen(const FileHandle &gebaut, bool dateiGemacht) const;
    // Whether the folder built stands under the group's name, or could be
    // put there in one step, in exchange for what another user put there.
    bool unterSeinemNamen(const FileHandle &gebaut) const;

    QString name_;
    QString gruppenPfad_;
    AnchoredPath gruppen_;
    const FileHandle &offen_;
    QByteArray vorlage_;
    QString ordner_;
};

Gruppenanlage Gruppenbau::schonDa(const QString &gefunden) const
{
    const QString pfad = gruppenPfad_ + QLatin1Char('/') + gefunden;
    const QString besitzer = fremderBesitzer(offen_, gefunden);
    if (istGruppe(gruppen_.child(gefunden)))
        return Gruppenanlage{Gruppenanlage::Ausgang::SchonVorhanden,
                             QStringLiteral("Die Gruppe \"%1\" gibt es schon.").arg(gefunden),
                             pfad + QLatin1Char('/'), besitzer};
    return Gruppenanlage{
        Gruppenanlage::Ausgang::Fehler,
        QStringLiteral("Die Gruppe \"%1\" wurde nicht angelegt: '%2' gibt es "
                       "schon, ist aber keine Gruppe. Es wird weder überschrieben "
                       "noch übernommen.")
                .arg(name_, pfad) +
            (besitzer.isEmpty() ? QString()
                                : QStringLiteral(" Es gehört dem Benutzer \"%1\".").arg(besitzer)),
        {},
        besitzer};
}

void Gruppenbau::aufraeumen(const FileHandle &gebaut, bool dateiGemacht) const
{
    if (dateiGemacht)
        (void)removeEntryIn(gebaut, QStringLiteral("TPX.ein"), false);
    if (const std::optional<QString> steht = nameOfIn(offen_, gebaut))
        (void)removeEntryIn(offen_, *steht, true);
}

bool Gruppenbau::unterSeinemNamen(const FileHandle &gebaut) const
{
    if (stillNamesFolder(offen_, name_, gebaut) == 0)
        return true;
    // Another user swapped the folder's name for a folder of hers before it
    // was named (in "Gruppen" without the sticky bit anyone may rename
    // anything): hers now has the group's name, the folder built hers.
    // One exchange puts both back where they belong.
    const std::optional<QString> steht = nameOfIn(offen_, gebaut);
    return steht && exchangeEntries(offen_, name_, *steht) == 0 &&
           stillNamesFolder(offen_, name_, gebaut) == 0;
}

Bauversuch Gruppenbau::versuchen(bool versteckt)
{
    std::optional<QString> bauName;
    Opened gemacht;
    if (versteckt) {
        for (int versuch = 0; versuch < kHiddenNameTries && !bauName; ++versuch) {
            const QString versteckterName =
                QLatin1String(kBuildFolderMark) + randomNameSuffix() + QLatin1Char('-') + name_;
            // Open to this user alone until it has its name: in a folder
            // without the sticky bit (the 2770 group layout) a pupil's
            // program could see the new folder and put a file or a link of
            // hers in it, which would stop the build or go into the group
            // with it.
            gemacht = makeFolder(gruppen_.child(versteckterName), NewFolder::Private);
            if (gemacht.error != EEXIST)
                bauName = versteckterName;
        }
        // Every name tried taken: the next try builds under the group's name.
        if (!bauName)
            return Bauversuch{true};
    } else {
        bauName = name_;
        gemacht = makeFolder(gruppen_.child(name_), NewFolder::Private);
        if (gemacht.error == EEXIST)
            if (const auto found =
                    findEntryIn(offen_, name_, QDir::AllEntries | QDir::Hidden | QDir::System))
                return ende(schonDa(*found));
    }
    if (!gemacht.ok()) {
        // Made, and gone before it could be opened, or swapped for another
        // user's folder, which is left as it is; the one made went to that
        // folder's name.
        if (gemacht.error == kSwappedFolder)
            removeSwappedPrivateFolders(offen_);
        if (gemacht.error == ENOENT || gemacht.error == kSwappedFolder)
            return Bauversuch{true};
        return ende(fehler(
            fehltSchreibrecht(gemacht.error)
                ? keinSchreibrechtText(gruppenPfad_)
                : QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(ordner_)));
    }
    Opened datei = openFileIn(gemacht.file, QStringLiteral("TPX.ein"), OpenFor::CreateExclusive);
    // Removed while it was still empty: nothing of it is left.
    if (!datei.ok() && datei.error == ENOENT)
        return Bauversuch{true};
    if (datei.ok())
        shareLikeFolder(offen_, datei.file);
    if (!datei.ok() || writeAt(datei.file, 0, vorlage_) != 0 || datei.file.close() != 0) {
        aufraeumen(gemacht.file, datei.created);
        return ende(fehler(QStringLiteral("Die Vorlage konnte nicht nach '%1' kopiert werden.")
                               .arg(ordner_ + QStringLiteral("TPX.ein"))));
    }
    if (versteckt) {
        if (const int fehlerNr = renameEntry(gruppen_.child(*bauName), name_); fehlerNr != 0) {
            aufraeumen(gemacht.file, true);
            // Moved away by another user before it had its name.
            if (fehlerNr == ENOENT)
                return Bauversuch{true};
            // Made meanwhile on another computer, or a case twin on a
            // case-insensitive share.
            if (fehlerNr == EEXIST || fehlerNr == ENOTEMPTY)
                if (const auto found =
                        findEntryIn(offen_, name_, QDir::AllEntries | QDir::Hidden | QDir::System))
                    return ende(schonDa(*found));
            return ende(
                fehler(QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(ordner_)));
        }
    }
    if (!unterSeinemNamen(gemacht.file)) {
        aufraeumen(gemacht.file, true);
        const QString besitzer = fremderBesitzer(offen_, name_);
        return ende(fehler(
            QStringLiteral(
                "Die Gruppe \"%1\" wurde nicht angelegt: Während ihr Ordner angelegt "
                "wurde, hat jemand anderes ihn gegen einen anderen Ordner getauscht. "
                "'%2' ist nicht der Ordner, den TIPPOMATIX angelegt hat%3, und wird nicht "
                "als neue Gruppe übernommen. Eine Administratorin oder ein "
                "Administrator kann ihn entfernen.")
                .arg(name_, gruppenPfad_ + QLatin1Char('/') + name_,
                     besitzer.isEmpty()
                         ? QString()
                         : QStringLiteral("; er gehört dem Benutzer \"%1\"").arg(besitzer))));
    }
    // Named and checked: it gets the rights "Gruppen" grants.
    shareLikeFolder(offen_, gemacht.file);
    return ende(Gruppenanlage{Gruppenanlage::Ausgang::Angelegt, QString(), ordner_, {}});
}

} // namespace

Gruppenanlage gruppeAnlegen(const DataFolder &folder, const QString &name)
{
    const auto result = [](Gruppenanlage::Ausgang ausgang, const QString &meldung) {
        return Gruppenanlage{ausgang, meldung, {}, {}};
    };
    const NameCheck check = checkName(name);
    if (!check.allowed())
        return result(Gruppenanlage::Ausgang::Abgelehnt, check.message);

    const PathResult gruppen = folder.gruppen();
    const PathResult vorlage = folder.gruppenvorlage();
    if (!gruppen || !vorlage)
        return result(Gruppenanlage::Ausgang::Fehler,
                      gruppen ? vorlage.message() : gruppen.message());
    const auto gruppenPfad = anchoredPath(gruppen.path(), gruppen.root());
    const Opened gruppenOrdner = gruppenPfad ? openFolder(*gruppenPfad) : Opened{};
    if (!gruppenOrdner.ok())
        return result(Gruppenanlage::Ausgang::Fehler,
                      QStringLiteral("Den Ordner '%1' gibt es nicht.").arg(gruppen.path()));
    const FileContent vorlageInhalt =
        readDataFile(vorlage.path(), vorlage.root(), kGroupTemplateLimit);
    Gruppenbau bau(name, gruppen.path(), *gruppenPfad, gruppenOrdner.file, vorlageInhalt.bytes);
    if (const auto found =
            findEntryIn(gruppenOrdner.file, name, QDir::AllEntries | QDir::Hidden | QDir::System))
        return bau.schonDa(*found);
    if (vorlageInhalt.error == kTooLarge)
        return result(Gruppenanlage::Ausgang::Fehler,
                      dateiZuGrossText(vorlage.path(), kGroupTemplateLimit));
    if (!vorlageInhalt.ok())
        return result(
            Gruppenanlage::Ausgang::Fehler,
            QStringLiteral("Die Vorlage '%1' fehlt in der Datenablage.").arg(vorlage.path()));

    // The group is built under a hidden name and given its name only when
    // whole: a program killed meanwhile leaves no group without settings
    // behind (which would withhold every exercise). A build folder another
    // user removes or moves away before it has its name is built again once
    // under a new hidden name, as a save's hidden file is written again; the
    // last try builds under the group's own name, as a save then writes in
    // place. Once named, it gets the rights "Gruppen" grants, and its
    // settings file those it would have had in it.
    for (const bool versteckt : {true, true, false}) {
        const Bauversuch versuch = bau.versuchen(versteckt);
        if (!versuch.nochmal)
            return versuch.ergebnis;
    }
    return result(Gruppenanlage::Ausgang::Fehler,
                  QStringLiteral("Der Ordner '%1' kann nicht angelegt werden: Er war jedes Mal "
                                 "wieder verschwunden, bevor er fertig war. Vielleicht entfernt "
                                 "jemand anderes jeden neuen Ordner in '%2'.")
                      .arg(bau.ordner(), gruppen.path()));
}

} // namespace tpx
