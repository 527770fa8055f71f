/*
 * Runs the own-texts page's file work on the shared background writer and hands each outcome back
 * through a mailbox guarded by a mutex. Every request goes through einreihen, which numbers it and
 * captures the mailbox and the current EigeneTexte by shared pointer. It also records the writer's
 * ticket and the clock time in laufend_. The queued work fills in a TexteErgebnis and posts it
 * with ablegen. The window drains the mailbox with abholen, may push an outcome back with
 * zuruecklegen, and polls wartet and haengt, which first drop finished tickets. A save that has
 * not begun can be handed a newer document in place of a new save.
 */
#include "settings/owntextspage.h"

#include <mutex>
#include <utility>

namespace tpx {

// Where the writer leaves the outcomes for the window; it outlives the page
// for the work still on its way.
struct EigeneTexteSeite::Postfach {
    std::mutex mutex;
    std::deque<TexteErgebnis> ergebnisse;
    std::function<void()> wecken; // empty once the page has gone

    // Runs on the writer's thread and is the only place outcomes are added.
    void ablegen(TexteErgebnis ergebnis)
    {
        const std::lock_guard lock(mutex);
        ergebnisse.push_back(std::move(ergebnis));
        // Under the lock, so that a page going away never misses its
        // clearing and the window is never woken after it.
        if (wecken)
            wecken();
    }
};

// A save's document, which a newer save of the same text replaces until the
// writer starts on it.
struct EigeneTexteSeite::Speicherauftrag {
    std::mutex mutex;
    QByteArray dokument;
    // Set by the writer, under the mutex, before it takes the document; once it is true, speichern
    // queues a fresh save rather than replacing this document.
    bool begonnen = false;
};

namespace {

// The writer's side as the outcome shows it.
void zustandNehmen(const EigeneTexte &texte, TexteErgebnis &ergebnis)
{
    ergebnis.liste = texte.liste();
    ergebnis.nichtAngezeigt = texte.nichtAngezeigt();
    ergebnis.auswahl = texte.auswahl();
    ergebnis.ordnerFehler = texte.ordnerFehler();
}

// Leaves the outcome untouched on success, so fehler stays None unless this result failed.
template <class T> void fehlerNehmen(const TextResult<T> &result, TexteErgebnis &ergebnis)
{
    if (!result) {
        ergebnis.fehler = result.error();
        ergebnis.meldung = result.message();
    }
}

} // namespace

// The mailbox is shared so that queued work can still post into it after the page is destroyed.
EigeneTexteSeite::EigeneTexteSeite(const Clock &uhr, std::function<void()> wecken)
    : uhr_(uhr), postfach_(std::make_shared<Postfach>())
{
    postfach_->wecken = std::move(wecken);
}

EigeneTexteSeite::~EigeneTexteSeite()
{
    // ablegen calls wecken while holding this same lock, so once this line has run, no wake-up is
    // in progress and none can follow; outcomes still arrive in a mailbox kept alive by the queued
    // work.
    const std::lock_guard lock(postfach_->mutex);
    postfach_->wecken = nullptr;
}

std::uint64_t
EigeneTexteSeite::einreihen(TexteErgebnis::Art art, const QString &eintrag,
                            std::function<void(EigeneTexte &, TexteErgebnis &)> arbeit)
{
    TexteErgebnis ergebnis;
    ergebnis.art = art;
    // Pre-increment makes the first request number 1, matching the zero default of
    // TexteErgebnis::nummer.
    ergebnis.nummer = ++letzteNummer_;
    ergebnis.eintrag = eintrag;
    // Both pointers are copied into the work, so it runs on the EigeneTexte current at queueing
    // even if oeffnen has replaced texte_ since. The lambda is mutable because it fills its
    // captured outcome.
    letzterAuftrag_ = BackgroundWriter::shared().submit([postfach = postfach_, texte = texte_,
                                                         ergebnis = std::move(ergebnis),
                                                         arbeit = std::move(arbeit)]() mutable {
        if (texte) {
            arbeit(*texte, ergebnis);
            zustandNehmen(*texte, ergebnis);
        } else {
            // Work asked for before any opening has no texts: its outcome is Dateifehler with an
            // empty list.
            ergebnis.fehler = TextFehler::Dateifehler;
        }
        postfach->ablegen(std::move(ergebnis));
    });
    // Appended in submission order, so the front of laufend_ is always the oldest request.
    laufend_.push_back({*letzterAuftrag_, art, uhr_.msecs()});
    return letzteNummer_;
}

std::uint64_t EigeneTexteSeite::oeffnen(DataFolder ordner, QString gruppe)
{
    // The work of an opening before stays with the texts it opened.
    texte_ = std::make_shared<EigeneTexte>(std::move(ordner), std::move(gruppe));
    // A save queued for the old texts must not take documents meant for the new ones; it keeps its
    // own Speicherauftrag.
    offeneSpeicherung_.reset();
    return einreihen(TexteErgebnis::Art::Geoeffnet, QString(),
                     [](EigeneTexte &texte, TexteErgebnis &ergebnis) {
                         texte.listeLesen();
                         const int zeile = texte.gespeicherterEintrag();
                         // A negative row means the record names no entry of the list: eintrag
                         // stays empty and no text is read.
                         if (zeile < 0)
                             return;
                         ergebnis.eintrag = texte.liste().at(zeile);
                         const TextResult<QString> text = texte.auswaehlen(ergebnis.eintrag);
                         fehlerNehmen(text, ergebnis);
                         if (text) {
                             ergebnis.text = text.value();
                             ergebnis.ersetzteZeichen = texte.ersetzteZeichen();
                         }
                     });
}

std::uint64_t EigeneTexteSeite::auswaehlen(const QString &eintrag)
{
    return einreihen(TexteErgebnis::Art::Ausgewaehlt, eintrag,
                     [](EigeneTexte &texte, TexteErgebnis &ergebnis) {
                         const TextResult<QString> text = texte.auswaehlen(ergebnis.eintrag);
                         fehlerNehmen(text, ergebnis);
                         if (text) {
                             ergebnis.text = text.value();
                             ergebnis.ersetzteZeichen = texte.ersetzteZeichen();
                         }
                     });
}

TextResult<std::uint64_t> EigeneTexteSeite::speichern(const QString &eintrag,
                                                      const QString &editortext)
{
    TextResult<QByteArray> dokument = textdokument(eintrag, editortext);
    if (!dokument)
        return TextResult<std::uint64_t>::failure(dokument.message(), dokument.error());
    // The last work asked for is a save of this text that has not begun:
    // it takes the newer document, and keeps its place in the order.
    if (offeneSpeicherung_ && offeneNummer_ == letzteNummer_ && offenerEintrag_ == eintrag) {
        const std::lock_guard lock(offeneSpeicherung_->mutex);
        // Checked under the lock the writer takes to set it; if the writer has already started,
        // the code falls through to a new save.
        if (!offeneSpeicherung_->begonnen) {
            offeneSpeicherung_->dokument = std::move(dokument.value());
            // The replaced save reports under its first number, and only one outcome comes back
            // for both calls.
            return offeneNummer_;
        }
    }
    auto auftrag = std::make_shared<Speicherauftrag>();
    auftrag->dokument = std::move(dokument.value());
    offeneSpeicherung_ = auftrag;
    offenerEintrag_ = eintrag;
    offeneNummer_ =
        einreihen(TexteErgebnis::Art::Gespeichert, eintrag,
                  [auftrag](EigeneTexte &texte, TexteErgebnis &ergebnis) {
                      QByteArray zuSchreiben;
                      {
                          const std::lock_guard lock(auftrag->mutex);
                          auftrag->begonnen = true;
                          // Moving the bytes out under the lock means a later speichern cannot
                          // change what is being written.
                          zuSchreiben = std::move(auftrag->dokument);
                      }
                      fehlerNehmen(texte.speichernIn(ergebnis.eintrag, zuSchreiben), ergebnis);
                  });
    return offeneNummer_;
}

std::uint64_t EigeneTexteSeite::neuerText(const QString &name)
{
    return einreihen(TexteErgebnis::Art::Angelegt, QString(),
                     [name](EigeneTexte &texte, TexteErgebnis &ergebnis) {
                         const TextResult<QString> neu = texte.neuerText(name);
                         fehlerNehmen(neu, ergebnis);
                         if (neu)
                             ergebnis.eintrag = neu.value();
                     });
}

std::uint64_t EigeneTexteSeite::loeschen(const QString &eintrag)
{
    return einreihen(TexteErgebnis::Art::Geloescht, eintrag,
                     [](EigeneTexte &texte, TexteErgebnis &ergebnis) {
                         // Another selection is no selection: nothing is
                         // deleted, and the list is read anew.
                         if (texte.auswahl() != ergebnis.eintrag)
                             texte.listeLesen();
                         fehlerNehmen(texte.loeschen(), ergebnis);
                     });
}

std::optional<TexteErgebnis> EigeneTexteSeite::abholen()
{
    const std::lock_guard lock(postfach_->mutex);
    if (postfach_->ergebnisse.empty())
        return std::nullopt;
    // The front is the oldest outcome, so outcomes are taken in the order the work was done.
    TexteErgebnis ergebnis = std::move(postfach_->ergebnisse.front());
    postfach_->ergebnisse.pop_front();
    return ergebnis;
}

void EigeneTexteSeite::zuruecklegen(TexteErgebnis ergebnis)
{
    const std::lock_guard lock(postfach_->mutex);
    // Pushed to the front so that it is taken again before outcomes posted since it was first
    // taken.
    postfach_->ergebnisse.push_front(std::move(ergebnis));
}

bool EigeneTexteSeite::ergebnisBereit() const
{
    const std::lock_guard lock(postfach_->mutex);
    return !postfach_->ergebnisse.empty();
}

bool EigeneTexteSeite::warten(std::chrono::milliseconds bound) const
{
    // One writer runs the work in order: the last done, all are.
    return !letzterAuftrag_ || BackgroundWriter::shared().waitFor(*letzterAuftrag_, bound);
}

void EigeneTexteSeite::fertigeVergessen()
{
    // Pops only from the front, so a finished ticket behind an unfinished one stays until every
    // ticket before it has finished.
    while (!laufend_.empty() && BackgroundWriter::shared().finished(laufend_.front().ticket))
        laufend_.pop_front();
}

bool EigeneTexteSeite::wartet()
{
    fertigeVergessen();
    return !laufend_.empty();
}

std::optional<TexteErgebnis::Art> EigeneTexteSeite::haengt()
{
    fertigeVergessen();
    // Only the oldest request's time counts. With kAusfallMs at 2000 and a request queued at 10000
    // ms, nothing is reported at 11999 ms; at 12000 ms its Art is returned.
    if (laufend_.empty() || uhr_.msecs() - laufend_.front().seit < kAusfallMs)
        return std::nullopt;
    return laufend_.front().art;
}

} // namespace tpx
