/*
 * Decides whether a typed teacher code opens the settings mode. pruefen reads the stored Pin, cuts
 * it to four characters and caches it. codeGewaehrt then compares the input with gewaehrterCode,
 * which falls back to the factory code when fewer than four characters are stored.
 */
#include "records/teachercode.h"

#include "platform/registry.h"

namespace tpx {

QString gewaehrterCode(const QString &gespeichert)
{
    if (gespeichert.size() < Codelaenge)
        return QString::fromLatin1(kWerksPin);
    return gespeichert.left(Codelaenge);
}

std::optional<QString> codeLesen()
{
    QString gelesen;
    if (RegWertLesen(Programmschluessel(), QString::fromLatin1(kWertPin), gelesen) !=
        regstatus::Erfolg)
        return std::nullopt;
    return gelesen;
}

bool codeGewaehrt(const QString &codeCache, const QString &eingabe)
{
    return eingabe == gewaehrterCode(codeCache);
}

bool Codepruefung::pruefen(const QString &eingabe)
{
    if (const std::optional<QString> gelesen = codeLesen())
        cache_ = gelesen->left(Codelaenge);
    return codeGewaehrt(cache_, eingabe);
}

} // namespace tpx
