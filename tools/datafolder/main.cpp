// Assembles a data folder from the installation data and the rendered
// lesson pictures. Files already in the destination are never overwritten,
// so it is safe to run on a data folder in use.
//
// usage: tippomatix-datafolder [--example] [--pictures DIR] [--source DIR] DEST
#include "shell/datafolderbuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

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
    parser.addOptions({example, pictures, source});
    parser.addPositionalArgument(QStringLiteral("DEST"), QStringLiteral("The data folder."));
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << parser.helpText();
        return 2;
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
