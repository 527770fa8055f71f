#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <optional>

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

} // namespace

QString Programmschluessel()
{
    const QString configured = qEnvironmentVariable(kSettingsPathVariable);
    return configured.isEmpty() ? QString::fromLatin1(kSettingsPathDefault) : configured;
}

int RegSchluesselPruefen(const QString &key)
{
    const QFileInfo info(key);
    if (!info.exists())
        return regstatus::NichtGefunden;
    if (!info.isFile() || !info.isReadable())
        return regstatus::ZugriffVerweigert;
    return regstatus::Erfolg;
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
    if (const int status = RegSchluesselPruefen(key); status != regstatus::Erfolg)
        return status;
    const QSettings settings(key, QSettings::IniFormat);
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

    QSettings settings(key, QSettings::IniFormat);
    const QVariant before = settings.value(name);
    const bool existed = settings.contains(name);
    settings.setValue(name, *stored);
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return regstatus::Erfolg;
    // QSettings keeps an unsaved change for the whole process and would hand it
    // to the next reader; put the old value back so that what this process
    // reads is what the file holds.
    if (existed)
        settings.setValue(name, before);
    else
        settings.remove(name);
    return regstatus::ZugriffVerweigert;
}

} // namespace tpx
