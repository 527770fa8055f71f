#include "records/kinderkonto.h"

#include "records/sharedstate.h"

#include <cerrno>
#include <cmath>
#include <vector>

namespace tpx {
namespace {

constexpr int firstStand = int(Kontosatz::KontoVorlage);
constexpr int lastStand = int(Kontosatz::KontoAnschlaege);

// An account as the program makes it: exactly its 100 records, record 11
// set. Every reader and writer of an account holds to it, the settings mode
// and the child's windows alike, so that a file that is none (another
// user's, made under an account's name) is never written by anyone.
constexpr Satzspeicher::Form kontoForm{kontoSaetze, int(Kontosatz::KontoKennung)};

// The file's bytes when `file` is an account as the program makes it: its
// 100 records. Else nothing, and `fehler` says why: an errno value (ENOENT,
// ELOOP for a link or a second name, one that says it can't be read just
// now), or kWrongForm for a file of another kind (empty, longer, another
// user's making, a folder).
std::optional<QByteArray> kontoDaten(const Satzspeicher &file, int &fehler)
{
    const qint64 laenge = qint64(kontoSaetze) * Satzlaenge;
    fehler = 0;
    // One byte more than an account tells a longer file from one.
    std::optional<QByteArray> bytes = file.readHead(laenge + 1, fehler);
    if (!bytes) {
        if (failureOf(fehler) == FileFailure::Refused && fehler != ELOOP)
            fehler = kWrongForm;
        return std::nullopt;
    }
    const qsizetype kennung = qsizetype(kontoForm.marker - 1) * Satzlaenge;
    const QByteArrayView alles(*bytes);
    if (!kontoForm.matches(bytes->size(), alles.size() >= kennung + Satzlaenge
                                              ? alles.sliced(kennung, Satzlaenge)
                                              : QByteArrayView())) {
        fehler = kWrongForm;
        return std::nullopt;
    }
    return bytes;
}

// 0 when `file` is an account as the program makes it; else why it is none
// (see kontoDaten).
int kontoFehler(const Satzspeicher &file)
{
    int fehler = 0;
    (void)kontoDaten(file, fehler);
    return fehler;
}

// Nothing when `file` is an account as the program makes it. Otherwise why
// it is none: Missing, Unreachable when it can't be read just now, Refused
// for a file of another kind (empty, longer, another user's making, a folder
// or a link).
std::optional<FileFailure> kontoPruefung(const Satzspeicher &file)
{
    const int fehler = kontoFehler(file);
    if (fehler == 0)
        return std::nullopt;
    const FileFailure grund = failureOf(fehler);
    return grund == FileFailure::Unreachable || grund == FileFailure::Missing
               ? grund
               : FileFailure::Refused;
}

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

Satzspeicher kontoDatei(QString path, QString root)
{
    Satzspeicher file(std::move(path), std::move(root));
    file.requireForm(kontoForm);
    return file;
}

Satzspeicher heldFile(const PathResult &found)
{
    Satzspeicher file = kontoDatei(found.path(), found.root());
    file.holdFolder();
    return file;
}

} // namespace

Kinderkonto::Kinderkonto(QString path, QString root)
    : file_(kontoDatei(std::move(path), std::move(root)))
{
}

Kinderkonto::Kinderkonto(const DataFolder &folder, const QString &gruppe, const QString &konto)
    : file_(kontoDatei(QString(), QString())), fundort_(Fundort{folder.root(), gruppe, konto})
{
    const PathResult found = folder.kinderkontoGemerkt(gruppe, konto);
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
    const ReadResult gelesen = liesGeprueft(satz, satz);
    return gelesen ? gelesen.value().front() : Satzwert();
}

Kontostand Kinderkonto::liesStand() const
{
    const Result<Kontostand, WriteError> stand = liesStandGeprueft();
    return stand ? stand.value() : leererKontostand();
}

Kontostand leererKontostand()
{
    return standAus(std::vector<Satzwert>(lastStand - firstStand + 1));
}

ReadResult Kinderkonto::liesGeprueft(Kontosatz erster, Kontosatz letzter) const
{
    const bool wasHeld = file_.holdsFolder();
    FileFailure failure = FileFailure::None;
    ReadResult gelesen = file_.readVariantsChecked(int(erster), int(letzter), &failure);
    // A kept path that leads to no file would read as a new account.
    if ((failure == FileFailure::Missing || failure == FileFailure::Refused) && neuSuchen(wasHeld))
        gelesen = file_.readVariantsChecked(int(erster), int(letzter));
    if (!gelesen && formRefused(gelesen.error()))
        return ReadResult::failure(unbenutzbarText(gelesen.error()), gelesen.error());
    return gelesen;
}

std::optional<QString> Kinderkonto::unbenutzbar() const
{
    // The check the settings mode makes, in one opening.
    const int fehler = kontoFehler(file_);
    if (failureOf(fehler) != FileFailure::Refused)
        return std::nullopt;
    return unbenutzbarText(fehler == ELOOP ? WriteError::Linked : WriteError::WrongForm);
}

QString Kinderkonto::unbenutzbarText(WriteError grund) const
{
    const bool verknuepft = grund == WriteError::Linked;
    if (rechteFehlerAnLehrkraft())
        return verknuepft ? zweiterNameText(path()) : keinKontoText(path());
    if (verknuepft)
        return QStringLiteral("Dein Konto \"%1\" kann nicht benutzt werden: Seine Datei '%2' hat "
                              "einen zweiten Namen (oder ist eine Verknüpfung), den jemand "
                              "außerhalb von Tippomatix angelegt hat. Damit darüber niemand "
                              "fremde Dateien ändern kann, wird sie weder gelesen noch "
                              "geschrieben. Bitte sag deiner Lehrkraft Bescheid.")
            .arg(kontoName(path()), path());
    return QStringLiteral("\"%1\" kann nicht benutzt werden: Die Datei '%2' ist kein Konto, wie "
                          "Tippomatix es anlegt. Damit sie nicht verändert wird, wird nichts "
                          "aus ihr gezeigt und nichts in ihr gespeichert. Bitte sag deiner "
                          "Lehrkraft Bescheid.")
        .arg(kontoName(path()), path());
}

QString Kinderkonto::verschobenText() const
{
    const QString text =
        QStringLiteral("Das Konto \"%1\" ist nicht mehr in der Datenablage: Der Ordner, in dem "
                       "es liegt, wurde aus der Datenablage verschoben, oder die Datenablage "
                       "wurde umbenannt. Was eben gespeichert werden sollte, steht deshalb nicht "
                       "in der Datenablage.")
            .arg(kontoName(path()));
    if (rechteFehlerAnLehrkraft())
        return text;
    return text + QStringLiteral(" Bitte sag deiner Lehrkraft Bescheid.");
}

Result<Kontostand, WriteError> Kinderkonto::liesStandGeprueft() const
{
    const ReadResult werte = liesGeprueft(Kontosatz(firstStand), Kontosatz(lastStand));
    if (!werte)
        return Result<Kontostand, WriteError>::failure(werte.message(), werte.error());
    return standAus(werte.value());
}

Result<Kontostand, WriteError> Kinderkonto::liesStandBeimOeffnen() const
{
    if (!fehler_.isEmpty())
        return Result<Kontostand, WriteError>::failure(fehler_, WriteError::CannotWrite);
    const bool wasHeld = file_.holdsFolder();
    int fehler = 0;
    std::optional<QByteArray> daten = kontoDaten(file_, fehler);
    // A kept path that leads to no file, or to another kind of file, may
    // have lost its account to a rename on another computer.
    const auto neuZuSuchen = [&fehler] {
        const FileFailure grund = failureOf(fehler);
        return grund == FileFailure::Missing || grund == FileFailure::Refused;
    };
    if (!daten && neuZuSuchen() && neuSuchen(wasHeld))
        daten = kontoDaten(file_, fehler);
    if (daten) {
        const QByteArrayView stand =
            QByteArrayView(*daten).sliced(qsizetype(firstStand - 1) * Satzlaenge);
        return standAus(VariantSatz::decodeRecords(stand, lastStand - firstStand + 1));
    }
    switch (failureOf(fehler)) {
    case FileFailure::None:
    case FileFailure::Missing:
        return leererKontostand();
    case FileFailure::Unreachable:
        return Result<Kontostand, WriteError>::failure(ablageNichtErreichbarLesenText(),
                                                       WriteError::Unreachable);
    case FileFailure::Refused:
        break;
    }
    const WriteError grund = fehler == ELOOP ? WriteError::Linked : WriteError::WrongForm;
    return Result<Kontostand, WriteError>::failure(unbenutzbarText(grund), grund);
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

WriteResult Kinderkonto::aendere(Kontosatz satz, const Satzspeicher::Change &aenderung,
                                 std::optional<Kontostand> &stand) const
{
    return aendereStand(
        [&](const std::vector<Satzwert> &werte) {
            return std::vector<Satzspeicher::VariantRecord>{
                {int(satz), aenderung(werte[std::size_t(int(satz) - firstStand)])}};
        },
        stand);
}

WriteResult Kinderkonto::aendere(const std::function<Aenderungen(const Kontostand &)> &aenderung,
                                 std::optional<Kontostand> &stand) const
{
    return aendereStand(
        [&](const std::vector<Satzwert> &werte) {
            std::vector<Satzspeicher::VariantRecord> changed;
            for (const auto &[satz, wert] : aenderung(standAus(werte)))
                changed.push_back({int(satz), wert});
            return changed;
        },
        stand);
}

WriteResult Kinderkonto::aendereStand(const Satzspeicher::ChangeRecords &aenderung,
                                      std::optional<Kontostand> &stand) const
{
    stand.reset();
    std::vector<Satzwert> gelesen;
    const WriteResult result = mitNeuerSuche(
        [&] { return file_.updateVariants(firstStand, lastStand, aenderung, &gelesen); });
    if (result && gelesen.size() == std::size_t(lastStand - firstStand + 1))
        stand = standAus(gelesen);
    return result;
}

WriteResult Kinderkonto::mitNeuerSuche(const std::function<WriteResult()> &write) const
{
    if (!fehler_.isEmpty())
        return WriteResult::failure(WriteError::CannotWrite, fehler_);
    const bool wasHeld = file_.holdsFolder();
    // A refusal is told in the child's words, wherever the file was found.
    const auto attempt = [&] {
        const WriteResult result = write();
        if (result.error() == WriteError::Moved)
            return WriteResult::failure(result.error(), verschobenText());
        return formRefused(result.error())
                   ? WriteResult::failure(result.error(), unbenutzbarText(result.error()))
                   : result;
    };
    if (WriteResult result = attempt(); result.error() != WriteError::FileMissing)
        return result;
    if (neuSuchen(wasHeld)) {
        if (WriteResult result = attempt(); result.error() != WriteError::FileMissing)
            return result;
    }
    return missingAccount();
}

bool Kinderkonto::neuSuchen(bool wasHeld) const
{
    if (!fundort_)
        return false;
    // The path may be kept for the run: kept, it would lead here again.
    gemerktenPfadVergessen(path());
    const PathResult again =
        DataFolder(fundort_->root).kinderkontoGemerkt(fundort_->gruppe, fundort_->konto);
    // The held folder was given up with the failed open: walked again, the
    // same path may still lead to the file.
    if (!again || (again.path() == path() && !wasHeld))
        return false;
    file_ = heldFile(again);
    return true;
}

std::optional<FileFailure> Kinderkonto::keinKonto() const
{
    return kontoPruefung(file_);
}

QString keinKontoText(const QString &path)
{
    return QStringLiteral("Die Datei '%1' ist kein Konto, wie Tippomatix es anlegt. Damit sie "
                          "nicht verändert wird, werden darin keine Einstellungen gezeigt oder "
                          "gespeichert. Erst wenn sie entfernt ist, kann das Konto \"%2\" "
                          "angelegt werden.")
        .arg(path, kontoName(path));
}

QString zweiterNameText(const QString &path)
{
    return QStringLiteral("Die Datei '%1' des Kontos \"%2\" hat einen zweiten Namen (oder ist "
                          "eine Verknüpfung), vielleicht außerhalb der Datenablage, den jemand "
                          "anderes angelegt hat. Damit darüber niemand fremde Dateien ändern "
                          "kann, öffnet TIPPOMATIX sie nicht, und das Kind kann das Konto nicht "
                          "benutzen. Das Konto selbst bleibt, wie es ist: Entfernt werden muss "
                          "der zweite Name. Eine Administratorin oder ein Administrator findet "
                          "ihn und seinen Ordner mit: find / -xdev -samefile '%1'")
        .arg(path, kontoName(path));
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
        const std::optional<FileFailure> fremd = kontoPruefung(file);
        if (!fremd)
            return Kontoanlage{Kontoanlage::Ausgang::SchonVorhanden, QString()};
        if (*fremd == FileFailure::Unreachable)
            result = WriteResult::failure(WriteError::Unreachable, ablageNichtErreichbarText());
        else
            return Kontoanlage{
                Kontoanlage::Ausgang::Fehler,
                QStringLiteral("Das Konto \"%1\" wurde nicht angelegt: Die Datei '%2' gibt es "
                               "schon, sie ist aber kein Konto. Sie wird weder überschrieben "
                               "noch übernommen.")
                    .arg(kontoName(path), path)};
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
            text = QStringLiteral("Das Konto \"%1\" konnte nicht gelöscht werden. Die "
                                  "Datenablage ist gerade nicht erreichbar. Es wurde nichts "
                                  "gelöscht.");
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
    if (const int fehler = removeEntry(datei, false); fehler != 0) {
        const QString pfad = ordner.path() + QLatin1Char('/') + dateiname;
        if (const auto fremd = fremdeDateiText(pfad, ordner.root(), fehler))
            return Result<void, FileFailure>::failure(
                QStringLiteral("Das Konto \"%1\" wurde nicht gelöscht: %2").arg(name, *fremd),
                failureOf(fehler));
        // Deleting a file takes the right to write its folder.
        if (fehltSchreibrecht(fehler))
            return Result<void, FileFailure>::failure(
                QStringLiteral("Das Konto \"%1\" ('%2') wurde nicht gelöscht. %3")
                    .arg(name, pfad, ordnerSchreibrechtText(ordner.path())),
                failureOf(fehler));
        return gescheitert(failureOf(fehler));
    }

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
