// Assembles a data folder from the installation data and the rendered
// lesson pictures. Files already in the destination are never overwritten,
// so it is safe to run on a data folder in use.
//
// usage: tippomatix-datafolder [--example] [--pictures DIR] [--source DIR]
//                              [--share] [--register] DEST
//        tippomatix-datafolder --stored
// Builds DEST, then opens it to every user, then stores it in the settings
// file, each step as asked: --share or --register alone only do their step,
// any of the building options builds first. DEST may be relative. --stored
// prints the data folder the settings file names, for the run command.
// Exit 3: the settings file is one the program refuses whatever the user's
// rights, or names a folder it can't start on; no sudo helps there.
#include "platform/registry.h"
#include "records/datafolder.h"
#include "records/datafolderbuilder.h"
#include "version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <optional>
#include <sys/stat.h>

namespace {

constexpr int kSettingsUnusable = 3;

// Where the installation data and the lesson pictures come from unless they
// are named: for the tool in its build tree the clone's data/ and the
// pictures the build drew; for an installed tool the installed skeleton,
// found from the tool's own folder, so that a staged (DESTDIR) or moved
// installation uses its own and never a build clone.
struct Defaults {
    QString source;
    QString pictures;
};

Defaults defaults()
{
    const QString here = QCoreApplication::applicationDirPath();
    if (QFileInfo(here).canonicalFilePath() ==
        QFileInfo(QStringLiteral(TIPPOMATIX_BUILD_PROGRAM_DIR)).canonicalFilePath())
        return {QString::fromUtf8(tpx::version::sourceDataDir),
                QStringLiteral(TIPPOMATIX_LESSON_PICTURES_DIR)};
    const QString skeleton =
        QDir::cleanPath(here + QLatin1Char('/') + QStringLiteral(TIPPOMATIX_INSTALLED_SKELETON));
    return {skeleton, skeleton + QStringLiteral("/Data/Tastatur")};
}

// Why the settings file that is there can't be used, as the program's
// start-up names it; "" when it is readable or not there at all.
QString unusableSettingsFile(const QString &key)
{
    QString grund = tpx::settingsFileRefusal(key);
    if (grund.isEmpty() && tpx::RegSchluesselPruefen(key) == tpx::regstatus::ZugriffVerweigert)
        grund = QStringLiteral("Der angemeldete Benutzer darf sie nicht lesen.");
    return grund;
}

// Says why the settings file can't be used, and returns the exit code, or
// returns 0 when it can be.
int refuseUnusable(const QString &key, QTextStream &err)
{
    const QString grund = unusableSettingsFile(key);
    if (grund.isEmpty())
        return 0;
    err << "Fehler: Die Einstellungsdatei '" << key << "' kann nicht gelesen werden. " << grund
        << '\n';
    return kSettingsUnusable;
}

// Why the settings file took no value, as an administrator can act on it.
QString statusText(int status)
{
    switch (status) {
    case tpx::regstatus::NichtGefunden:
        return QStringLiteral("Die Datei ist nicht da.");
    case tpx::regstatus::UngueltigerParameter:
        return QStringLiteral("Der Wert kann in der Datei nicht stehen.");
    default:
        return QStringLiteral("Die Datei oder ihr Ordner lässt sich nicht anlegen oder schreiben: "
                              "Es fehlt das Schreibrecht (meist hat es nur root), oder an ihrer "
                              "Stelle steht etwas anderes als eine Datei, etwa ein Ordner oder "
                              "eine Verknüpfung.");
    }
}

// Why `folder` is no data folder the program would start with, or nothing:
// stored, it would send every pupil to the data folder dialog.
std::optional<QString> keineDatenablage(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Den Ordner '%1' gibt es nicht.").arg(folder);
    for (const char *marke : tpx::Ordnermarken) {
        if (!tpx::PfadVorhanden(folder + QString::fromLatin1(marke), folder))
            return QStringLiteral("'%1' ist keine Datenablage: '%2' fehlt darin.")
                .arg(folder, QString::fromLatin1(marke));
    }
    return std::nullopt;
}

// The installation's part of the settings: an existing value is the
// teacher's or an administrator's choice and stays.
int registerMachine(const QString &folder, QTextStream &out, QTextStream &err)
{
    const QString key = tpx::Programmschluessel();
    if (const int refused = refuseUnusable(key, err))
        return refused;
    if (const std::optional<QString> grund = keineDatenablage(folder)) {
        err << "Fehler: " << *grund << " Es wurde nichts gespeichert.\n";
        return 1;
    }
    const std::pair<QString, QString> defaults[] = {
        {QString::fromUtf8(tpx::kWertDatenablage), folder},
        {QString::fromUtf8(tpx::kWertPin), QString::fromUtf8(tpx::kWerksPin)},
    };
    for (const auto &[name, value] : defaults) {
        QString stored;
        if (tpx::RegWertLesen(key, name, stored) == tpx::regstatus::Erfolg)
            continue;
        const int status = tpx::RegWertSchreiben(key, name, value);
        if (status != tpx::regstatus::Erfolg) {
            err << "Fehler: \"" << name << "\" kann nicht in " << key << " gespeichert werden. "
                << statusText(status) << '\n';
            return 1;
        }
        out << "gespeichert: " << name << '\n';
    }
    return 0;
}

// The data folder the settings file names, as the program reads it. Exit 1
// when it names none (no file, no value), so that a script falls back to
// its default; exit 3 when the file is refused or names something the
// program can't start on (no absolute path, "/"), so that a script stops
// rather than preparing another folder than the program opens.
int printStored(QTextStream &out, QTextStream &err)
{
    const QString key = tpx::Programmschluessel();
    if (const int refused = refuseUnusable(key, err))
        return refused;
    QString stored;
    const int status = tpx::RegWertLesen(key, QString::fromUtf8(tpx::kWertDatenablage), stored);
    if (status == tpx::regstatus::UngueltigeDaten) {
        err << "Fehler: " << key << " nennt keine zulässige Datenablage: Der Wert \""
            << tpx::kWertDatenablage << "\" ist kein Text.\n";
        return kSettingsUnusable;
    }
    if (status != tpx::regstatus::Erfolg) {
        err << key << " nennt keine Datenablage.\n";
        return 1;
    }
    // The original stored the folder with a closing NUL.
    if (stored.endsWith(QChar(0)))
        stored.chop(1);
    if (!QDir::isAbsolutePath(stored) || QDir::cleanPath(stored) == QStringLiteral("/") ||
        stored.contains(QChar(0)) || stored.contains(QLatin1Char('\n'))) {
        err << "Fehler: " << key << " nennt keine zulässige Datenablage: '" << stored
            << "'. Dort muss der absolute Pfad eines Ordners stehen, etwa "
               "/var/lib/tippomatix/ (\"~\" versteht nur die Shell).\n";
        return kSettingsUnusable;
    }
    out << stored << '\n';
    return 0;
}

// A step that went wrong says so, and says what it left behind, so that a
// script or an administrator never takes half a data folder for one.
int failed(const tpx::BuildReport &report, const QString &outcome, QTextStream &err)
{
    for (const QString &error : report.errors)
        err << "Fehler: " << error << '\n';
    err << outcome << '\n';
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tippomatix-datafolder"));
    // What the tool makes is for every user of the machine: the settings
    // file must be readable by every pupil's program (0644 in folders 0755),
    // and a data folder's own parents must let them through, also where the
    // administrator's umask is a hardened one such as 027. --share then
    // opens the data folder itself to all.
    ::umask(022);
    const Defaults fallback = defaults();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds a Tippomatix data folder in DEST, keeping every file there. "
                       "Given alone, --share and --register only do their step; with a "
                       "building option the folder is built first."));
    parser.addHelpOption();
    const QCommandLineOption example(
        QStringLiteral("example"),
        QStringLiteral("Also create the group \"Klasse 1\" with the accounts Anna and Ben."));
    const QCommandLineOption pictures(QStringLiteral("pictures"),
                                      QStringLiteral("Folder with Lektion1.bmp to Lektion30.bmp."),
                                      QStringLiteral("DIR"), fallback.pictures);
    const QCommandLineOption source(QStringLiteral("source"),
                                    QStringLiteral("Installation data laid out like data/."),
                                    QStringLiteral("DIR"), fallback.source);
    const QCommandLineOption registerFolder(
        QStringLiteral("register"),
        QStringLiteral("Store DEST as \"Datenablage\" and the factory teacher code as \"Pin\" in "
                       "the settings file, each only when it has no value yet. DEST must be "
                       "a data folder. Exit 3 when the settings file is one the program "
                       "refuses (a link, a second name, too large, unreadable)."));
    const QCommandLineOption share(
        QStringLiteral("share"),
        QStringLiteral("Open DEST to every user: folders get mode 1777 (sticky), files 0666. "
                       "Links below DEST are left alone."));
    const QCommandLineOption stored(
        QStringLiteral("stored"),
        QStringLiteral("Print the data folder stored as \"Datenablage\" in the settings file "
                       "and do nothing else; exit 1 when it names none, 3 when the file is "
                       "refused or names no absolute folder. Takes no DEST."));
    parser.addOptions({example, pictures, source, registerFolder, share, stored});
    parser.addPositionalArgument(QStringLiteral("DEST"), QStringLiteral("The data folder."));
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = parser.positionalArguments();
    if (parser.isSet(stored) && args.isEmpty() && parser.optionNames().size() == 1)
        return printStored(out, err);
    if (args.size() != 1 || parser.isSet(stored)) {
        err << parser.helpText();
        return 2;
    }

    // The settings file and the messages need the folder as it is meant,
    // wherever the program is started from later; ending in "/" as the
    // program stores it.
    QString folder = QDir(args.first()).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const bool buildFolder = parser.isSet(example) || parser.isSet(source) ||
                             parser.isSet(pictures) ||
                             !(parser.isSet(share) || parser.isSet(registerFolder));

    if (buildFolder) {
        tpx::DataFolderBuilder builder;
        builder.setSourceDir(QDir(parser.value(source)).absolutePath());
        builder.setPicturesDir(QDir(parser.value(pictures)).absolutePath());
        builder.setExample(parser.isSet(example));
        const tpx::BuildReport report = builder.build(folder);
        for (const QString &made : report.created)
            out << "angelegt: " << made << '\n';
        if (!report.ok())
            return failed(
                report,
                report.created.isEmpty()
                    ? QStringLiteral("In '%1' wurde nichts angelegt.").arg(folder)
                    : QStringLiteral("Die Datenablage '%1' ist nur zum Teil angelegt.").arg(folder),
                err);
    }
    if (parser.isSet(share)) {
        const tpx::BuildReport shared = tpx::shareWithEveryUser(folder);
        if (!shared.ok())
            return failed(
                shared, QStringLiteral("'%1' ist nicht für alle Benutzer freigegeben.").arg(folder),
                err);
    }
    if (parser.isSet(registerFolder))
        return registerMachine(folder, out, err);
    return 0;
}
