#include "records/teachercode.h"

#include "platform/registry.h"

namespace tpx {

namespace {
constexpr int codeLaenge = 4;
} // namespace

bool codeGewaehrt(const QString &codeCache, const QString &eingabe)
{
    if (codeCache.size() < codeLaenge)
        return eingabe == QLatin1String(kWerksPin);
    return eingabe == codeCache;
}

bool Codepruefung::pruefen(const QString &eingabe)
{
    QString gelesen;
    if (RegWertLesen(Programmschluessel(), QString::fromLatin1(kWertPin), gelesen) ==
        regstatus::Erfolg)
        cache_ = gelesen.left(codeLaenge);
    return codeGewaehrt(cache_, eingabe);
}

} // namespace tpx
