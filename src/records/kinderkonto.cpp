#include "records/kinderkonto.h"

#include "records/sharedstate.h"

#include <cmath>
#include <vector>

namespace tpx {
namespace {

constexpr int firstStand = int(Kontosatz::KontoVorlage);
constexpr int lastStand = int(Kontosatz::KontoAnschlaege);

} // namespace

QString kontoName(const QString &datei)
{
    QString name = NameAusPfad(datei);
    if (name.endsWith(QLatin1String("._")))
        name.chop(2);
    return name;
}

Satzwert mitVorgabe(Kontosatz satz, const Satzwert &gelesen)
{
    const auto unset = gelesen == 0 || gelesen == QString();
    // A value no program of ours writes (a text that is no number, an
    // infinite or negative number) would leave the child stuck at a lesson
    // or pace that can't be played; it counts as not set.
    const std::optional<double> zahl = gelesen.number();
    const bool sinnlos = !zahl || !std::isfinite(*zahl);
    switch (satz) {
    case Kontosatz::KontoLektion:
    case Kontosatz::KontoStufe:
    case Kontosatz::KontoWdh:
        // Below 0.5 the number rounds to no lesson, level or pass at all.
        return unset || sinnlos || *zahl < 0.5 ? Satzwert::fromInteger(1) : gelesen;
    case Kontosatz::KontoSpeed:
        return unset || sinnlos || *zahl <= 0 ? Satzwert::fromInteger(10) : gelesen;
    case Kontosatz::KontoGenau:
        return unset ? Satzwert::fromInteger(100) : gelesen;
    case Kontosatz::KontoHighWolken:
    case Kontosatz::KontoHighSteine:
    case Kontosatz::KontoHighFliessband:
    case Kontosatz::KontoTexte:
    case Kontosatz::KontoAnschlaege:
        return gelesen == QString() ? Satzwert::fromInteger(0) : gelesen;
    case Kontosatz::KontoKennung:
    case Kontosatz::KontoVorlage:
    case Kontosatz::KontoDurchgang:
    case Kontosatz::KontoBalken:
        break;
    }
    return gelesen;
}

namespace {

// Records 29 to 41 as read, with the defaults.
Kontostand standAus(const std::vector<Satzwert> &werte)
{
    const auto at = [&werte](Kontosatz satz) {
        return mitVorgabe(satz, werte[std::size_t(int(satz) - firstStand)]);
    };
    return Kontostand{
        at(Kontosatz::KontoVorlage),        at(Kontosatz::KontoDurchgang),
        at(Kontosatz::KontoBalken),         at(Kontosatz::KontoLektion),
        at(Kontosatz::KontoStufe),          at(Kontosatz::KontoWdh),
        at(Kontosatz::KontoSpeed),          at(Kontosatz::KontoGenau),
        at(Kontosatz::KontoHighWolken),     at(Kontosatz::KontoHighSteine),
        at(Kontosatz::KontoHighFliessband), at(Kontosatz::KontoTexte),
        at(Kontosatz::KontoAnschlaege),
    };
}

Satzspeicher heldFile(const PathResult &found)
{
    Satzspeicher file(found.path(), found.root());
    file.holdFolder();
    return file;
}

} // namespace

Kinderkonto::Kinderkonto(QString path, QString root) : file_(std::move(path), std::move(root)) {}

Kinderkonto::Kinderkonto(const DataFolder &folder, const QString &gruppe, const QString &konto)
    : file_(QString()), fundort_(Fundort{folder.root(), gruppe, konto})
{
    const PathResult found = folder.kinderkonto(gruppe, konto);
    if (found)
        file_ = heldFile(found);
    else
        fehler_ = found.message();
}

Kinderkonto Kinderkonto::imLauf()
{
    return Kinderkonto(DataFolder::current(), lauf().AktuelleGruppe, lauf().AktuellesKonto);
}

PathResult Kinderkonto::pfadImLauf()
{
    return DataFolder::current().kinderkonto(lauf().AktuelleGruppe, lauf().AktuellesKonto);
}

Satzwert Kinderkonto::lies(Kontosatz satz) const
{
    return file_.readVariant(int(satz));
}

Kontostand Kinderkonto::liesStand() const
{
    const Result<Kontostand, WriteError> stand = liesStandGeprueft();
    return stand ? stand.value() : standAus(std::vector<Satzwert>(lastStand - firstStand + 1));
}

ReadResult Kinderkonto::liesGeprueft(Kontosatz erster, Kontosatz letzter) const
{
    return file_.readVariantsChecked(int(erster), int(letzter));
}

Result<Kontostand, WriteError> Kinderkonto::liesStandGeprueft() const
{
    const ReadResult werte = liesGeprueft(Kontosatz(firstStand), Kontosatz(lastStand));
    if (!werte)
        return Result<Kontostand, WriteError>::failure(werte.message(), werte.error());
    return standAus(werte.value());
}

WriteResult Kinderkonto::missingAccount() const
{
    return WriteResult::failure(
        WriteError::FileMissing,
        QStringLiteral("Das Konto \"%1\" gibt es nicht mehr. Vielleicht wurde es an einem "
                       "anderen Computer gelöscht. Es wurde nichts gespeichert.")
            .arg(kontoName(path())));
}

WriteResult Kinderkonto::schreibe(Kontosatz satz, const Satzwert &wert) const
{
    return schreibe({{satz, wert}});
}

WriteResult Kinderkonto::schreibe(std::initializer_list<std::pair<Kontosatz, Satzwert>> werte) const
{
    std::vector<Satzspeicher::VariantRecord> records;
    for (const auto &[satz, wert] : werte)
        records.push_back({int(satz), wert});
    return mitNeuerSuche([&] { return file_.writeVariants(records, CreateMode::ExistingOnly); });
}

WriteResult Kinderkonto::aendere(Kontosatz satz, const Satzspeicher::Change &aenderung) const
{
    return mitNeuerSuche([&] { return file_.updateVariant(int(satz), aenderung); });
}

WriteResult Kinderkonto::mitNeuerSuche(const std::function<WriteResult()> &write) const
{
    if (!fehler_.isEmpty())
        return WriteResult::failure(WriteError::CannotWrite, fehler_);
    const bool wasHeld = file_.holdsFolder();
    WriteResult result = write();
    if (result.error() != WriteError::FileMissing)
        return result;
    if (fundort_) {
        // The held folder was given up with the failed open: walked again,
        // the same path may still lead to the file.
        const PathResult again =
            DataFolder(fundort_->root).kinderkonto(fundort_->gruppe, fundort_->konto);
        if (again && (again.path() != path() || wasHeld)) {
            file_ = heldFile(again);
            result = write();
            if (result.error() != WriteError::FileMissing)
                return result;
        }
    }
    return missingAccount();
}

Kontoanlage Kinderkonto::anlegen(const DataFolder &folder, const QString &gruppe,
                                 const QString &name)
{
    const NameCheck check = checkName(name);
    if (!check.allowed())
        return Kontoanlage{Kontoanlage::Ausgang::Abgelehnt, check.message};
    const PathResult path = folder.kinderkonto(gruppe, name);
    if (!path)
        return Kontoanlage{Kontoanlage::Ausgang::Abgelehnt, path.message()};
    return anlegen(path.path(), path.root());
}

Kontoanlage Kinderkonto::anlegen(const QString &path, const QString &root)
{
    const Satzspeicher file(path, root);
    std::vector<Satzspeicher::VariantRecord> records;
    for (int n = 1; n <= kontoSaetze; ++n)
        records.push_back({n, Satzwert::fromInteger(0)});
    records.push_back({int(Kontosatz::KontoWdh), Satzwert::fromInteger(3)});

    WriteResult result = file.writeVariants(records, CreateMode::NewOnly);
    if (result.error() == WriteError::FileExists) {
        // A file of that name that is no account yet (record 11 empty, an
        // empty file) becomes one; an account stays untouched, and so does a
        // file that can't be read just now.
        const int kennung = int(Kontosatz::KontoKennung);
        const ReadResult gelesen = file.readVariantsChecked(kennung, kennung);
        if (gelesen && !gelesen.value().front().isEmpty())
            return Kontoanlage{Kontoanlage::Ausgang::SchonVorhanden, QString()};
        result = gelesen ? file.writeVariants(records, CreateMode::ExistingOnly)
                         : WriteResult::failure(gelesen.error(), gelesen.message());
    }
    if (result)
        return Kontoanlage{Kontoanlage::Ausgang::Angelegt, QString()};
    return Kontoanlage{Kontoanlage::Ausgang::Fehler,
                       QStringLiteral("Das Konto \"%1\" konnte nicht angelegt werden. %2")
                           .arg(kontoName(path), result.message())};
}

Result<void, FileFailure> Kinderkonto::loeschen(const DataFolder &folder, const QString &gruppe,
                                                const QString &dateiname)
{
    const QString name = kontoName(dateiname);
    const auto gescheitert = [&name](FileFailure grund) {
        QString text;
        switch (grund) {
        case FileFailure::Missing:
            text = QStringLiteral("Das Konto \"%1\" gibt es nicht mehr. Vielleicht wurde es an "
                                  "einem anderen Computer gelöscht.");
            break;
        case FileFailure::Unreachable:
            text = QStringLiteral("Das Konto \"%1\" konnte nicht gelöscht werden. Vielleicht ist "
                                  "die Datenablage gerade nicht erreichbar, oder es fehlt das "
                                  "Recht dazu. Es wurde nichts gelöscht.");
            break;
        case FileFailure::None:
        case FileFailure::Refused:
            text = QStringLiteral("\"%1\" ist keine Kontodatei und wird nicht gelöscht.");
            break;
        }
        return Result<void, FileFailure>::failure(text.arg(name), grund);
    };
    const PathResult ordner = folder.gruppenordner(gruppe);
    const auto gruppenordner = ordner ? anchoredPath(ordner.path(), ordner.root()) : std::nullopt;
    // The name as listed, never another spelling of it: on this disk a case
    // twin is another child's account.
    if (!gruppenordner || dateiname.isEmpty() || dateiname.contains(QLatin1Char('/')) ||
        dateiname == QLatin1String(".") || dateiname == QLatin1String(".."))
        return gescheitert(FileFailure::Refused);
    const AnchoredPath datei = gruppenordner->child(dateiname);
    if (const int fehler = removeEntry(datei, false); fehler != 0)
        return gescheitert(failureOf(fehler));

    // The empty name's account folder would be the group folder itself.
    if (name.isEmpty())
        return Result<void, FileFailure>::success();
    const PathResult kontoordner =
        folder.path({QStringLiteral("Gruppen"), NameAusPfad(ordner.path()), name});
    const auto ordnerPfad =
        kontoordner ? anchoredPath(kontoordner.path(), kontoordner.root()) : std::nullopt;
    if (!ordnerPfad)
        return Result<void, FileFailure>::success();
    // A missing folder, one that is a link, and files that can't be
    // deleted are passed over: the account itself is gone already.
    if (const auto eintraege = listFolder(*ordnerPfad)) {
        for (const FolderEntry &eintrag : *eintraege) {
            if (eintrag.kind == EntryKind::File)
                (void)removeEntry(ordnerPfad->child(eintrag.name), false);
        }
    }
    return Result<void, FileFailure>::success();
}

} // namespace tpx
