#pragma once

#include "platform/clock.h"
#include "records/backgroundwriter.h"
#include "records/datafolder.h"
#include "settings/owntexts.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tpx {

// What one piece of the own-texts page's file work brought, in the order
// the teacher asked for it.
struct TexteErgebnis final {
    enum class Art {
        Geoeffnet,   // the list read, and the group's text selected and read
        Ausgewaehlt, // a text selected and read, and made the group's
        Gespeichert, // the editor's text saved into its text
        Angelegt,    // a new text made, and the list read anew
        Geloescht,   // the selected text deleted, and the list read anew
    };

    Art art = Art::Geoeffnet;
    // The work's place in the order it was asked for, from 1.
    std::uint64_t nummer = 0;
    // The text it was for: the one selected, saved, deleted, or the new
    // entry made; for an opening, the group's text ("" when the record names
    // none of the list).
    QString eintrag;
    TextFehler fehler = TextFehler::None;
    QString meldung; // why, when it failed
    // The text for the editor, each line break a LF (a selection or an
    // opening that selected a text).
    QString text;
    // The characters outside code page 1252 that the text's file holds (see
    // EigeneTexte::ersetzteZeichen).
    QString ersetzteZeichen;
    // The list and its note on left-out texts as the work left them, and
    // the entry then selected ("" for none).
    QStringList liste;
    QString nichtAngezeigt;
    QString auswahl;
    // Why the texts' folder could not be opened when it was last opened,
    // 0 when it was (see EigeneTexte::ordnerFehler).
    int ordnerFehler = 0;

    bool ok() const { return fehler == TextFehler::None; }
};

// The own-texts page's file work, away from the window's thread: the
// opening's reads, a selection, a save, a new text and a deletion each run
// on the run's writer (BackgroundWriter::shared()), one after the other in
// the order they were asked for, on one EigeneTexte that only the writer
// touches. On a share every file operation waits for the server, and one
// that stopped answering holds its caller for 20 seconds or more: typing
// and painting never wait for that. Whatever was asked for is done, also
// after the page has gone; each outcome waits here until the window takes
// it (abholen), so that one that fails is still told.
//
// A save keeps its own copy of the document. While a save is still waiting
// for its turn, a newer save of the same text takes its place rather than
// queueing behind it, so that a teacher typing on through an outage leaves
// one save waiting, not one per pause.
class EigeneTexteSeite final {
  public:
    // `wecken` is called on the writer's thread whenever an outcome is
    // ready; it may only hand the news to the window's thread.
    EigeneTexteSeite(const Clock &uhr, std::function<void()> wecken);
    // Work asked for goes on; its outcomes go nowhere.
    ~EigeneTexteSeite();
    EigeneTexteSeite(const EigeneTexteSeite &) = delete;
    EigeneTexteSeite &operator=(const EigeneTexteSeite &) = delete;

    // Each asks for the work and returns at once; its number (as in
    // TexteErgebnis::nummer) comes back.
    // The page opened on the data folder `ordner` for the group `gruppe`:
    // "Data/Texte/" read, and the entry that record 106 names selected and
    // read (EigeneTexte::gespeicherterEintrag and auswaehlen).
    std::uint64_t oeffnen(DataFolder ordner, QString gruppe);
    std::uint64_t auswaehlen(const QString &eintrag);
    // The editor's text, loaded from the text `eintrag`, saved into it.
    // ZuGross at once, with nothing asked for, when the document would be
    // larger than a text file may be.
    TextResult<std::uint64_t> speichern(const QString &eintrag, const QString &editortext);
    std::uint64_t neuerText(const QString &name);
    // Deletes the text `eintrag`, shown in the editor, as EigeneTexte::loeschen
    // does; "" when none is shown. Only a text still selected on the
    // writer's side is deleted: a failure before may have taken the
    // selection away, and the opening selects a text the teacher has not
    // seen yet.
    std::uint64_t loeschen(const QString &eintrag);

    // The next outcome ready, in order; nothing when none is.
    std::optional<TexteErgebnis> abholen();
    // Puts an outcome taken back in front, for a window that can't act on
    // it just now.
    void zuruecklegen(TexteErgebnis ergebnis);
    // Whether an outcome is ready.
    bool ergebnisBereit() const;
    // Whether every piece of work asked for has finished, waiting at most
    // `bound` for it.
    bool warten(std::chrono::milliseconds bound) const;
    // Whether work asked for has not finished.
    bool wartet();
    // What the oldest piece of work still waiting is, once it has waited
    // for kAusfallMs by the clock: the data folder does not answer.
    std::optional<TexteErgebnis::Art> haengt();

    // How long the page's work may wait before the teacher is told that the
    // data folder does not answer.
    static constexpr qint64 kAusfallMs = 2000;

  private:
    struct Postfach;
    struct Speicherauftrag;
    struct Laufend {
        BackgroundWriter::Ticket ticket;
        TexteErgebnis::Art art;
        qint64 seit;
    };

    // Hands `arbeit` to the writer: it fills in the outcome, which is then
    // posted.
    std::uint64_t einreihen(TexteErgebnis::Art art, const QString &eintrag,
                            std::function<void(EigeneTexte &, TexteErgebnis &)> arbeit);
    void fertigeVergessen();

    const Clock &uhr_;
    std::shared_ptr<Postfach> postfach_;
    // The writer's side of the page, made anew at every opening; before the
    // first, none.
    std::shared_ptr<EigeneTexte> texte_;
    std::uint64_t letzteNummer_ = 0;
    std::optional<BackgroundWriter::Ticket> letzterAuftrag_;
    std::deque<Laufend> laufend_;
    // The last save asked for while it may still take a newer document.
    std::shared_ptr<Speicherauftrag> offeneSpeicherung_;
    QString offenerEintrag_;
    std::uint64_t offeneNummer_ = 0;
};

} // namespace tpx
