#include "records/gruppeneinstellungen.h"

#include "records/filelimits.h"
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
    return file_.writeVariants(records, CreateMode::CreateIfMissing);
}

WriteResult Gruppeneinstellungen::schreibeGruppeText(const QString &dateiname) const
{
    return file_.writeString(gruppensatz::gruppeText, dateiname, CreateMode::CreateIfMissing);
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

// Removes a build folder and the settings file in it.
void bauordnerEntfernen(const AnchoredPath &bau)
{
    (void)removeEntry(bau.child(QStringLiteral("TPX.ein")), false);
    (void)removeEntry(bau, true);
}

} // namespace

Gruppenanlage gruppeAnlegen(const DataFolder &folder, const QString &name)
{
    const auto result = [](Gruppenanlage::Ausgang ausgang, const QString &meldung,
                           const QString &ordner = QString()) {
        return Gruppenanlage{ausgang, meldung, ordner};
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
    // Whatever stands under the name, in any case: a group is found, and
    // anything else is neither overwritten nor adopted.
    const auto schonDa = [&](const QString &gefunden) {
        const QString pfad = gruppen.path() + QLatin1Char('/') + gefunden;
        if (istGruppe(gruppenPfad->child(gefunden)))
            return result(Gruppenanlage::Ausgang::SchonVorhanden,
                          QStringLiteral("Die Gruppe \"%1\" gibt es schon.").arg(gefunden),
                          pfad + QLatin1Char('/'));
        return result(Gruppenanlage::Ausgang::Fehler,
                      QStringLiteral("Die Gruppe \"%1\" wurde nicht angelegt: '%2' gibt es "
                                     "schon, ist aber keine Gruppe. Es wird weder überschrieben "
                                     "noch übernommen.")
                          .arg(name, pfad));
    };
    if (const auto found = findEntry(
            gruppen.path(), name, QDir::AllEntries | QDir::Hidden | QDir::System, gruppen.root()))
        return schonDa(*found);

    const FileContent vorlageInhalt =
        readDataFile(vorlage.path(), vorlage.root(), kGroupTemplateLimit);
    if (vorlageInhalt.error == kTooLarge)
        return result(Gruppenanlage::Ausgang::Fehler,
                      dateiZuGrossText(vorlage.path(), kGroupTemplateLimit));
    if (!vorlageInhalt.ok())
        return result(
            Gruppenanlage::Ausgang::Fehler,
            QStringLiteral("Die Vorlage '%1' fehlt in der Datenablage.").arg(vorlage.path()));

    // The group is built under a hidden name, which no list shows, and
    // given its name only when whole: a program killed meanwhile leaves no
    // group without settings behind (which would withhold every exercise).
    // The hidden name is random, so that no other user can take it first;
    // where every name tried is taken, the group is built under its own name.
    // It is built open to this user alone: in a folder without the sticky
    // bit (the 2770 group layout) a pupil's program could see the new folder
    // and put a file or a link of hers in it, which would stop the build or
    // go into the group with it. Once named, it gets the rights "Gruppen"
    // grants, and its settings file those it would have had in it.
    const QString ordner = gruppen.path() + QLatin1Char('/') + name + QLatin1Char('/');
    const QString einstellungen = ordner + QStringLiteral("TPX.ein");
    std::optional<AnchoredPath> bau;
    Opened gemacht;
    for (int versuch = 0; versuch < kHiddenNameTries; ++versuch) {
        const AnchoredPath versteckt = gruppenPfad->child(
            QLatin1String(kBuildFolderMark) + randomNameSuffix() + QLatin1Char('-') + name);
        gemacht = makeFolder(versteckt, NewFolder::Private);
        if (gemacht.ok())
            bau = versteckt;
        if (gemacht.error != EEXIST)
            break;
    }
    const AnchoredPath gebaut = bau ? *bau : gruppenPfad->child(name);
    if (!bau && gemacht.error == EEXIST) {
        gemacht = makeFolder(gebaut, NewFolder::Private);
        if (gemacht.error == EEXIST)
            if (const auto found = findEntry(gruppen.path(), name,
                                             QDir::AllEntries | QDir::Hidden | QDir::System,
                                             gruppen.root()))
                return schonDa(*found);
    }
    if (!gemacht.ok())
        return result(
            Gruppenanlage::Ausgang::Fehler,
            fehltSchreibrecht(gemacht.error)
                ? keinSchreibrechtText(gruppen.path())
                : QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(ordner));
    const auto fehlschlag = [&](const QString &meldung) {
        bauordnerEntfernen(gebaut);
        return result(Gruppenanlage::Ausgang::Fehler, meldung);
    };
    Opened datei = openFileIn(gemacht.file, QStringLiteral("TPX.ein"), OpenFor::CreateExclusive);
    if (datei.ok())
        shareLikeFolder(gruppenOrdner.file, datei.file);
    if (!datei.ok() || writeAt(datei.file, 0, vorlageInhalt.bytes) != 0 || datei.file.close() != 0)
        return fehlschlag(QStringLiteral("Die Vorlage konnte nicht nach '%1' kopiert werden.")
                              .arg(einstellungen));
    const auto angelegt = [&] {
        shareLikeFolder(gruppenOrdner.file, gemacht.file);
        return result(Gruppenanlage::Ausgang::Angelegt, QString(), ordner);
    };
    if (!bau)
        return angelegt();
    if (const int fehler = renameEntry(*bau, name); fehler != 0) {
        bauordnerEntfernen(*bau);
        // Made meanwhile on another computer, or a case twin on a
        // case-insensitive share.
        if (fehler == EEXIST || fehler == ENOTEMPTY)
            if (const auto found = findEntry(gruppen.path(), name,
                                             QDir::AllEntries | QDir::Hidden | QDir::System,
                                             gruppen.root()))
                return schonDa(*found);
        return result(Gruppenanlage::Ausgang::Fehler,
                      QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(ordner));
    }
    return angelegt();
}

} // namespace tpx
