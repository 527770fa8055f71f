#pragma once

#include <QString>
#include <optional>

namespace tpx {

// A teacher code has four characters; the title page's keypad types digits.
inline constexpr int Codelaenge = 4;

// The code that opens the settings mode while `gespeichert` is the stored
// "Pin": its first four characters. With fewer (nothing stored, an empty or
// damaged setting) only the factory code opens it, so that such a setting
// does not open the mode to every child who presses OK. The title page's
// check and the settings mode's display both ask here, so the code shown is
// always the code that opens.
QString gewaehrterCode(const QString &gespeichert);

// The "Pin" of the settings file as stored; nothing when it can't be read.
std::optional<QString> codeLesen();

// Whether `eingabe` opens the settings mode, judged against the cached code.
bool codeGewaehrt(const QString &codeCache, const QString &eingabe);

// The teacher-code check of the title page. The cache belongs to the page's
// instance and lives for the whole run: a setting that can't be read any more
// keeps the code read last.
class Codepruefung final {
  public:
    // Reads "Pin" from the settings file into the cache (its first four
    // characters, so a stored "1234" with a trailing NUL is "1234"), then
    // judges `eingabe`.
    bool pruefen(const QString &eingabe);

    const QString &cache() const { return cache_; }

  private:
    QString cache_;
};

} // namespace tpx
