#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tpx {
namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kNumberPrefix = QStringLiteral("dword:");

// "dword:" and exactly eight hex digits. Checked by hand: a regular
// expression here would load the pattern engine into every start-up.
bool isNumberText(const QString &text)
{
    constexpr qsizetype kDigits = 8;
    if (text.size() != kNumberPrefix.size() + kDigits || !text.startsWith(kNumberPrefix))
        return false;
    return std::all_of(text.cbegin() + kNumberPrefix.size(), text.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

// QSettings reads "/" and "\" as group separators, so such a name would
// address another value than the one meant.
bool isValidName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\');
}

// What QSettings is to store for a value, or nothing when the file can't
// hold it unambiguously.
std::optional<QVariant> encode(const RegistryValue &value, bool allowMulti)
{
    if (const auto *number = std::get_if<qint32>(&value))
        return QVariant(kNumberPrefix +
                        QStringLiteral("%1").arg(quint32(*number), 8, 16, QLatin1Char('0')));
    const QString &text = std::get<QString>(value);
    // Such a text would read back as a number.
    if (isNumberText(text))
        return std::nullopt;
    if (allowMulti && text.contains(kLineBreak))
        return QVariant(text.split(kLineBreak));
    return QVariant(text);
}

std::optional<RegistryValue> decode(const QVariant &stored)
{
    switch (stored.metaType().id()) {
    case QMetaType::QString: {
        const QString text = stored.toString();
        if (isNumberText(text))
            return RegistryValue(qint32(text.mid(kNumberPrefix.size()).toUInt(nullptr, 16)));
        return RegistryValue(text);
    }
    case QMetaType::QStringList:
        return RegistryValue(stored.toStringList().join(kLineBreak));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return RegistryValue(qint32(stored.toLongLong()));
    default:
        return std::nullopt;
    }
}

// All bytes of an open file; nothing on a read error or past `limit` bytes.
std::optional<QByteArray> readWhole(int fd, qint64 limit = kSettingsFileLimit)
{
    QByteArray all;
    char piece[4096];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return all;
        all.append(piece, n);
        if (all.size() > limit)
            return std::nullopt;
    }
}

// Why a settings file with the status `st` (not a link: the opens follow
// none) is refused whatever the user's rights, as settingsFileRefusal says
// it; "" when it is a regular file with one link within the limit.
QString statusRefusal(const struct stat &st)
{
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("Sie ist keine gewöhnliche Datei.");
    if (st.st_nlink != 1)
        return QStringLiteral("Sie hat einen zweiten Namen (einen harten Link). TIPPOMATIX liest "
                              "und schreibt sie nur als Datei mit einem einzigen Namen, damit "
                              "niemand es über einen zweiten Namen eine andere Datei ändern "
                              "lassen kann.");
    if (st.st_size > kSettingsFileLimit)
        return QStringLiteral("Sie ist %1 Bytes groß; eine Einstellungsdatei darf höchstens %2 "
                              "Bytes groß sein.")
            .arg(st.st_size)
            .arg(kSettingsFileLimit);
    return QString();
}

// The settings file's bytes, read as the data folder's files are: through
// no link, only a regular file with one link, and no more than the limit,
// checked before a byte is read (a file that grows meanwhile stops at it).
int readSettingsFile(const QString &key, QByteArray &bytes)
{
    const int fd =
        ::open(QFile::encodeName(key).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? regstatus::NichtGefunden : regstatus::ZugriffVerweigert;
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !statusRefusal(st).isEmpty())
        return regstatus::ZugriffVerweigert;
    std::optional<QByteArray> all = readWhole(fd);
    if (!all)
        return regstatus::ZugriffVerweigert;
    bytes = std::move(*all);
    return regstatus::Erfolg;
}

// The settings-file bytes in a file of their own in `work`, for QSettings,
// which reads and writes only files; nothing when it can't be made.
std::optional<QString> privateCopy(const QTemporaryDir &work, const QByteArray &bytes)
{
    if (!work.isValid())
        return std::nullopt;
    const QString copy = work.filePath(QStringLiteral("settings.conf"));
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return std::nullopt;
    return copy;
}

// The value `name` of settings-file bytes as QSettings reads it. QSettings
// reads only files, so the bytes go to a private copy: the real file is
// never opened by path, and a cached read of it never used.
int valueIn(const QByteArray &bytes, const QString &name, RegistryValue &result)
{
    const QTemporaryDir work;
    const std::optional<QString> copy = privateCopy(work, bytes);
    if (!copy)
        return regstatus::ZugriffVerweigert;
    const QSettings settings(*copy, QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError)
        return regstatus::ZugriffVerweigert;
    if (!settings.contains(name))
        return regstatus::NichtGefunden;
    const auto value = decode(settings.value(name));
    if (!value)
        return regstatus::UngueltigeDaten;
    result = *value;
    return regstatus::Erfolg;
}

// Every value of settings-file bytes as QSettings reads them; nothing when
// they can't be put in a private copy.
std::optional<QVariantMap> valuesIn(const QByteArray &bytes)
{
    const QTemporaryDir work;
    const std::optional<QString> copy = privateCopy(work, bytes);
    if (!copy)
        return std::nullopt;
    const QSettings settings(*copy, QSettings::IniFormat);
    QVariantMap values;
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

bool writeWhole(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The file `bytes` with `name` set to `stored`, as QSettings writes it: the
// change is made on a private copy, so QSettings never opens the real file
// for writing (it would follow a link there) and keeps no unsaved change
// of it in the process.
std::optional<QByteArray> withValue(const QByteArray &bytes, const QString &name,
                                    const QVariant &stored)
{
    const QTemporaryDir work;
    const std::optional<QString> copy = privateCopy(work, bytes);
    if (!copy)
        return std::nullopt;
    {
        QSettings settings(*copy, QSettings::IniFormat);
        settings.setValue(name, stored);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return std::nullopt;
    }
    QFile file(*copy);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Whether the file holds a comment line, which QSettings' rewrite would
// drop (";") or fail on ("#").
bool holdsComments(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    return std::any_of(lines.cbegin(), lines.cend(), [](const QByteArray &line) {
        const QByteArray text = line.trimmed();
        return text.startsWith(';') || text.startsWith('#');
    });
}

// The file `bytes` with `name` set to `stored` and every other line as it
// was: comments an administrator wrote (QSettings drops them, and takes a
// line starting with "#" for a faulty one it can't write back), the order
// of the lines, other sections. The line is the one QSettings writes for
// the value; it replaces the value's line in the [General] section (the
// lines before any section belong to it too) or is added there. Nothing
// when the file has no lines to keep, or when the result would read back
// otherwise than QSettings' own rewrite: a value changed or lost, the
// value's name on two lines.
std::optional<QByteArray> keepingLinesWithValue(const QByteArray &bytes, const QString &name,
                                                const QVariant &stored, const RegistryValue &value)
{
    if (bytes.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> alone = withValue(QByteArray(), name, stored);
    const QList<QByteArray> written = alone ? alone->split('\n') : QList<QByteArray>();
    if (written.size() != 3 || written[0] != "[General]" || !written[2].isEmpty())
        return std::nullopt;
    const QByteArray line = written[1];
    const QByteArray key = line.left(line.indexOf('='));

    QList<QByteArray> lines = bytes.split('\n');
    qsizetype found = -1;
    qsizetype header = -1;
    qsizetype firstSection = -1;
    bool inGeneral = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray text = lines[i].trimmed();
        if (text.startsWith('[')) {
            inGeneral = text == "[General]";
            if (inGeneral && header < 0)
                header = i;
            if (firstSection < 0)
                firstSection = i;
        } else if (inGeneral && text.indexOf('=') > 0 &&
                   text.left(text.indexOf('=')).trimmed() == key) {
            if (found >= 0)
                return std::nullopt;
            found = i;
        }
    }
    const QByteArray lineEnd = lines.first().endsWith('\r') ? QByteArray("\r") : QByteArray();
    if (found >= 0)
        lines[found] = line + lineEnd;
    else if (header >= 0)
        lines.insert(header + 1, line + lineEnd);
    else if (firstSection >= 0)
        lines.insert(firstSection, line + lineEnd);
    else if (lines.last().isEmpty())
        lines.insert(lines.size() - 1, line + lineEnd);
    else
        lines.append(line + lineEnd);
    const QByteArray after = lines.join('\n');

    std::optional<QVariantMap> expected = valuesIn(bytes);
    const std::optional<QVariantMap> got = valuesIn(after);
    if (!expected || !got)
        return std::nullopt;
    expected->remove(name);
    QVariantMap others = *got;
    others.remove(name);
    RegistryValue again{QString()};
    if (others != *expected || valueIn(after, name, again) != regstatus::Erfolg ||
        !(again == value))
        return std::nullopt;
    return after;
}

// Writes one value without following a link in place of the file: where an
// administrator made the settings folder writable by pupils, a link planted
// there must not make the teacher's program overwrite the file it points to.
// The file is opened with O_NOFOLLOW and taken only as a regular file with
// one link; the new content goes into a new file in the same folder that
// then replaces the name (a rename replaces a link, never its target), with
// the old file's mode, owner and group: root's write (a sudo'd --register)
// into a teacher's own file leaves it the teacher's. Where only the file is
// writable, not its folder, or the new file can't take the old one's owner
// (another user's file in a folder this user may write), it is rewritten
// through the descriptor opened before.
int writeValue(const QString &key, const QString &name, const QVariant &stored,
               const RegistryValue &value)
{
    const QByteArray path = QFile::encodeName(key);
    const int fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int readFd =
        fd >= 0 ? fd : ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (readFd < 0)
        return errno == ENOENT ? regstatus::NichtGefunden : regstatus::ZugriffVerweigert;
    const auto closing = qScopeGuard([readFd] { ::close(readFd); });
    struct stat st {};
    if (::fstat(readFd, &st) != 0 || !statusRefusal(st).isEmpty())
        return regstatus::ZugriffVerweigert;
    // A file with comments keeps its lines where it can; any other is
    // written as QSettings writes it, unless QSettings can't write it back.
    const std::optional<QByteArray> before = readWhole(readFd);
    std::optional<QByteArray> after;
    if (before) {
        const bool keepLines = holdsComments(*before);
        after = keepLines ? keepingLinesWithValue(*before, name, stored, value)
                          : withValue(*before, name, stored);
        if (!after)
            after = keepLines ? withValue(*before, name, stored)
                              : keepingLinesWithValue(*before, name, stored, value);
    }
    if (!after)
        return regstatus::ZugriffVerweigert;
    // A value the file can't hold so that it reads back the same (some
    // control characters, or a file whose other lines change how it is
    // read) is refused rather than stored as another value.
    RegistryValue again{QString()};
    if (valueIn(*after, name, again) != regstatus::Erfolg || !(again == value))
        return regstatus::UngueltigerParameter;

    const QFileInfo info(key);
    QByteArray temporary =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + "-XXXXXX";
    if (const int out = ::mkostemp(temporary.data(), O_CLOEXEC); out >= 0) {
        struct stat made {};
        const bool owned =
            ::fstat(out, &made) == 0 && ((made.st_uid == st.st_uid && made.st_gid == st.st_gid) ||
                                         ::fchown(out, st.st_uid, st.st_gid) == 0);
        const bool written = owned && writeWhole(out, *after) &&
                             ::fchmod(out, st.st_mode & 07777) == 0 && ::fsync(out) == 0;
        const bool closed = ::close(out) == 0;
        if (written && closed && ::rename(temporary.constData(), path.constData()) == 0)
            return regstatus::Erfolg;
        ::unlink(temporary.constData());
        if (owned)
            return regstatus::ZugriffVerweigert;
    }
    if (fd < 0)
        return regstatus::ZugriffVerweigert;
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0 || !writeWhole(fd, *after) ||
        ::fsync(fd) != 0)
        return regstatus::ZugriffVerweigert;
    return regstatus::Erfolg;
}

} // namespace

QString Programmschluessel()
{
    const QString configured = qEnvironmentVariable(kSettingsPathVariable);
    return configured.isEmpty() ? QString::fromLatin1(kSettingsPathDefault) : configured;
}

int RegSchluesselPruefen(const QString &key)
{
    // Only a file that is not there is missing: one in a folder this user
    // may not enter (a settings folder made under a hardened umask) is
    // there and can't be read, which is what its message must say.
    struct stat st {};
    if (::stat(QFile::encodeName(key).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? regstatus::NichtGefunden
                                                   : regstatus::ZugriffVerweigert;
    if (!S_ISREG(st.st_mode) || !QFileInfo(key).isReadable())
        return regstatus::ZugriffVerweigert;
    return regstatus::Erfolg;
}

QString settingsFileRefusal(const QString &key)
{
    const QByteArray path = QFile::encodeName(key);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return QString();
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("Sie ist ein symbolischer Link. TIPPOMATIX liest und schreibt sie "
                              "nur als gewöhnliche Datei, damit niemand es über einen Link eine "
                              "andere Datei lesen oder schreiben lassen kann.");
    return statusRefusal(st);
}

int RegSchluesselAnlegen(const QString &key)
{
    const QFileInfo info(key);
    if (info.isFile())
        return 2;
    if (info.exists() || !QDir().mkpath(info.absolutePath()))
        return 0;
    QFile file(key);
    // NewOnly: a copy on another computer may create the file at the same moment.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return 1;
    return QFileInfo(key).isFile() ? 2 : 0;
}

int RegWertLesen(const QString &key, const QString &name, RegistryValue &result)
{
    if (!isValidName(name))
        return regstatus::UngueltigerParameter;
    QByteArray bytes;
    if (const int status = readSettingsFile(key, bytes); status != regstatus::Erfolg)
        return status;
    return valueIn(bytes, name, result);
}

int RegWertLesen(const QString &key, const QString &name, QString &result)
{
    RegistryValue value{QString()};
    const int status = RegWertLesen(key, name, value);
    if (status != regstatus::Erfolg)
        return status;
    if (const auto *number = std::get_if<qint32>(&value))
        result = QString::number(*number);
    else
        result = std::get<QString>(value);
    return status;
}

int RegWertSchreiben(const QString &key, const QString &name, const RegistryValue &value,
                     bool allowMulti, bool createKey)
{
    if (!isValidName(name))
        return regstatus::UngueltigerParameter;
    const auto stored = encode(value, allowMulti);
    if (!stored)
        return regstatus::UngueltigerParameter;
    if (createKey && RegSchluesselAnlegen(key) == 0)
        return regstatus::ZugriffVerweigert;
    if (const int status = RegSchluesselPruefen(key); status != regstatus::Erfolg)
        return status;

    return writeValue(key, name, *stored, value);
}

} // namespace tpx
