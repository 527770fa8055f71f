/*
 * Builds the title page's texts about the data folder and its groups, without a widget. It
 * supplies fixed messages and checks an errno value for a missing right. It also walks down the
 * folder path to name the first folder the effective user may not list or enter.
 */
#include "shell/titlepage.h"

#include "records/kinderkonto.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tpx {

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

QString gruppenNichtErreichbarText()
{
    return QStringLiteral("Die Datenablage ist gerade nicht erreichbar. Die Gruppen erscheinen "
                          "hier, sobald sie wieder antwortet. Bitte sag deiner Lehrkraft "
                          "Bescheid, wenn das länger dauert.");
}

// Only these two errno values count as a missing right; ENOENT or any other value gives false.
bool gruppeGesperrt(int fehler)
{
    return fehler == EACCES || fehler == EPERM;
}

QString gruppeGesperrtText(const QString &gruppe, const QString &root, const QString &ordner)
{
    // The open that failed does not say which step of the path it was
    // refused at, nor for which right; the rights of the effective user,
    // folder by folder, do: the child lists and enters each on the way.
    QString gesperrt = QDir::cleanPath(ordner);
    // The walk starts at root itself (i = -1) and adds one part of the relative path per step: for
    // root /a and ordner /a/b/c, teile is b, c and the folders checked are /a, /a/b and /a/b/c.
    QString pfad = QDir::cleanPath(root);
    FolderAccess rechte;
    const QStringList teile =
        QDir(pfad).relativeFilePath(gesperrt).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = -1; i < teile.size(); ++i) {
        if (i >= 0)
            pfad += QLatin1Char('/') + teile[i];
        const QByteArray name = QFile::encodeName(pfad);
        // AT_EACCESS tests with the effective user and group ids; R_OK is the right to list a
        // folder and X_OK the right to enter it.
        rechte = {::faccessat(AT_FDCWD, name.constData(), R_OK, AT_EACCESS) == 0,
                  ::faccessat(AT_FDCWD, name.constData(), X_OK, AT_EACCESS) == 0};
        if (!rechte.read || !rechte.enter) {
            gesperrt = pfad;
            break;
        }
    }
    // When no folder fails, gesperrt stays the cleaned ordner and rechte holds the rights of the
    // last folder checked, both of which passed.
    const QString fehlend = fehlendeOrdnerrechte(rechte);
    if (fehlend.isEmpty())
        return QStringLiteral("Die Gruppe \"%1\" kann nicht geöffnet werden: Du darfst den "
                              "Ordner '%2' nicht öffnen. Bitte sag deiner Lehrkraft Bescheid; sie "
                              "kann dir das Recht geben lassen.")
            .arg(gruppe, gesperrt);
    return QStringLiteral("Die Gruppe \"%1\" kann nicht geöffnet werden: Dir fehlt für den "
                          "Ordner '%2' %3. Bitte sag deiner Lehrkraft Bescheid; sie kann dir das "
                          "Recht geben lassen.")
        .arg(gruppe, gesperrt, fehlend);
}

std::optional<QString> kontoNichtWaehlbar(const QString &gruppe, const QString &datei)
{
    // The account is looked up in the run's current data folder, not in one passed in.
    return Kinderkonto(DataFolder::current(), gruppe, datei).unbenutzbar();
}

} // namespace tpx
