#include "records/grouplists.h"

#include <QDir>

namespace tpx {

QStringList gruppenLesen(const DataFolder &ordner)
{
    const PathResult gruppen = ordner.gruppen();
    if (!gruppen)
        return {};
    return QDir(gruppen.path())
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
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

QStringList kontenLesen(const QString &pfad, const QString &muster)
{
    QDir ordner(pfad);
    ordner.setNameFilters({muster});
    ordner.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    ordner.setSorting(QDir::Name | QDir::IgnoreCase);
    // QDir matches name filters without regard to case unless told otherwise.
    return ordner.entryList();
}

} // namespace tpx
