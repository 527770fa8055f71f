#include "records/grouplists.h"

#include "records/safefiles.h"

#include <QRegularExpression>
#include <algorithm>

namespace tpx {
namespace {

// The regular files or the real folders of a folder below the data folder,
// in alphabetical order without regard to case. Links and hidden names are
// left out: a link can't be opened, and a hidden name is not shown.
QStringList eintraege(const std::optional<AnchoredPath> &ordner, EntryKind art,
                      const QString &muster = QString(), int *fehler = nullptr)
{
    if (fehler)
        *fehler = 0;
    if (!ordner) {
        if (fehler)
            *fehler = kNotRegularFile;
        return {};
    }
    const auto entries = listFolderKept(*ordner, fehler);
    if (!entries)
        return {};
    const QRegularExpression passt = QRegularExpression::fromWildcard(muster, Qt::CaseInsensitive);
    QStringList namen;
    for (const FolderEntry &entry : *entries) {
        if (entry.kind == art && !entry.name.startsWith(QLatin1Char('.')) &&
            (muster.isEmpty() || passt.match(entry.name).hasMatch()))
            namen << entry.name;
    }
    std::sort(namen.begin(), namen.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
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

QStringList kontenLesen(const QString &pfad, const QString &muster, int *fehler)
{
    return eintraege(anchoredPath(pfad), EntryKind::File, muster, fehler);
}

} // namespace tpx
