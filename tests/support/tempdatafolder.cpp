#include "support/tempdatafolder.h"

#include "records/backgroundwriter.h"
#include "records/lektionsplan.h"

#include <QDir>
#include <QImage>

namespace tpx::test {

TempDataFolder::TempDataFolder() : TempDataFolder(Options{}) {}

TempDataFolder::TempDataFolder(const Options &options)
{
    // A key's handler waits for its write, whatever the machine's load: the
    // tests of a level see every key stored before the next one, as on a
    // quiet local disk. The tests of the writes behind the typing set the
    // wait the program has.
    BackgroundWriter::setKeyWait(std::chrono::milliseconds::max());
    QString pictures = options.picturesDir;
    if (pictures.isEmpty()) {
        pictures = dir_.filePath(QStringLiteral("bilder"));
        QDir().mkpath(pictures);
        QImage blank(16, 16, QImage::Format_RGB32);
        blank.fill(Qt::white);
        for (int n = 1; n <= KursLektionen; ++n)
            blank.save(QDir(pictures).filePath(QStringLiteral("Lektion%1.bmp").arg(n)), "BMP");
    }
    DataFolderBuilder builder;
    builder.setPicturesDir(pictures);
    builder.setExample(options.example);
    report_ = builder.build(root());
}

QString TempDataFolder::root() const
{
    return dir_.filePath(QStringLiteral("daten")) + QLatin1Char('/');
}

} // namespace tpx::test
