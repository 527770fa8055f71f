#pragma once

#include "records/datafolder.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tpx {

class SingleInstance;

// The checks the start window runs, in their order, and their messages.

// The stored "Datenablage" value as the run uses it: a trailing NUL (a value
// stored by another tool with its terminating zero) is dropped and a missing
// "/" added; a real last character is never cut off. Nothing stored gives "/".
QString datenablageNormalisieren(const QString &gespeichert);

// A valid data folder is an absolute path of at least 4 characters, a folder
// that exists and can be listed, and holds the three markers (names found
// without regard to case). The folder is opened and listed once, and each
// folder on the markers' way opened once.
bool datenablageGueltig(const QString &datenablage);

// How the start-up ended.
enum class Startausgang {
    Weiter,                 // all checks passed: on to the title page
    ZweiteKopie,            // another copy runs: message, then end
    OrdnerUngueltig,        // message, then the data folder dialog
    GruppenGesperrt,        // a data folder whose groups may not be read: message, then end
    NichtErreichbar,        // the folder does not answer just now: try again or end
    SchreibprobeFehler,     // message, then end
    EinstellungenAbgelehnt, // the settings file can't be read: message, then end
};

struct Startergebnis {
    Startausgang ausgang = Startausgang::Weiter;
    QString titel; // of the message box, "" when none
    QString text;
};

// Runs the checks: the single copy, `Programmordner`, `Datenablage` from the
// settings file, the folder test and the write test ("lzf75.tst"). Sets the
// two folder variables of the run as far as it gets.
Startergebnis startPruefungen(SingleInstance &einzigeKopie);

// The first part of the checks, which needs no data folder: the single
// copy, `Programmordner` and `Datenablage` set from the settings file.
// Weiter when the data folder's checks are next.
Startergebnis startVorbereiten(SingleInstance &einzigeKopie);

// The data folder's checks, the folder test and the write test: they touch
// nothing of the run but the folder named, so they may run on a thread of
// their own. They open and list the folder once for all of them, so that a
// start on a share makes few round trips. `schritt`, when given, follows
// each call that answered: a server that answers slowly is told from one
// that does not answer at all.
Startergebnis ordnerPruefungen(const QString &datenablage,
                               const std::function<void()> &schritt = {});

// How long the start window waits for the data folder's checks without an
// answer from the server: past it, a server that does not answer is told as
// a data folder that can't be reached, with the choice to try again or to
// end. While the checks go on answering (Ordnerpruefung::schritte), the
// window waits on, however slow the server is.
inline constexpr std::chrono::milliseconds Startfrist{10000};

// The data folder's checks on a thread of their own, so that a server that
// does not answer never holds the window up. When they end, `fertig` runs
// on `empfaenger`'s thread (a queued call), so the window goes on the moment
// the answer is there. An answer that comes after this object has gone is
// dropped, and `fertig` is not called for it; the thread ends on its own
// when the call it waits in returns.
class Ordnerpruefung final {
  public:
    // The checks of `datenablage`; they call `schritt` after each call the
    // server answered.
    using Pruefung = std::function<Startergebnis(const QString &datenablage,
                                                 const std::function<void()> &schritt)>;

    Ordnerpruefung(const Pruefung &pruefung, const QString &datenablage,
                   QObject *empfaenger = nullptr, std::function<void()> fertig = {});
    ~Ordnerpruefung();
    Ordnerpruefung(const Ordnerpruefung &) = delete;
    Ordnerpruefung &operator=(const Ordnerpruefung &) = delete;

    // The answer, once the checks have ended.
    std::optional<Startergebnis> antwort() const;
    // The calls the checks made that the server answered, so far.
    int schritte() const;

  private:
    struct Stand {
        mutable std::mutex mutex;
        std::optional<Startergebnis> antwort;
        // Cleared when the object goes, under the mutex: the thread posts
        // to a receiver that is still there or to none.
        QObject *empfaenger = nullptr;
        std::function<void()> fertig;
        std::atomic<int> schritte{0};
    };
    std::shared_ptr<Stand> stand_;
};

// The explanation of what a data folder is; it closes the invalid-folder
// messages of the start-up and of the data folder dialog.
QString ordnerErklaerung();

QString zweiteKopieText();
QString ordnerUngueltigTitel();
QString ordnerUngueltigText(const QString &datenablage);
// Why the groups of the data folder `datenablage` can't be read: its
// "Gruppen" is there, as are the other marks of a data folder, but this
// user may not read or enter it. Nothing otherwise.
std::optional<QString> gruppenGesperrtText(const QString &datenablage);
QString schreibprobeTitel();
QString schreibprobeText(const QString &datenablage);
QString einstellungenAbgelehntTitel();
// The settings file `datei` is refused for `grund` (settingsFileRefusal):
// no data folder can be read from it nor stored in it.
QString einstellungenAbgelehntText(const QString &datei, const QString &grund);
QString nichtErreichbarTitel();
QString nichtErreichbarText(const QString &datenablage);
QString nichtErreichbarWiederholen();
QString nichtErreichbarBeenden();

// A data folder that answers with an I/O error, a timeout, a server that is
// away or a stale handle is not "no data folder": the teacher should not be
// sent to choose another one. A folder that is not there at all is not
// unreachable: the folder test reports it.
bool datenablageErreichbar(const QString &datenablage);

// The folder the installation puts the data folder in.
inline const QString standardDatenablage = QStringLiteral("/var/lib/tippomatix/");

} // namespace tpx
