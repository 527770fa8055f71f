#include "records/lektionsplan.h"

#include "platform/codepage1252.h"
#include "records/datafolder.h"
#include "records/safefiles.h"

#include <cerrno>

namespace tpx {
namespace {

// Reads the file line by line as the course always has: a line ends at CR LF,
// at a lone LF or at a lone CR; the line end is not part of the value and
// nothing is trimmed.
class Zeilenleser final {
  public:
    explicit Zeilenleser(QByteArrayView bytes) : bytes_(bytes) {}

    // Empty when the read position already stands at the end of the file.
    std::optional<QString> naechste()
    {
        if (pos_ >= bytes_.size())
            return std::nullopt;
        const qsizetype start = pos_;
        while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n')
            ++pos_;
        const QByteArrayView zeile = bytes_.sliced(start, pos_ - start);
        if (pos_ < bytes_.size()) {
            const bool cr = bytes_[pos_] == '\r';
            ++pos_;
            if (cr && pos_ < bytes_.size() && bytes_[pos_] == '\n')
                ++pos_;
        }
        return cp1252::decode(zeile);
    }

    bool amEnde() const { return pos_ >= bytes_.size(); }

  private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
};

LektionsplanErgebnis fehler(const QString &text)
{
    return LektionsplanErgebnis::failure(text);
}

} // namespace

bool Lektionsstufe::istEinzeiler() const
{
    return LektionArt == QStringView(LektionArtEinzeiler);
}

QString lektionsplanName(int lektion)
{
    return QStringLiteral("Lektion%1.txt").arg(lektion);
}

QString lektionsbildName(int lektion)
{
    return QStringLiteral("Lektion%1.bmp").arg(lektion);
}

QString lektionsplanPfad(const QString &datenablage, int lektion)
{
    return DataFolder(datenablage).lektionsplan(lektion).path();
}

QString lektionsbildPfad(const QString &datenablage, int lektion)
{
    return DataFolder(datenablage).lektionsbild(lektion).path();
}

LektionsplanErgebnis lektionsplanAuswerten(QByteArrayView inhalt, int stufe,
                                           const QString &dateiname)
{
    const QString unvollstaendig =
        QStringLiteral("Die Lektionsdatei \"%1\" ist unvollständig.").arg(dateiname);
    Zeilenleser leser(inhalt);
    Lektionsstufe s;

    const auto anzahl = leser.naechste();
    if (!anzahl)
        return fehler(QStringLiteral("Die Lektionsdatei \"%1\" ist leer.").arg(dateiname));
    bool zahl = false;
    s.StufenAnzahl = anzahl->trimmed().toInt(&zahl);
    if (!zahl) {
        return fehler(
            QStringLiteral("Die erste Zeile der Lektionsdatei \"%1\" nennt keine Stufenzahl.")
                .arg(dateiname));
    }

    const auto art = leser.naechste();
    const auto titel = leser.naechste();
    if (!art || !titel)
        return fehler(unvollstaendig);
    s.LektionArt = *art;
    s.LektionTitel = *titel;
    if (stufe == NurLektionskopf)
        return s;

    // The end test comes before the comparison, so a marker on the file's very
    // last line is not found: a block needs its three lines after the marker.
    const QString marke = QStringLiteral("Unterstufe%1").arg(stufe);
    bool gefunden = false;
    while (const auto zeile = leser.naechste()) {
        if (leser.amEnde())
            break;
        if (*zeile == marke) {
            gefunden = true;
            break;
        }
    }
    if (!gefunden) {
        return fehler(QStringLiteral("In der Lektionsdatei \"%1\" fehlt die Stufe %2.")
                          .arg(dateiname)
                          .arg(stufe));
    }

    const auto stufeTitel = leser.naechste();
    const auto stufeText = leser.naechste();
    const auto hinweis = leser.naechste();
    if (!stufeTitel || !stufeText || !hinweis) {
        return fehler(QStringLiteral("In der Lektionsdatei \"%1\" ist die Stufe %2 unvollständig.")
                          .arg(dateiname)
                          .arg(stufe));
    }
    s.StufeTitel = *stufeTitel;
    s.StufeText = *stufeText;
    s.StufeHinweis = *hinweis;
    return s;
}

namespace {

// The rules on the file read at `pfad`: a file that is not there, can't be
// reached or can't be read gives its message.
LektionsplanErgebnis auswerten(const FileContent &inhalt, int stufe, const QString &pfad)
{
    if (inhalt.error == kTooLarge)
        return fehler(dateiZuGrossText(pfad, kLessonFileLimit));
    const QString name = NameAusPfad(pfad);
    if (inhalt.error == ENOENT || inhalt.error == ENOTDIR || inhalt.error == EISDIR)
        return fehler(QStringLiteral("Die Lektionsdatei \"%1\" wurde nicht gefunden.").arg(name));
    if (inhalt.failure() == FileFailure::Unreachable)
        return LektionsplanErgebnis::failure(ablageNichtErreichbarLesenText(),
                                             WriteError::Unreachable);
    if (!inhalt.ok())
        return fehler(
            QStringLiteral("Die Lektionsdatei \"%1\" kann nicht gelesen werden.").arg(name));
    return lektionsplanAuswerten(inhalt.bytes, stufe, name);
}

using Installationspfad = PathResult (DataFolder::*)(int) const;

// A lesson's file or picture, at its path kept for the run; a path whose
// file is not there (any more) is found afresh once. `gelesen`: the path read.
FileContent installationsdatei(const DataFolder &ordner, Installationspfad finden, int lektion,
                               qint64 grenze, QString &gelesen,
                               FileContent (*lesen)(const QString &, const QString &,
                                                    qint64) = readDataFile)
{
    const PathResult pfad = (ordner.*finden)(lektion);
    if (!pfad.ok())
        return FileContent{QByteArray(), ENOENT};
    gelesen = pfad.path();
    // A read never creates the file, follows no link below the data folder
    // and takes only a regular file: a folder of that name does not pass
    // for an empty file.
    FileContent inhalt = lesen(pfad.path(), QString(), grenze);
    if (inhalt.ok() || inhalt.failure() == FileFailure::Unreachable ||
        !gemerktenPfadVergessen(pfad.path()))
        return inhalt;
    const PathResult neu = (ordner.*finden)(lektion);
    if (!neu.ok())
        return inhalt;
    gelesen = neu.path();
    return lesen(neu.path(), QString(), grenze);
}

} // namespace

LektionsplanErgebnis lektionsplanLesen(const QString &pfad, int stufe)
{
    return auswerten(readDataFile(pfad, QString(), kLessonFileLimit), stufe, pfad);
}

LektionsplanErgebnis lektionsstufeLesen(const QString &datenablage, int lektion, int stufe,
                                        Lektionsvorrat *vorrat)
{
    const DataFolder ordner(datenablage);
    if (vorrat) {
        const auto gelesen = vorrat->dateien_.constFind({ordner.root(), lektion});
        if (gelesen != vorrat->dateien_.cend())
            return lektionsplanAuswerten(gelesen->bytes, stufe, gelesen->name);
    }
    if (const PathResult pfad = ordner.lektionsplan(lektion); !pfad.ok())
        return fehler(pfad.message());
    QString pfad;
    FileContent inhalt =
        installationsdatei(ordner, &DataFolder::lektionsplan, lektion, kLessonFileLimit, pfad,
                           readDataFileKept);
    const LektionsplanErgebnis ergebnis = auswerten(inhalt, stufe, pfad);
    if (vorrat && inhalt.ok())
        vorrat->dateien_.insert({ordner.root(), lektion},
                                Lektionsvorrat::Datei{NameAusPfad(pfad), std::move(inhalt.bytes)});
    return ergebnis;
}

FileContent lektionsbildLesen(const QString &datenablage, int lektion)
{
    QString pfad;
    // The course home shows it at every opening: a picture of 800 kB is
    // read from the share once, and again only when it changed.
    return installationsdatei(DataFolder(datenablage), &DataFolder::lektionsbild, lektion,
                              kWholeFileLimit, pfad, readDataFileKept);
}

} // namespace tpx
