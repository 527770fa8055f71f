#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tpx {

// The program's message boxes: one OK button, a German title and text and
// an icon. They wait for the OK; tests put a recorder in their place.
enum class Meldungssymbol { Keines, Information, Kritisch };

struct Meldung {
    Meldungssymbol symbol = Meldungssymbol::Keines;
    QString titel;
    QString text;
};

void meldungZeigen(QWidget *parent, Meldungssymbol symbol, const QString &titel,
                   const QString &text);

// A write failed because the data folder can't be reached just now: the
// message is shown for the first such failure of an outage only, not on
// every key while the share is away. Whether it was shown.
bool ausfallMelden(QWidget *parent, const QString &text);
// The same for a write refused for a missing right in a child's window:
// shown once, until a write succeeds again.
bool rechteFehlerMelden(QWidget *parent, const QString &text);
// While the data folder can't be reached, a window that waits for it tries
// again this often, also when no key comes.
inline constexpr int kAusfallTaktMs = 2000;

// Whether a message or question box of ours is open just now. A box runs its
// own event loop, in which timers go on firing: an outcome that would switch,
// close or delete a window (the box's parent among them) waits while this is
// true and is taken once the box is answered.
bool meldungOffen();

// The question box: Yes, No and Cancel, Yes the default button, no icon. It
// waits for the answer; closing it by its caption bar or Escape is Cancel.
enum class Antwort { Ja, Nein, Abbrechen };

Antwort frageZeigen(QWidget *parent, const QString &titel, const QString &text);

// A question with two buttons of its own, `ja` and `nein` (the one Escape
// gives); true for `ja`.
bool frageZeigen(QWidget *parent, Meldungssymbol symbol, const QString &titel, const QString &text,
                 const QString &ja, const QString &nein);

using MeldungsAnzeige = std::function<void(const Meldung &)>;
// Stands in for both question boxes; a two-button question takes Ja as its
// `ja` and any other answer as its `nein`.
using FrageAnzeige = std::function<Antwort(const Meldung &)>;

// Replaces the message boxes while it lives and puts the former back.
class ScopedMeldungsAnzeige final {
  public:
    explicit ScopedMeldungsAnzeige(MeldungsAnzeige anzeige);
    ~ScopedMeldungsAnzeige();
    ScopedMeldungsAnzeige(const ScopedMeldungsAnzeige &) = delete;
    ScopedMeldungsAnzeige &operator=(const ScopedMeldungsAnzeige &) = delete;

  private:
    MeldungsAnzeige previous_;
};

// Replaces the question boxes while it lives and puts the former back.
class ScopedFrageAnzeige final {
  public:
    explicit ScopedFrageAnzeige(FrageAnzeige anzeige);
    ~ScopedFrageAnzeige();
    ScopedFrageAnzeige(const ScopedFrageAnzeige &) = delete;
    ScopedFrageAnzeige &operator=(const ScopedFrageAnzeige &) = delete;

  private:
    FrageAnzeige previous_;
};

} // namespace tpx
