#include "records/gruppeneinstellungen.h"

#include "records/safefiles.h"
#include "records/sharedstate.h"

#include <QDir>
#include <cerrno>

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
    if (!gruppenPfad || !isFolder(*gruppenPfad))
        return result(Gruppenanlage::Ausgang::Fehler,
                      QStringLiteral("Den Ordner '%1' gibt es nicht.").arg(gruppen.path()));
    const auto vorhanden = [&](const QString &gefunden) {
        return result(Gruppenanlage::Ausgang::SchonVorhanden,
                      QStringLiteral("Die Gruppe \"%1\" gibt es schon.").arg(gefunden),
                      gruppen.path() + QLatin1Char('/') + gefunden + QLatin1Char('/'));
    };
    // Only a folder is a group: the template "TPX.ein" beside them is not.
    if (const auto found =
            findEntry(gruppen.path(), name, QDir::Dirs | QDir::Hidden, gruppen.root()))
        return vorhanden(*found);

    const FileContent vorlageInhalt = readDataFile(vorlage.path(), vorlage.root());
    if (!vorlageInhalt.ok())
        return result(
            Gruppenanlage::Ausgang::Fehler,
            QStringLiteral("Die Vorlage '%1' fehlt in der Datenablage.").arg(vorlage.path()));

    const QString ordner = gruppen.path() + QLatin1Char('/') + name + QLatin1Char('/');
    const AnchoredPath ordnerPfad = gruppenPfad->child(name);
    const Opened gemacht = makeFolder(ordnerPfad);
    if (!gemacht.ok()) {
        // Made meanwhile on another computer, or a case twin on a
        // case-insensitive share.
        if (gemacht.error == EEXIST && isFolder(ordnerPfad))
            return vorhanden(name);
        return result(Gruppenanlage::Ausgang::Fehler,
                      QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(ordner));
    }
    const QString einstellungen = ordner + QStringLiteral("TPX.ein");
    const AnchoredPath einstellungenPfad = ordnerPfad.child(QStringLiteral("TPX.ein"));
    Opened datei = openFile(einstellungenPfad, OpenFor::CreateExclusive);
    const bool angelegt = datei.ok();
    if (!angelegt || writeAt(datei.file, 0, vorlageInhalt.bytes) != 0 || datei.file.close() != 0) {
        // No half-made group: a folder without settings would withhold every exercise.
        if (angelegt)
            (void)removeEntry(einstellungenPfad, false);
        (void)removeEntry(ordnerPfad, true);
        return result(Gruppenanlage::Ausgang::Fehler,
                      QStringLiteral("Die Vorlage konnte nicht nach '%1' kopiert werden.")
                          .arg(einstellungen));
    }
    return result(Gruppenanlage::Ausgang::Angelegt, QString(), ordner);
}

} // namespace tpx
