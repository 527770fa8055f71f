#pragma once

#include <QString>

namespace tpx {

// Whether `eingabe` opens the settings mode, judged against the cached code.
// A usable code has four characters and is compared exactly. Without one (no
// code read in this run, or one shorter than four characters) only the
// factory code grants: an empty or damaged setting must not open the mode to
// every child who presses OK.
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
