// Reads arbitrary bytes as the settings file: "Datenablage" and "Pin" as the
// program reads and uses them. A value read and written back reads back the
// same. QSettings reads files only, so each input goes to a file of its own
// (a file name used again could be taken for unchanged by its cache).
#include "platform/registry.h"
#include "records/teachercode.h"
#include "shell/startup.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readAndWriteBack(const QString &key, const QString &name)
{
    tpx::RegistryValue value{QString()};
    if (tpx::RegWertLesen(key, name, value) != tpx::regstatus::Erfolg)
        return;
    if (tpx::RegWertSchreiben(key, name, value) != tpx::regstatus::Erfolg)
        return;
    tpx::RegistryValue again{QString()};
    check(tpx::RegWertLesen(key, name, again) == tpx::regstatus::Erfolg && again == value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    static int run = 0;
    const QString key = dir.filePath(QStringLiteral("%1.conf").arg(++run));
    {
        QFile file(key);
        check(file.open(QIODevice::WriteOnly) &&
              file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    const QString datenablageName = QString::fromLatin1(tpx::kWertDatenablage);
    const QString pinName = QString::fromLatin1(tpx::kWertPin);

    QString datenablage;
    (void)tpx::RegWertLesen(key, datenablageName, datenablage);
    check(tpx::datenablageNormalisieren(datenablage).endsWith(u'/'));

    QString pin;
    if (tpx::RegWertLesen(key, pinName, pin) == tpx::regstatus::Erfolg) {
        const QString code = tpx::gewaehrterCode(pin);
        check(code.size() == tpx::Codelaenge && tpx::codeGewaehrt(pin, code));
    }

    readAndWriteBack(key, datenablageName);
    readAndWriteBack(key, pinName);
    QFile::remove(key);
    QFile::remove(key + QStringLiteral(".lock"));
    return 0;
}
