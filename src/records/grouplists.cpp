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
                      Ausgelassen *ausgelassen = nullptr, LinkLook look = LinkLook::EachFile,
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
        // A name that is no UTF-8 would be shown as another name, one that
        // opens nothing: a child's choice of it would read an empty account,
        // a teacher's deletion delete nothing.
        if (entry.undecodable) {
            if (ausgelassen && (entry.kind == art || entry.link))
                ausgelassen->unlesbar << entry.name;
        } else if (entry.kind == art) {
            namen << entry.name;
        } else if (entry.link && ausgelassen) {
            (entry.secondName ? ausgelassen->zweiteNamen : ausgelassen->verknuepft) << entry.name;
        }
    }
    const auto alphabetisch = [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(namen.begin(), namen.end(), alphabetisch);
    if (ausgelassen)
        for (QStringList *liste :
             {&ausgelassen->verknuepft, &ausgelassen->zweiteNamen, &ausgelassen->unlesbar})
            std::sort(liste->begin(), liste->end(), alphabetisch);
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
                        Ausgelassen *ausgelassen, LinkLook look)
{
    if (ausgelassen)
        *ausgelassen = Ausgelassen();
    return eintraege(anchoredPath(pfad), EntryKind::File, muster, fehler, ausgelassen, look);
}

QStringList kontenLesenIn(const FileHandle &offen, const QString &pfad, const QString &muster,
                          int *fehler, Ausgelassen *ausgelassen)
{
    if (ausgelassen)
        *ausgelassen = Ausgelassen();
    return eintraege(anchoredPath(pfad), EntryKind::File, muster, fehler, ausgelassen,
                     LinkLook::EachFile, &offen);
}

QString nichtAngezeigtText(const QString &ordner, const Ausgelassen &ausgelassen)
{
    QString pfad = ordner;
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    const auto dateien = [&pfad](const QStringList &namen) {
        QStringList liste;
        for (const QString &name : namen)
            liste << QLatin1Char('\'') + pfad + name + QLatin1Char('\'');
        return QLocale(QLocale::German).createSeparatedList(liste);
    };
    QStringList saetze;
    if (!ausgelassen.verknuepft.isEmpty()) {
        const QString rat =
            QStringLiteral("TIPPOMATIX öffnet solche Dateien nicht, damit niemand über sie die "
                           "Dateien anderer ändern kann. Eine Administratorin oder ein "
                           "Administrator kann sie prüfen und entfernen.");
        saetze << (ausgelassen.verknuepft.size() == 1
                       ? QStringLiteral("Die Datei %1 wird nicht angezeigt, weil sie eine "
                                        "Verknüpfung ist. %2")
                       : QStringLiteral("Die Dateien %1 werden nicht angezeigt, weil sie "
                                        "Verknüpfungen sind. %2"))
                      .arg(dateien(ausgelassen.verknuepft), rat);
    }
    // The file itself is the account or text; the second name is what
    // someone else made, perhaps outside the data folder, where the program
    // can't see it: removing the file would lose the account.
    if (const QStringList &zweite = ausgelassen.zweiteNamen; zweite.size() == 1) {
        saetze << QStringLiteral(
                      "Die Datei %1 wird nicht angezeigt, weil sie einen zweiten Namen hat (eine "
                      "harte Verknüpfung), vielleicht außerhalb der Datenablage, den jemand "
                      "anderes angelegt hat. TIPPOMATIX öffnet sie nicht, damit niemand über "
                      "diesen Namen die Dateien anderer ändern kann. Die Datei selbst ist in "
                      "Ordnung und soll bleiben: Entfernt werden muss der zweite Name. Eine "
                      "Administratorin oder ein Administrator findet ihn und seinen Ordner mit: "
                      "find / -xdev -samefile %1")
                      .arg(dateien(zweite));
    } else if (!zweite.isEmpty()) {
        saetze << QStringLiteral(
                      "Die Dateien %1 werden nicht angezeigt, weil sie zweite Namen haben (harte "
                      "Verknüpfungen), vielleicht außerhalb der Datenablage, die jemand anderes "
                      "angelegt hat; zwei von ihnen können auch Namen derselben Datei sein. "
                      "TIPPOMATIX öffnet sie nicht, damit niemand über diese Namen die Dateien "
                      "anderer ändern kann. Die Dateien selbst sind in Ordnung und sollen "
                      "bleiben: Entfernt werden müssen die zweiten Namen. Eine Administratorin "
                      "oder ein Administrator findet sie und ihre Ordner mit: find / -xdev "
                      "-samefile %2 (und ebenso für jede weitere Datei).")
                      .arg(dateien(zweite), dateien({zweite.front()}));
    }
    if (!ausgelassen.unlesbar.isEmpty())
        saetze << (ausgelassen.unlesbar.size() == 1
                       ? QStringLiteral("Die Datei %1 wird nicht angezeigt, weil ihr Name "
                                        "Zeichen enthält, die TIPPOMATIX nicht lesen kann (kein "
                                        "UTF-8); unter dem gezeigten Namen gibt es sie nicht. Eine "
                                        "Administratorin oder ein Administrator kann sie "
                                        "umbenennen oder entfernen.")
                       : QStringLiteral("Die Dateien %1 werden nicht angezeigt, weil ihre Namen "
                                        "Zeichen enthalten, die TIPPOMATIX nicht lesen kann (kein "
                                        "UTF-8); unter den gezeigten Namen gibt es sie nicht. "
                                        "Eine Administratorin oder ein Administrator kann sie "
                                        "umbenennen oder entfernen."))
                      .arg(dateien(ausgelassen.unlesbar));
    return saetze.join(QLatin1Char(' '));
}

} // namespace tpx
