#include "records/grouplists.h"

#include "records/safefiles.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace tpx {
namespace {

// The regular files or the real folders of a folder below the data folder,
// in alphabetical order without regard to case. Links and hidden names are
// left out: a link can't be opened, and a hidden name is not shown. The
// user's own leftovers of killed saves and group builds go meanwhile.
// `offen`, when given, is the folder opened before.
QStringList eintraege(const std::optional<AnchoredPath> &ordner, EntryKind art,
                      const QString &muster = QString(), int *fehler = nullptr,
                      QStringList *verknuepft = nullptr, LinkLook look = LinkLook::EachFile,
                      const FileHandle *offen = nullptr)
{
    if (fehler)
        *fehler = 0;
    if (!ordner) {
        if (fehler)
            *fehler = kNotRegularFile;
        return {};
    }
    const auto entries = offen ? listFolderKeptIn(*offen, *ordner, fehler, look)
                               : listFolderKept(*ordner, fehler, look);
    if (!entries)
        return {};
    removeOwnLeftovers(*ordner, *entries);
    const QRegularExpression passt = QRegularExpression::fromWildcard(muster, Qt::CaseInsensitive);
    QStringList namen;
    for (const FolderEntry &entry : *entries) {
        if (entry.name.startsWith(QLatin1Char('.')) ||
            (!muster.isEmpty() && !passt.match(entry.name).hasMatch()))
            continue;
        if (entry.kind == art)
            namen << entry.name;
        else if (entry.link && verknuepft)
            *verknuepft << entry.name;
    }
    const auto alphabetisch = [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(namen.begin(), namen.end(), alphabetisch);
    if (verknuepft)
        std::sort(verknuepft->begin(), verknuepft->end(), alphabetisch);
    return namen;
}

} // namespace

QStringList gruppenLesen(const DataFolder &ordner, int *fehler)
{
    if (fehler)
        *fehler = 0;
    const PathResult gruppen = ordner.gruppen();
    if (!gruppen)
        return {};
    return eintraege(anchoredPath(gruppen.path(), gruppen.root()), EntryKind::Folder, QString(),
                     fehler);
}

int gruppenScrollMaximum(int gruppen)
{
    return gruppen > 0 ? gruppen - 1 : 0;
}

std::array<QString, Gruppenzeilen> gruppenzeilen(const QStringList &gruppen, int v)
{
    std::array<QString, Gruppenzeilen> zeilen;
    for (int i = 0; i < Gruppenzeilen; ++i) {
        if (v + i < 0 || v + i >= gruppen.size())
            break;
        zeilen[static_cast<std::size_t>(i)] = gruppen[v + i];
    }
    return zeilen;
}

QStringList kontenLesen(const QString &pfad, const QString &muster, int *fehler,
                        QStringList *verknuepft, LinkLook look)
{
    if (verknuepft)
        verknuepft->clear();
    return eintraege(anchoredPath(pfad), EntryKind::File, muster, fehler, verknuepft, look);
}

QStringList kontenLesenIn(const FileHandle &offen, const QString &pfad, const QString &muster,
                          int *fehler, QStringList *verknuepft)
{
    if (verknuepft)
        verknuepft->clear();
    return eintraege(anchoredPath(pfad), EntryKind::File, muster, fehler, verknuepft,
                     LinkLook::EachFile, &offen);
}

QString nichtAngezeigtText(const QString &ordner, const QStringList &verknuepft)
{
    if (verknuepft.isEmpty())
        return QString();
    QString pfad = ordner;
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    QStringList dateien;
    for (const QString &name : verknuepft)
        dateien << QLatin1Char('\'') + pfad + name + QLatin1Char('\'');
    const QString rat = QStringLiteral("TIPPOMATIX öffnet solche Dateien nicht, damit niemand über "
                                       "sie die Dateien anderer ändern kann. Eine Administratorin "
                                       "oder ein Administrator kann sie prüfen und entfernen.");
    if (dateien.size() == 1)
        return QStringLiteral("Die Datei %1 wird nicht angezeigt, weil sie eine Verknüpfung ist "
                              "oder einen zweiten Namen hat. %2")
            .arg(dateien.front(), rat);
    return QStringLiteral("Die Dateien %1 werden nicht angezeigt, weil sie Verknüpfungen sind "
                          "oder zweite Namen haben. %2")
        .arg(QLocale(QLocale::German).createSeparatedList(dateien), rat);
}

} // namespace tpx
