#include "shell/titlepage.h"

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

QStringList kontenLesen(const QString &gruppenordner)
{
    QDir ordner(gruppenordner);
    ordner.setNameFilters({QStringLiteral("*._")});
    ordner.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    ordner.setSorting(QDir::Name | QDir::IgnoreCase);
    // QDir matches name filters without regard to case unless told otherwise.
    return ordner.entryList();
}

QString keineKontenText(const QString &g)
{
    return QStringLiteral("In der Klasse '") + g +
           QStringLiteral(
               "' befinden sich keine Kinder-Konten! Kinder-Konten müssen im Lehrkraft-Modus "
               "angelegt werden. Klicken Sie dazu auf den Schalter 'Lehrkraft' am unteren "
               "Bildschirmrand dieser Titelseite und geben dann in das sich öffnende Fenster den "
               "Zugangscode für den Lehrkraft-Modus ein. Dieser Code ist bei Auslieferung '9517'. "
               "Im Lehrkraft-Modus angekommen, wählen Sie die Klasse, innerhalb derer Sie "
               "Kinder-Konten anlegen möchten (z.B. '") +
           g +
           QStringLiteral("'). Klicken Sie dann auf den Schalter 'Konten der Kinder' und "
                          "anschließend auf den Schalter 'Neues Kind'. Geben Sie nun (einen oder "
                          "mehrere) Kindernamen ein. Verlassen Sie danach den Lehrkraft-Modus mit "
                          "den Pfeil-Schaltern und kehren zurück auf diese Titelseite.");
}

} // namespace tpx
