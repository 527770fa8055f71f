// Draws the lesson pictures Lektion1.bmp .. Lektion30.bmp: the keyboard with
// the keys of each lesson's new characters marked.
//   tippomatix-lessonpictures OUTDIR [CHARACTER-LIST]
// The character list defaults to curriculum/new-characters.txt of the source tree.
#include "keyboard/keyboardpainter.h"
#include "course/newcharacters.h"
#include "records/lektionsplan.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#ifndef TIPPOMATIX_NEW_CHARACTERS
#define TIPPOMATIX_NEW_CHARACTERS ""
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        err << "Aufruf: tippomatix-lessonpictures AUSGABEORDNER [ZEICHENLISTE]\n";
        return 2;
    }
    const QString listPath = args.size() == 3 ? args[2] : QStringLiteral(TIPPOMATIX_NEW_CHARACTERS);
    const tpx::NewCharacters list = tpx::readNewCharacters(listPath);
    if (!list) {
        err << list.message() << '\n';
        return 1;
    }
    QDir out(args[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        err << "Der Ordner '" << args[1] << "' lässt sich nicht anlegen.\n";
        return 1;
    }
    for (int n = 1; n <= tpx::KursLektionen; ++n) {
        const QString file = out.filePath(QStringLiteral("Lektion%1.bmp").arg(n));
        if (!tpx::lessonPicture(n, list->value(n)).save(file, "BMP")) {
            err << "Das Bild '" << file << "' lässt sich nicht schreiben.\n";
            return 1;
        }
    }
    return 0;
}
