#pragma once

#include <QString>
#include <QtGlobal>
#include <variant>

namespace tpx {

// The program's two settings ("Datenablage" and "Pin") live in one INI file
// that stands in for the machine-wide registry key. The functions below keep
// the registry's calling habits: a key is named by the path of its file, a
// value by its name, and every call returns a Windows-style status.
//
// In the file a text is stored as it is (Pin=9517), a number in regedit's
// notation (Anzahl=dword:0000000a) and a multi-string as an INI list
// (Liste=a, b). Settings written by hand therefore read as texts.

// The status codes the callers know from the registry.
namespace regstatus {
inline constexpr int Erfolg = 0;
inline constexpr int NichtGefunden = 2;         // no such file or value
inline constexpr int ZugriffVerweigert = 5;     // can't be read or written
inline constexpr int UngueltigeDaten = 13;      // a stored value of a kind we don't read
inline constexpr int UngueltigerParameter = 87; // a name or value the file can't hold
} // namespace regstatus

// Where the settings file lives unless TIPPOMATIX_CONFIG names another one.
inline constexpr char kSettingsPathDefault[] = "/etc/xdg/Tippomatix/Tippomatix.conf";
inline constexpr char kSettingsPathVariable[] = "TIPPOMATIX_CONFIG";

// The largest settings file that is read (a few lines are all it holds);
// a larger one is refused like one that can't be read.
inline constexpr qint64 kSettingsFileLimit = 64 * 1024;

// The value names the program uses.
inline constexpr char kWertDatenablage[] = "Datenablage";
inline constexpr char kWertPin[] = "Pin";
// The teacher code the installation stores as "Pin"; it grants access only
// while no usable code is stored.
inline constexpr char kWerksPin[] = "9517";

// A registry value as the callers hold it: a text or a 32-bit number.
using RegistryValue = std::variant<QString, qint32>;

// The file standing in for the key `Programmschluessel`.
QString Programmschluessel();

// 0 when the key's file exists and can be read, else 2 (missing) or 5.
int RegSchluesselPruefen(const QString &key);

// Creates the key's file (and its folder) when missing. Returns 1 when it was
// created, 2 when it existed already, 0 when it can't be created.
int RegSchluesselAnlegen(const QString &key);

// Reads one value into `result`. On any non-zero status `result` is left as
// it was. A text comes back with exactly the characters stored (a stored
// trailing NUL included); a multi-string comes back with CR LF between its
// parts. The file is read through no link, and only as a regular file with
// one link and at most kSettingsFileLimit bytes (else 5).
int RegWertLesen(const QString &key, const QString &name, RegistryValue &result);
// The same for a text variable; a stored number becomes its decimal text.
int RegWertLesen(const QString &key, const QString &name, QString &result);

// Why the key's file is refused whatever the user's rights, as a German
// sentence for a message that names the file: a symbolic link, a file with
// a second (hard) link, a file larger than kSettingsFileLimit, or something
// other than a file. "" when it is none of these.
QString settingsFileRefusal(const QString &key);

// Writes one value, creating the key first when createKey is set. A text that
// holds CR LF becomes a multi-string when allowMulti is set. The status is
// that of the write itself: a value that didn't reach the disk is never
// reported as written. A value that would read back as another one is not
// written (87).
int RegWertSchreiben(const QString &key, const QString &name, const RegistryValue &value,
                     bool allowMulti = true, bool createKey = true);

} // namespace tpx
