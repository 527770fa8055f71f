#pragma once

#include "games/gamesetup.h"
#include "platform/clock.h"

#include <QChar>
#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace tpx {

// One thing a game window has to do after a call of its model, in order.
struct GameEvent {
    enum class Kind {
        Sound,        // text: the file to play (`KlangSpielen`)
        ClickAndWait, // text: the file to play to its end; then tell the model (the belt's click)
        Message,      // text: the German message to show
        Outage,       // text: the data folder can't be reached just now; said once per outage
    };

    Kind kind;
    QString text;

    static GameEvent sound(const QString &file) { return {Kind::Sound, file}; }
    static GameEvent clickAndWait(const QString &file) { return {Kind::ClickAndWait, file}; }
    static GameEvent message(const QString &text) { return {Kind::Message, text}; }
    static GameEvent outage(const QString &text) { return {Kind::Outage, text}; }
    friend bool operator==(const GameEvent &, const GameEvent &) = default;
};

using GameEvents = std::vector<GameEvent>;

// A key that reached a game while it was paused; the game handles it
// afterwards, in the order the keys came.
struct GameKey {
    enum class Kind { Press, Release };

    Kind kind;
    QChar character; // Press: the typed character

    friend bool operator==(const GameKey &, const GameKey &) = default;
};

// What the three games share around their own rules: the set-up's reading of
// lesson, level, level text and high score, the one message per window load
// when the game can't start, the high score at the game's end with its blink,
// and the keys held while a pause lasts.
//
// The blink of a beaten high score is a pause of the game: for its two
// seconds no tick runs and the keys that come wait; the game ends the pause
// when blinkOver() turns true, sets itself up and handles the keys.
class GameCore final {
  public:
    static constexpr qint64 kBlinkPhaseMs = 100;
    static constexpr int kBlinkPhases = 20; // ten times coloured, ten times black
    static inline const QColor kBlinkColour{0, 192, 192};

    // After a game's end START waits this long before Space presses it.
    static constexpr qint64 kStartGuardMs = 1000;

    GameCore(const Clock &clock, GameFiles files);

    // A window load: a message shown before may show once more, and reads
    // on the way for the load before go nowhere.
    void loaded();

    // Steps 1 to 3 of a set-up. When the game can't start, the first set-up
    // of a window load gives the message; later ones keep quiet. An outage
    // of the data folder is no message: lessonText() says it in the window.
    // While the set-up's reads are on the way (reading()), the game can't
    // start; the window sets it up again once they have come.
    void setUp(GameEvents &events);
    const GameSetup &setup() const { return setup_; }
    bool canStart() const { return !reading_ && setup_.playable(); }
    // The last set-up waits for its reads; they have come; they have waited
    // so long that the data folder is to be said not to answer.
    bool reading() const { return reading_; }
    bool readingDone() const;
    bool readingOverdue() const;
    // `LblLektion`: the place read, or, while nothing of the account was read
    // in this window load, nothing, or that the data folder does not answer.
    QString lessonText() const;
    // What stands in `LblLektion` while nothing of the account could be read
    // because the data folder does not answer.
    static inline const QString Ausfallhinweis =
        QStringLiteral("Die Datenablage ist gerade nicht erreichbar.");
    // The last set-up met an outage of the data folder: the window sets the
    // game up again until the share answers. Meanwhile lesson and high
    // score show as last read.
    bool waitsForShare() const { return setup_.outage; }

    // The high score shown, as read at the set-up or beaten since.
    const Satzwert &highScore() const { return highScore_; }
    // The colour of the high score label now.
    QColor highScoreColour() const;

    // The common end of a game with `score`: a score above the high score
    // shown is stored and shown; then the ding and the blink when the high
    // score now beats the record as it was, else the "wrong" sound. True when
    // the blink runs: the game then waits for blinkOver().
    bool gameOver(const Satzwert &score, GameEvents &events);
    // A high score the data folder could not take at its game's end is kept
    // and shown, and stored here, at each set-up and START, once the share
    // answers again. Nothing is said while it stays away: its game's end
    // told the outage already. A kept score belongs to the account it was
    // earned in: once the window serves another child it is stored only
    // into its own account's file and never shown or stored as the other
    // child's.
    void storeUnstored();
    // The window goes: the scores still kept go to the run (GameFiles::keep),
    // so that they are stored once the share answers even when the child
    // never comes back to this game.
    void leave();
    // Whether a Space typed while START is shown presses it, as it presses a
    // button that has the focus. Space is the shot and the turn of the games,
    // and a child still pressing it when a game ends must not start the next
    // one and lose the end's picture: a Space that repeats (held from the
    // game) and one within kStartGuardMs after a game's end brought START
    // back don't press it.
    bool spacePressesStart(bool repeated) const;
    bool blinking() const { return blinkStart_.has_value(); }
    bool blinkOver() const;
    void endBlink() { blinkStart_.reset(); }

    // Keys that came during a pause, oldest first.
    void hold(const GameKey &key) { held_.push_back(key); }
    std::vector<GameKey> takeHeld();
    void dropHeld() { held_.clear(); }

  private:
    const Clock &clock_;
    GameFiles files_;
    GameSetup setup_;
    Satzwert highScore_ = Satzwert::fromInteger(0);
    struct Kept {
        KeptAccount account;
        Satzwert score;
    };
    // The one kept for the account of the last set-up, if any.
    Kept *keptHere();
    // True when `kept` needs no keeping any more: stored, or its account is gone.
    bool storeKept(const Kept &kept);

    KeptAccount account_;    // the account the last set-up read
    std::vector<Kept> kept_; // at most one per account
    bool messageShown_ = false;
    bool placeRead_ = false; // a set-up of this window load could read the account
    bool reading_ = false;   // the last set-up waits for its reads
    bool endedSinceSetUp_ = false;
    std::optional<qint64> startBackAt_; // the set-up after the last game's end
    std::optional<qint64> blinkStart_;
    std::vector<GameKey> held_;
};

} // namespace tpx
