// Assembles a data folder from the installation data and the rendered
// lesson pictures. Files already in the destination are never overwritten,
// so it is safe to run on a data folder in use.
//
// usage: tippomatix-datafolder [--example] [--pictures DIR] [--source DIR] DEST
//        tippomatix-datafolder --register DEST
//        tippomatix-datafolder --share DEST
#include "platform/registry.h"
#include "records/datafolderbuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

// The installation's part of the settings: an existing value is the
// teacher's or an administrator's choice and stays.
int registerMachine(const QString &folder, QTextStream &out, QTextStream &err)
{
    const QString key = tpx::Programmschluessel();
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
            err << "Fehler: \"" << name << "\" kann nicht in " << key
                << " gespeichert werden (Status " << status << ").\n";
            return 1;
        }
        out << "gespeichert: " << name << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tippomatix-datafolder"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds a Tippomatix data folder in DEST, keeping every file there."));
    parser.addHelpOption();
    const QCommandLineOption example(
        QStringLiteral("example"),
        QStringLiteral("Also create the group \"Klasse 1\" with the accounts Anna and Ben."));
    const QCommandLineOption pictures(
        QStringLiteral("pictures"), QStringLiteral("Folder with Lektion1.bmp to Lektion30.bmp."),
        QStringLiteral("DIR"), QStringLiteral(TIPPOMATIX_LESSON_PICTURES_DIR));
    const QCommandLineOption source(QStringLiteral("source"),
                                    QStringLiteral("Installation data laid out like data/."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption registerFolder(
        QStringLiteral("register"),
        QStringLiteral("Store DEST as \"Datenablage\" and the factory teacher code as \"Pin\" in "
                       "the settings file, each only when it has no value yet."));
    const QCommandLineOption share(
        QStringLiteral("share"),
        QStringLiteral("Open DEST to every user: folders get mode 1777 (sticky), files 0666. "
                       "Links below DEST are left alone."));
    parser.addOptions({example, pictures, source, registerFolder, share});
    parser.addPositionalArgument(QStringLiteral("DEST"), QStringLiteral("The data folder."));
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << parser.helpText();
        return 2;
    }

    if (parser.isSet(registerFolder))
        return registerMachine(args.first(), out, err);

    if (parser.isSet(share)) {
        const tpx::BuildReport shared = tpx::shareWithEveryUser(args.first());
        for (const QString &error : shared.errors)
            err << "Fehler: " << error << '\n';
        return shared.ok() ? 0 : 1;
    }

    tpx::DataFolderBuilder builder;
    if (parser.isSet(source))
        builder.setSourceDir(parser.value(source));
    builder.setPicturesDir(parser.value(pictures));
    builder.setExample(parser.isSet(example));

    const tpx::BuildReport report = builder.build(args.first());
    for (const QString &made : report.created)
        out << "angelegt: " << made << '\n';
    for (const QString &error : report.errors)
        err << "Fehler: " << error << '\n';
    return report.ok() ? 0 : 1;
}
