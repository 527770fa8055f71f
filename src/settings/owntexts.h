#pragma once

#include "platform/result.h"
#include "records/datafolder.h"
#include "records/gruppeneinstellungen.h"
#include "records/safefiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace tpx {

// Why the own-texts window did not do what was asked; the window picks the
// message box by it.
enum class TextFehler {
    None,
    LetzterText,   // the list's only text can't be deleted
    Ordnermarke,   // "Text_001.txt" starts the program and can't be deleted
    NameAbgelehnt, // a new name the name rule refuses
    NameVorhanden, // a new name that an existing text has, in any case
    Verschwunden,  // the text is gone (deleted on another computer)
    Dateifehler,   // a file that can't be read or written
    ZuGross,       // the text would make a file larger than a text file may be;
                   // nothing was written and the text stays selected
};

template <class T> using TextResult = Result<T, TextFehler>;

// The text files of "Data/Texte/" as the own-texts window writes them. No
// symbolic link is followed and only regular files are opened; every save
// replaces the file whole, so a failure leaves the old text and never half
// a document.
namespace textdatei {

// Each call takes the text's path and the data folder it lies in (the run's
// data folder when none is given), below which no link is followed.

// The plain text of the document (each paragraph end CR LF).
TextResult<QString> lesen(const QString &pfad, const QString &root = QString());

// How a save reached the disk.
enum class Weg { Ersetzt, AnOrt };

// Writes `dokument` over the existing file `pfad`, whole or not at all: a
// new hidden file renamed over it, which keeps the file's rights. Where the
// folder does not let the program rename over the file (a text of another
// user in a folder with the sticky bit, as the prepared data folder has, or
// a share that refuses), the file is rewritten in place. A file that is gone
// is not made again.
TextResult<Weg> speichern(const QString &pfad, const QByteArray &dokument,
                          const QString &root = QString());
// The same, rewriting in place without trying to replace the file first.
TextResult<Weg> anOrtSpeichern(const QString &pfad, const QByteArray &dokument,
                               const QString &root = QString());

// Creates `pfad` holding `dokument`; an existing entry of that name is
// never opened, let alone emptied. The new file gets its folder's rights.
TextResult<void> anlegen(const QString &pfad, const QByteArray &dokument,
                         const QString &root = QString());

// Removes the text file `pfad` (a link in its place itself, never what it
// points to); 0 or an errno value.
int entfernen(const QString &pfad, const QString &root = QString());

} // namespace textdatei

// The rules of einstTexte, the own texts of the chosen group: the list of
// "*.txt" texts, the selected entry, which is at once the group's text
// (record 106 of its settings), and the text shown in the editor, saved into
// the selected entry's file after every change.
//
// A text file is written only with a change of the teacher: the editor shows
// what the text exercise types, which is not all a file may hold (a
// character outside the code page, a word processor's formatting), so a
// text merely looked at keeps every byte.
//
// Every failure but a text too large leaves nothing selected and the list
// read anew, so that the editor never writes into a file it did not load.
//
// On a share every file operation waits for the server: the text folder is
// opened once when the list is read and kept open for the texts' reads and
// saves, and the group's folder once for its settings file, until the list
// is read again. A folder that is gone meanwhile (or gone stale on a share)
// is opened anew by its path.
class EigeneTexte final {
  public:
    EigeneTexte(DataFolder ordner, QString gruppe);

    // "Data/Texte/" opened and read anew; nothing selected.
    void listeLesen();
    const QStringList &liste() const { return liste_; }
    // Why texts of the folder are not in the list (links), "" when all are.
    const QString &nichtAngezeigt() const { return nichtAngezeigt_; }
    // Why "Data/Texte/" could not be opened when it was last opened (an
    // errno value), 0 when it was.
    int ordnerFehler() const { return texteOrdnerFehler_; }
    // The selected entry, "" when none.
    const QString &auswahl() const { return auswahl_; }

    // The row of the entry that record 106 names exactly (case counting),
    // or -1: then nothing is selected and the record stays as it is.
    int gespeicherterEintrag();

    // The selection handling: the entry's text is loaded and made the
    // group's text; its file is not written, nor is the record when it was
    // just read as naming this entry (the page's own choice on opening).
    // Gives the text for the editor, each line break a LF.
    TextResult<QString> auswaehlen(const QString &eintrag);
    // The characters outside code page 1252 that the selected text's file
    // holds and the editor shows as their stand-ins, each once; "" when none.
    const QString &ersetzteZeichen() const { return ersetzteZeichen_; }

    // The editor's text changed: it replaces the selected entry's file, as
    // one Courier New 10 pt document. Nothing is written while no entry is
    // selected, nor when the document would be larger than a text file may
    // be (ZuGross: the file keeps its text and the entry stays selected).
    TextResult<void> speichern(const QString &editortext);
    // The document `dokument` (see textdokument) replaces the file of the
    // entry `eintrag` of the list, whether it is selected or not: a save the
    // teacher made of a text shown in the editor still goes to that text
    // after a failure took the selection away. A failure reads the list
    // anew and selects nothing, as above.
    TextResult<void> speichernIn(const QString &eintrag, const QByteArray &dokument);

    // A new empty text "<name>.txt"; the list is read anew, and the new
    // entry comes back for the window to select (which makes it the group's
    // text). A name the name rule refuses, or one that a text has already in
    // any case, changes nothing.
    TextResult<QString> neuerText(const QString &name);

    // Deletes the selected text and its companion "…tx1" without a question;
    // the list is read anew and nothing is selected (the window then selects
    // the first entry). The list's only text and the marker text stay.
    TextResult<void> loeschen();

  private:
    // After a failure: the list read anew, nothing selected.
    void zuruecksetzen();
    // Opens "Data/Texte/" into texteOrdner_, by the names as the
    // installation writes them and only when they are missing in another
    // case.
    void texteOrdnerOeffnen();
    // `tun` on the open text folder, and once more on the folder opened
    // anew when the kept one does not hold the file (a folder renamed or
    // made anew on another computer, or gone stale on a share): what `tun`
    // gives, or `fehlschlag` of why the folder can't be opened.
    template <class Tun, class Fehlschlag>
    auto imTexteOrdner(Tun tun, Fehlschlag fehlschlag)
        -> decltype(tun(std::declval<FileHandle &>()));
    // The group's settings file, reached through its folder, which is
    // opened once; nothing when there is no group (`warum` then says why).
    Gruppeneinstellungen *einstellungen(QString &warum);

    DataFolder ordner_;
    QString gruppe_;
    QStringList liste_;
    QString nichtAngezeigt_;
    QString auswahl_;
    // The file the editor saves to, for messages; it changes only together
    // with auswahl_, and the file is always auswahl_ in texteOrdner_.
    QString auswahlPfad_;
    QString ersetzteZeichen_;
    FileHandle texteOrdner_;
    QString texteOrdnerPfad_;   // ends in "/"
    int texteOrdnerFehler_ = 0; // why texteOrdner_ could not be opened
    std::optional<Gruppeneinstellungen> einstellungen_;
    // Record 106 as gespeicherterEintrag read it, until the next selection.
    std::optional<QString> gelesenerGruppenText_;
};

// The editor's text as the document its file gets (one Courier New 10 pt
// document), or ZuGross with what the teacher is told when the document
// would be larger than a text file may be.
TextResult<QByteArray> textdokument(const QString &eintrag, const QString &editortext);

// "Textlänge: N Zeichen" for the editor's text, a line break counting two
// characters (CR and LF), as the text exercise types them.
QString textlaengeAnzeige(const QString &editortext);

// What the editor takes of typed or pasted text: every line end (also a
// paragraph or line separator) a LF, tabs kept, and no character that code
// page 1252 lacks or that can't be typed: the text exercise could never be
// finished with such a character in it.
QString editorEingabe(const QString &text);
// The characters outside code page 1252 that editorEingabe leaves out of
// `text`, each once, in their order; "" when it keeps them all.
QString fehlendeZeichen(const QString &text);
// What the teacher is told when a paste lost such characters.
QString zeichenWeggelassenMeldung(const QString &fehlend);
// What the teacher is told when the text `eintrag` is selected whose file
// holds such characters (`zeichen`), which the editor shows as the
// stand-ins the file gives for them and the first change saves so.
QString zeichenErsetztMeldung(const QString &eintrag, const QString &zeichen);

// Whether the editor's text, saved as a document, stays within the size a
// text file may have; the editor takes nothing that would pass it.
bool passtInTextdatei(const QString &editortext, qint64 grenze);
// What the teacher is told when the editor refuses to let a text grow.
QString textZuLangMeldung(qint64 textdateiGrenze);

} // namespace tpx
