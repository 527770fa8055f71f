#include "games/gamesetup.h"

#include "forms/exercises.h"
#include "records/backgroundread.h"
#include "records/backgroundwriter.h"
#include "records/sharedstate.h"

#include <cmath>
#include <memory>
#include <optional>

namespace tpx {
namespace {

const Satzwert &storedHighScore(const Kontostand &stand, Kontosatz record)
{
    switch (record) {
    case Kontosatz::KontoHighWolken:
        return stand.highWolken;
    case Kontosatz::KontoHighSteine:
        return stand.highSteine;
    default:
        return stand.highFliessband;
    }
}

} // namespace

bool scoreAbove(const Satzwert &a, const Satzwert &b)
{
    return a.number().value_or(0) > b.number().value_or(0);
}

const QString &GameKind::titel() const
{
    return uebungNummer(uebung)->titel;
}

const QString &GameKind::fenster() const
{
    return uebungNummer(uebung)->fenster;
}

Satzwert highScoreFrom(const Satzwert &stored)
{
    // A text that spells no number can't be compared with a score, nor can
    // NaN, and no score ever beats infinity; each counts as no high score at
    // all, as 0 and empty do (the record keeps it until a game beats 0).
    const std::optional<double> number = stored.number();
    if (!number || !std::isfinite(*number) || *number == 0)
        return Satzwert::fromInteger(0);
    return stored;
}

QString GameSetup::lessonText() const
{
    if (kontoUnbenutzbar)
        return QString();
    return lessonAndLevelText(place.lessonNumber(), place.levelNumber());
}

GameSetup gameSetUp(const Kinderkonto &konto, const QString &datenablage, const GameKind &kind)
{
    const Kursstand stand = kursstandLesen(konto, datenablage, NachKursende::LetzteStufeSpielen,
                                           nullptr, nullptr, Kontopruefung::BeimOeffnen);
    GameSetup setup;
    setup.place = stand.platz;
    setup.highScore = highScoreFrom(storedHighScore(stand.konto, kind.highScoreRecord));
    if (!stand.lektionsdaten) {
        setup.problem = stand.lektionsdaten.message();
        setup.outage = stand.ausfall();
        setup.kontoUnbenutzbar = stand.kontoUnbenutzbar();
        if (setup.kontoUnbenutzbar)
            setup.highScore = Satzwert();
        return setup;
    }
    setup.levelText = stand.lektionsdaten->StufeText;
    setup.problem = letterProblem(setup.levelText, kind.letters, stand.lektion(), stand.stufe());
    return setup;
}

namespace {

// `shown`: the high score the window shows; none for a kept score, which
// goes in only above the record as read now.
HighScoreResult storeHighScore(const Kinderkonto &konto, Kontosatz record, const Satzwert &score,
                               const std::optional<Satzwert> &shownBefore)
{
    // Read again: another computer may have stored a game of this child since.
    // A record that can't be read just now is no high score of 0.
    const ReadResult read = konto.liesGeprueft(record, record);
    if (!read)
        return HighScoreResult::failure(read.message(), read.error());
    const Satzwert before = highScoreFrom(read.value().front());
    const Satzwert shown = shownBefore.value_or(before);
    HighScore high{shown, false};
    if (scoreAbove(score, shown)) {
        const WriteResult written = konto.schreibe(record, score);
        if (!written)
            return HighScoreResult::failure(written.message(), written.error());
        high.shown = score;
    }
    high.beaten = scoreAbove(high.shown, before);
    return high;
}

} // namespace

HighScoreResult highScoreAtGameOver(const Kinderkonto &konto, Kontosatz record,
                                    const Satzwert &score, const Satzwert &shown)
{
    return storeHighScore(konto, record, score, shown);
}

HighScoreResult keptHighScoreStored(const Kinderkonto &konto, Kontosatz record,
                                    const Satzwert &score)
{
    return storeHighScore(konto, record, score, std::nullopt);
}

GameFiles GameFiles::ofAccount(const QString &kontoPfad, const QString &datenablage,
                               const GameKind &kind)
{
    const Kontosatz record = kind.highScoreRecord;
    return {[=] { return gameSetUp(Kinderkonto(kontoPfad), datenablage, kind); },
            [=](const Satzwert &score, const Satzwert &shown) {
                return highScoreAtGameOver(Kinderkonto(kontoPfad), record, score, shown);
            },
            [=] {
                return KeptAccount{kontoPfad, [=](const Satzwert &score) {
                                       return keptHighScoreStored(Kinderkonto(kontoPfad), record,
                                                                  score);
                                   }};
            },
            // No keep (the score stays with the game); read in place.
            {},
            {},
            {},
            {}};
}

GameFiles GameFiles::ofRun(const GameKind &kind)
{
    // Found at the set-up of a game and kept for its game over, so that the
    // high score is stored without listing the group again. An account whose
    // path could not be built reads as empty and gives its message on the write.
    auto konto = std::make_shared<std::optional<Kinderkonto>>();
    const auto found = [konto]() -> const Kinderkonto & {
        if (!*konto)
            *konto = Kinderkonto::imLauf();
        return **konto;
    };
    // The account is found on the writer's thread too: finding it may list
    // the group's folder.
    using Gelesen = std::pair<GameSetup, Kinderkonto>;
    auto lesung = std::make_shared<BackgroundRead<Gelesen>>();
    return {
        [kind, konto, lesung]() -> std::optional<GameSetup> {
            if (!lesung->running()) {
                konto->reset();
                const SharedState &state = lauf();
                lesung->start([kind, root = state.Datenablage, gruppe = state.AktuelleGruppe,
                               name = state.AktuellesKonto] {
                    Kinderkonto account(DataFolder(root), gruppe, name);
                    GameSetup setup = gameSetUp(account, root, kind);
                    return Gelesen{std::move(setup), std::move(account)};
                });
            }
            std::optional<Gelesen> gelesen = lesung->take();
            if (!gelesen)
                return std::nullopt;
            *konto = std::move(gelesen->second);
            return std::move(gelesen->first);
        },
        [kind, konto, found](const Satzwert &score, const Satzwert &shown) {
            HighScoreResult high = highScoreAtGameOver(found(), kind.highScoreRecord, score, shown);
            konto->reset();
            return high;
        },
        // The account of the set-up, bound for good: a score kept in it
        // goes into its file even after the run has switched to another child.
        [kind, found] {
            const Kinderkonto account = found();
            return KeptAccount{account.path(), [kind, account](const Satzwert &score) {
                                   return keptHighScoreStored(account, kind.highScoreRecord, score);
                               }};
        },
        [kind](const KeptAccount &account, const Satzwert &score) {
            BackgroundWriter::shared().submitKept(
                QStringLiteral("dein High-Score im Spiel \"%1\"").arg(kind.titel()),
                [store = account.store, score] {
                    const HighScoreResult high = store(score);
                    return high || high.error() != WriteError::Unreachable;
                });
        },
        [lesung] { return lesung->ready(); }, [lesung] { return lesung->overdue(); },
        [lesung] { lesung->drop(); }};
}

} // namespace tpx
