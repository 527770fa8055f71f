#include "records/gruppeneinstellungen.h"

#include "records/sharedrights.h"

#include "records/sharedstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tpx {

Gruppeneinstellungen::Gruppeneinstellungen(QString path) : file_(std::move(path)) {}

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
    if (QFileInfo::exists(path))
        return WriteResult::failure(
            WriteError::CannotWrite,
            QStringLiteral("Die Datei '%1' gibt es schon; sie wird nicht überschrieben.")
                .arg(path));
    const Satzspeicher file(path);
    std::vector<Satzspeicher::VariantRecord> records;
    for (int n = gruppensatz::ersteUebung; n <= gruppensatz::letzteReserve; ++n)
        records.push_back({n, Satzwert::fromInteger(1)});
    const WriteResult saetze = file.writeVariants(records, CreateMode::CreateIfMissing);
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
    if (!QFileInfo(gruppen.path()).isDir())
        return result(Gruppenanlage::Ausgang::Fehler,
                      QStringLiteral("Den Ordner '%1' gibt es nicht.").arg(gruppen.path()));
    if (const auto found = findEntry(gruppen.path(), name,
                                     QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        return result(Gruppenanlage::Ausgang::SchonVorhanden,
                      QStringLiteral("Die Gruppe \"%1\" gibt es schon.").arg(*found),
                      gruppen.path() + QLatin1Char('/') + *found + QLatin1Char('/'));
    }
    if (!QFileInfo(vorlage.path()).isFile())
        return result(
            Gruppenanlage::Ausgang::Fehler,
            QStringLiteral("Die Vorlage '%1' fehlt in der Datenablage.").arg(vorlage.path()));

    const QString ordner = gruppen.path() + QLatin1Char('/') + name + QLatin1Char('/');
    const QString einstellungen = ordner + QStringLiteral("TPX.ein");
    if (!QDir().mkdir(ordner))
        return result(Gruppenanlage::Ausgang::Fehler,
                      QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(ordner));
    if (!QFile::copy(vorlage.path(), einstellungen)) {
        // No half-made group: a folder without settings would withhold every exercise.
        QDir().rmdir(ordner);
        return result(Gruppenanlage::Ausgang::Fehler,
                      QStringLiteral("Die Vorlage konnte nicht nach '%1' kopiert werden.")
                          .arg(einstellungen));
    }
    // The copy keeps the template's rights; the group's own settings must be writable.
    QFile::setPermissions(einstellungen, QFile::permissions(einstellungen) |
                                             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    shareLikeParentFolder(ordner);
    shareLikeParentFolder(einstellungen);
    return result(Gruppenanlage::Ausgang::Angelegt, QString(), ordner);
}

} // namespace tpx
