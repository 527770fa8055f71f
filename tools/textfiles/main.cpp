// Writes each UTF-8 source NAME.txt of a folder as the RTF document NAME.txt
// of the text exercise, through the program's own RTF writer, so that the
// installed texts read back exactly as their sources say.

#include "platform/rtf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tippomatix_textfiles SOURCE_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir quelle(args[1]);
    const QDir ziel(args[2]);
    if (!ziel.exists() && !QDir().mkpath(ziel.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(ziel.path()));
        return 1;
    }
    const QStringList namen = quelle.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : namen) {
        QFile in(quelle.filePath(name));
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(in.fileName()));
            return 1;
        }
        // The source's closing line end is the editor's, not the author's.
        QString text = QString::fromUtf8(in.readAll());
        while (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
        QSaveFile out(ziel.filePath(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(tpx::rtf::writeDocument(text)) < 0 ||
            !out.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
        std::printf("%s\n", qPrintable(out.fileName()));
    }
    return 0;
}
