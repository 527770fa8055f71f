#include "records/kursstand.h"

#include "records/sharedstate.h"

#include <cmath>
#include <limits>

namespace tpx {

int wholeNumber(const Satzwert &value)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    const double number = value.number().value_or(0.0);
    if (!std::isfinite(number))
        return 0;
    return int(qBound(lowest, std::nearbyint(number), highest));
}

int LevelPlace::lessonNumber() const
{
    return wholeNumber(lesson);
}

int LevelPlace::levelNumber() const
{
    return wholeNumber(level);
}

bool operator==(const LevelPlace &a, const LevelPlace &b)
{
    return a.lesson.sameAs(b.lesson) && a.level.sameAs(b.level);
}

LevelPlace placeToPlay(const LevelPlace &stored, int levelCount)
{
    if (stored.level > double(levelCount))
        return {stored.lesson + Satzwert::fromInteger(1), Satzwert::fromInteger(1)};
    return stored;
}

LevelPlace placeAfterLevel(const LevelPlace &place, int levelCount)
{
    // "Greater than" rather than "equal to L + 1": a level that already lay
    // beyond the lesson moves on to the next lesson as well, instead of
    // counting up past levels that do not exist.
    // Raised as read: the sum keeps the kind of the number read.
    const Satzwert one = Satzwert::fromInteger(1);
    const Satzwert level = place.level + one;
    if (level > double(levelCount))
        return {place.lesson + one, one};
    return {place.lesson, level};
}

QString lessonAndLevelText(int lesson, int level)
{
    return QStringLiteral("Lektion %1 (Stufe %2)").arg(lesson).arg(level);
}

namespace {

// The level count of a lesson, when its file can be read at all. Every
// complete lesson has a level 1, so its read gives line 1 of the file.
std::optional<int> stufenAnzahl(Kursstand &stand, const QString &datenablage, int lektion,
                                Lektionsvorrat *vorrat)
{
    const LektionsplanErgebnis gelesen = lektionsstufeLesen(datenablage, lektion, 1, vorrat);
    if (!gelesen) {
        // A lesson file that can't be reached just now tells nothing of the
        // level: the outage stands in the lesson data.
        if (gelesen.error() == WriteError::Unreachable)
            stand.lektionsdaten = gelesen;
        return std::nullopt;
    }
    return gelesen->StufenAnzahl;
}

void lektionLesen(Kursstand &stand, const QString &datenablage, Lektionsvorrat *vorrat)
{
    stand.lektionsdaten = lektionsstufeLesen(datenablage, stand.lektion(), stand.stufe(), vorrat);
    if (stand.lektionsdaten) {
        stand.lektionskopf = stand.lektionsdaten.value();
    } else {
        // The head comes before the block in the file: it may be there when
        // the level's block is not.
        const LektionsplanErgebnis kopf =
            lektionsstufeLesen(datenablage, stand.lektion(), NurLektionskopf, vorrat);
        if (kopf)
            stand.lektionskopf = kopf.value();
    }
}

// The last level of the last lesson, in place of a finished course. The
// stored place stays as it is: only the place played moves.
void letzteStufeSpielen(Kursstand &stand, const QString &datenablage, Lektionsvorrat *vorrat)
{
    const LektionsplanErgebnis erste = lektionsstufeLesen(datenablage, KursLektionen, 1, vorrat);
    if (!erste) {
        stand.lektionsdaten = erste;
        return;
    }
    stand.platz = {Satzwert::fromInteger(qint16(KursLektionen)),
                   Satzwert::fromInteger(qint16(qMax(erste->StufenAnzahl, 1)))};
    lektionLesen(stand, datenablage, vorrat);
}

Result<Kontostand, WriteError> standLesen(const Kinderkonto &konto, Kontopruefung pruefung)
{
    return pruefung == Kontopruefung::BeimOeffnen ? konto.liesStandBeimOeffnen()
                                                  : konto.liesStandGeprueft();
}

Kursstand kursDesKontos(const Kinderkonto &konto, const QString &datenablage,
                        Lektionsvorrat *vorrat, const Kontostand *schonGelesen,
                        Kontopruefung pruefung)
{
    Kursstand stand;
    if (!konto.fehler().isEmpty()) {
        stand.konto = konto.liesStand();
        stand.lektionsdaten = LektionsplanErgebnis::failure(konto.fehler());
        return stand;
    }
    const Result<Kontostand, WriteError> gelesen =
        schonGelesen ? Result<Kontostand, WriteError>(*schonGelesen) : standLesen(konto, pruefung);
    if (!gelesen) {
        // Not a new account: nothing of it is known. A file that is no
        // account, or one with a second name, won't come back by waiting.
        const WriteError grund =
            formRefused(gelesen.error()) ? gelesen.error() : WriteError::Unreachable;
        stand.lektionsdaten = LektionsplanErgebnis::failure(gelesen.message(), grund);
        return stand;
    }
    stand.konto = gelesen.value();
    // The defaults are in place already: empty or 0 reads as the Integer 1.
    stand.gespeichert = {stand.konto.lektion, stand.konto.stufe};
    stand.platz = stand.gespeichert;
    if (stand.kursBeendet())
        return stand;

    lektionLesen(stand, datenablage, vorrat);
    // A level the lesson does not have (any more) is not found in its file;
    // the level count tells whether it lies beyond the lesson's end.
    const std::optional<int> anzahl =
        stand.lektionsdaten ? std::optional(stand.lektionsdaten->StufenAnzahl)
                            : stufenAnzahl(stand, datenablage, stand.lektion(), vorrat);
    if (!anzahl)
        return stand;
    const LevelPlace spielen = placeToPlay(stand.gespeichert, *anzahl);
    if (spielen == stand.gespeichert)
        return stand;
    stand.platz = spielen;
    stand.lektionsdaten = LektionsplanErgebnis::failure(QString());
    if (!stand.kursBeendet())
        lektionLesen(stand, datenablage, vorrat);
    return stand;
}

} // namespace

Kursstand kursstandLesen(const Kinderkonto &konto, const QString &datenablage,
                         NachKursende nachKursende, Lektionsvorrat *vorrat,
                         const Kontostand *gelesen, Kontopruefung pruefung)
{
    Kursstand stand = kursDesKontos(konto, datenablage, vorrat, gelesen, pruefung);
    if (nachKursende == NachKursende::LetzteStufeSpielen && stand.kursBeendet() && !stand.ausfall())
        letzteStufeSpielen(stand, datenablage, vorrat);
    return stand;
}

Kursstand kursstandImLauf()
{
    return kursstandLesen(Kinderkonto::imLauf(), lauf().Datenablage);
}

} // namespace tpx
