#include "settings/owntexts.h"

#include "platform/codepage1252.h"
#include "platform/rtf.h"
#include "records/datafolder.h"
#include "records/grouplists.h"
#include "records/gruppeneinstellungen.h"
#include "records/safefiles.h"
#include "records/satzspeicher.h"

#include <QDir>
#include <cerrno>
#include <utility>

namespace tpx {

namespace {

const QString textEndung = QStringLiteral(".txt");

template <class T> TextResult<T> fehler(TextFehler art, const QString &meldung)
{
    return TextResult<T>::failure(meldung, art);
}

QString nichtMehrDa(const QString &pfad)
{
    return QStringLiteral("Der Text „%1“ ist nicht mehr vorhanden. Vielleicht wurde er an einem "
                          "anderen Computer gelöscht.")
        .arg(NameAusPfad(pfad));
}

QString nichtLesbar(const QString &pfad)
{
    return QStringLiteral("Der Text „%1“ kann nicht geöffnet werden.").arg(NameAusPfad(pfad));
}

// Why a save failed, as the teacher can act on it: a right that is missing
// (and where), a full disk, a share that is away, or a link in the text's
// place.
QString nichtGespeichert(const QString &pfad, int fehler)
{
    const QString name = NameAusPfad(pfad);
    const QString behaelt = QStringLiteral("Die Datei behält den Text, der zuletzt gespeichert "
                                           "wurde.");
    // What stands under the text's name now is not known for sure: the
    // teacher is to look before the children type it.
    if (fehler == kSwappedBeforeRename)
        return QStringLiteral("Der Text „%1“ wurde nicht gespeichert: Während des Speicherns hat "
                              "ein anderer Benutzer eine eigene Datei an die Stelle der Datei "
                              "gesetzt, in die der Text geschrieben wurde. Im Ordner %2 darf "
                              "jedes Mitglied der Gruppe die Dateien der anderen ersetzen; bitten "
                              "Sie die Person, die diesen Computer verwaltet, das zu ändern. "
                              "Prüfen Sie den Text, bevor er getippt wird.")
            .arg(name, QDir::toNativeSeparators(pfad.left(pfad.lastIndexOf(u'/'))));
    switch (fehler) {
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Der Text „%1“ kann nicht gespeichert werden: Sie haben kein "
                              "Schreibrecht für die Datei %2. Bitten Sie die Person, die diesen "
                              "Computer verwaltet, Ihnen das Schreibrecht zu geben. %3")
            .arg(name, QDir::toNativeSeparators(pfad), behaelt);
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Der Text „%1“ kann nicht gespeichert werden: Auf dem Datenträger "
                              "ist kein Platz mehr. %2")
            .arg(name, behaelt);
    default:
        break;
    }
    if (failureOf(fehler) == FileFailure::Refused)
        return QStringLiteral("Der Text „%1“ kann nicht gespeichert werden: An der Stelle der "
                              "Datei %2 steht eine Verknüpfung oder etwas anderes als eine "
                              "Datei. %3")
            .arg(name, QDir::toNativeSeparators(pfad), behaelt);
    return QStringLiteral("Die Datenablage ist gerade nicht erreichbar. Der Text „%1“ wurde nicht "
                          "gespeichert; was vorher gespeichert war, ist nicht verloren.")
        .arg(name);
}

QString zuGrossZumSpeichern(const QString &name, qint64 groesse)
{
    return QStringLiteral("Der Text „%1“ wurde nicht gespeichert: Als Textdatei wäre er %2 KB "
                          "groß, erlaubt sind höchstens %3 KB. Bitte kürzen Sie ihn. Die Datei "
                          "behält den Text, der zuletzt gespeichert wurde.")
        .arg(name)
        .arg((groesse + 1023) / 1024)
        .arg(kTextFileLimit / 1024);
}

// A text that is gone is told apart from one that can't be used.
template <class T>
TextResult<T> fehlerVon(FileFailure grund, const QString &pfad, const QString &meldung)
{
    if (grund == FileFailure::Missing)
        return fehler<T>(TextFehler::Verschwunden, nichtMehrDa(pfad));
    return fehler<T>(TextFehler::Dateifehler, meldung);
}

// The plain text of the text file `pfad` as it was read; `ersetzt`, when
// given, the characters outside the code page that it shows as stand-ins.
TextResult<QString> textAus(const FileContent &inhalt, const QString &pfad,
                            QString *ersetzt = nullptr)
{
    if (!inhalt.ok())
        return fehlerVon<QString>(inhalt.failure(), pfad,
                                  inhalt.error == kTooLarge ? dateiZuGrossText(pfad, kTextFileLimit)
                                                            : nichtLesbar(pfad));
    return rtf::readPlainText(inhalt.bytes, ersetzt);
}

// Each character of `text` once, in its order; a character beyond 16 bits
// whole, never one of its two halves.
QList<char32_t> zeichenEinmal(const QString &text)
{
    QList<char32_t> zeichen;
    for (const char32_t c : text.toUcs4())
        if (!zeichen.contains(c))
            zeichen.append(c);
    return zeichen;
}

// The characters of `text` as a message names them: each once, as itself,
// or by its number where it shows nothing (a zero-width space).
QString zeichenNennen(const QString &text)
{
    QStringList namen;
    for (const char32_t c : zeichenEinmal(text))
        namen << (QChar::isPrint(c)
                      ? QString::fromUcs4(&c, 1)
                      : QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
    return namen.join(QLatin1Char(' '));
}

// Line ends of the editor, any control character but the tab left out.
bool istZeilenende(QChar c)
{
    return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

namespace textdatei {

TextResult<QString> lesen(const QString &pfad, const QString &root)
{
    return textAus(readDataFile(pfad, root, kTextFileLimit), pfad);
}

namespace {

// The text's file in its folder, opened without following a link, given
// `dokument` in the way `schreiben` takes.
template <class Schreiben>
TextResult<Weg> ersetzen(const QString &pfad, const QByteArray &dokument, const QString &root,
                         Schreiben schreiben)
{
    const auto anchored = anchoredPath(pfad, root);
    if (!anchored)
        return fehler<Weg>(TextFehler::Dateifehler, nichtGespeichert(pfad, kNotRegularFile));
    const Opened ordner = openFolder(anchored->parent());
    const Replaced ergebnis = ordner.ok() ? schreiben(ordner.file, anchored->name(), dokument)
                                          : Replaced{ordner.error, ReplacedBy::Rename};
    if (!ergebnis.ok())
        return fehlerVon<Weg>(ergebnis.failure(), pfad, nichtGespeichert(pfad, ergebnis.error));
    return ergebnis.way == ReplacedBy::InPlace ? Weg::AnOrt : Weg::Ersetzt;
}

} // namespace

TextResult<Weg> speichern(const QString &pfad, const QByteArray &dokument, const QString &root)
{
    return ersetzen(pfad, dokument, root, replaceFileContent);
}

TextResult<Weg> anOrtSpeichern(const QString &pfad, const QByteArray &dokument, const QString &root)
{
    return ersetzen(pfad, dokument, root, writeFileInPlace);
}

TextResult<void> anlegen(const QString &pfad, const QByteArray &dokument, const QString &root)
{
    const QString name = NameAusPfad(pfad);
    // Why not, as the teacher can act on it: creating a file takes the right
    // to write its folder, and room.
    const auto gescheitert = [&](int fehler) {
        QString meldung = QStringLiteral("Der Text „%1“ kann nicht angelegt werden.").arg(name);
        if (fehltSchreibrecht(fehler))
            meldung += QLatin1Char(' ') + ordnerSchreibrechtText(QDir::toNativeSeparators(
                                              pfad.left(pfad.lastIndexOf(QLatin1Char('/')))));
        else if (fehler == ENOSPC || fehler == EDQUOT)
            meldung += QStringLiteral(" Auf dem Datenträger ist kein Platz mehr.");
        else if (failureOf(fehler) == FileFailure::Unreachable)
            meldung += QStringLiteral(" Die Datenablage ist gerade nicht erreichbar.");
        return TextResult<void>::failure(meldung, TextFehler::Dateifehler);
    };
    const auto anchored = anchoredPath(pfad, root);
    if (!anchored)
        return gescheitert(kNotRegularFile);
    // Never an existing entry of that name, a link included; the new file
    // gets its folder's rights.
    Opened datei = openFile(*anchored, OpenFor::CreateExclusive);
    if (!datei.ok())
        return gescheitert(datei.error);
    int fehler = writeAt(datei.file, 0, dokument);
    if (fehler == 0)
        fehler = datei.file.close();
    if (fehler != 0) {
        (void)removeEntry(*anchored, false);
        return gescheitert(fehler);
    }
    return TextResult<void>::success();
}

int entfernen(const QString &pfad, const QString &root)
{
    const auto anchored = anchoredPath(pfad, root);
    return anchored ? removeEntry(*anchored, false) : kNotRegularFile;
}

} // namespace textdatei

EigeneTexte::EigeneTexte(DataFolder ordner, QString gruppe)
    : ordner_(std::move(ordner)), gruppe_(std::move(gruppe))
{
}

void EigeneTexte::texteOrdnerOeffnen()
{
    const QStringList teile{QStringLiteral("Data"), QStringLiteral("Texte")};
    QString pfad = ordner_.root() + teile.join(u'/');
    std::optional<AnchoredPath> anchored = anchoredPath(pfad, ordner_.root());
    Opened offen = anchored ? openFolder(*anchored) : Opened{FileHandle(), ENOENT};
    if (!offen.ok() &&
        (offen.failure() == FileFailure::Missing || offen.error == kDataFolderGone)) {
        // Another spelling, as a share's file system takes it.
        if (const PathResult gefunden = ordner_.path(teile);
            gefunden && gefunden.path() != pfad &&
            (anchored = anchoredPath(gefunden.path(), gefunden.root()))) {
            pfad = gefunden.path();
            offen = openFolder(*anchored);
        }
    }
    texteOrdner_ = std::move(offen.file);
    texteOrdnerFehler_ = offen.error;
    texteOrdnerPfad_ = pfad + u'/';
}

template <class Tun, class Fehlschlag>
auto EigeneTexte::imTexteOrdner(Tun tun, Fehlschlag fehlschlag)
    -> decltype(tun(std::declval<FileHandle &>()))
{
    const bool frisch = !texteOrdner_.valid();
    if (frisch)
        texteOrdnerOeffnen();
    if (!texteOrdner_.valid())
        return fehlschlag(texteOrdnerFehler_);
    auto ergebnis = tun(texteOrdner_);
    if (frisch || ergebnis.ok() || !heldFolderOutdated(ergebnis.error))
        return ergebnis;
    texteOrdnerOeffnen();
    if (!texteOrdner_.valid())
        return fehlschlag(texteOrdnerFehler_);
    return tun(texteOrdner_);
}

void EigeneTexte::listeLesen()
{
    auswahl_.clear();
    auswahlPfad_.clear();
    gelesenerGruppenText_.reset();
    // The group's folder too is opened anew when it is next needed.
    einstellungen_.reset();
    texteOrdnerOeffnen();
    Ausgelassen ausgelassen;
    liste_ = texteOrdner_.valid()
                 ? kontenLesenIn(texteOrdner_, texteOrdnerPfad_, QStringLiteral("*") + textEndung,
                                 nullptr, &ausgelassen)
                 : QStringList();
    nichtAngezeigt_ = nichtAngezeigtText(texteOrdnerPfad_, ausgelassen);
}

void EigeneTexte::zuruecksetzen()
{
    listeLesen();
}

Gruppeneinstellungen *EigeneTexte::einstellungen(QString &warum)
{
    if (einstellungen_)
        return &*einstellungen_;
    QString gruppe = gruppe_;
    while (gruppe.endsWith(u'/'))
        gruppe.chop(1);
    // The group's folder by its name as the list showed it; only when that
    // is missing is "Gruppen" searched for another case.
    const QString ordnerPfad = ordner_.root() + QStringLiteral("Gruppen/") + gruppe;
    const auto anchored =
        isSinglePart(gruppe) ? anchoredPath(ordnerPfad, ordner_.root()) : std::nullopt;
    Opened ordner = anchored ? openFolder(*anchored) : Opened{FileHandle(), ENOENT};
    if (!ordner.ok()) {
        const PathResult pfad = ordner_.gruppeneinstellungen(gruppe_);
        if (!pfad) {
            warum = pfad.message();
            return nullptr;
        }
        return &einstellungen_.emplace(pfad);
    }
    // A link or a folder under the name is found as well, so that a write
    // is refused rather than a second file made beside it.
    const QString datei = findEntryIn(ordner.file, QStringLiteral("TPX.ein"),
                                      QDir::AllEntries | QDir::Hidden | QDir::System)
                              .value_or(QStringLiteral("TPX.ein"));
    Gruppeneinstellungen &gefunden =
        einstellungen_.emplace(ordnerPfad + u'/' + datei, ordner_.root());
    gefunden.holdFolder(std::move(ordner.file));
    return &gefunden;
}

int EigeneTexte::gespeicherterEintrag()
{
    QString warum;
    Gruppeneinstellungen *datei = einstellungen(warum);
    if (!datei)
        return -1;
    gelesenerGruppenText_ = datei->gruppeText();
    // Exact, as the text exercise's record is compared: a name in another
    // case selects nothing.
    return int(liste_.indexOf(*gelesenerGruppenText_));
}

TextResult<QString> EigeneTexte::auswaehlen(const QString &eintrag)
{
    auswahl_.clear();
    auswahlPfad_.clear();
    ersetzteZeichen_.clear();
    const std::optional<QString> gelesen = std::exchange(gelesenerGruppenText_, std::nullopt);
    const auto gescheitert = [this](TextFehler art, const QString &meldung) {
        zuruecksetzen();
        return fehler<QString>(art, meldung);
    };
    if (!isSinglePart(eintrag)) {
        const PathResult abgelehnt = ordner_.uebungstextDatei(eintrag);
        return gescheitert(TextFehler::Dateifehler,
                           abgelehnt ? nichtLesbar(eintrag) : abgelehnt.message());
    }
    // The exact name: a text that is gone is not taken for another text
    // that differs in case only.
    QString ersetzt;
    const TextResult<QString> text =
        textAus(imTexteOrdner(
                    [&eintrag](const FileHandle &ordner) {
                        return readFileIn(ordner, eintrag, kTextFileLimit);
                    },
                    [](int fehlt) {
                        noteOutcome(fehlt, false);
                        return FileContent{QByteArray(), fehlt};
                    }),
                texteOrdnerPfad_ + eintrag, &ersetzt);
    if (!text)
        return gescheitert(text.error(), text.message());
    // The page's own choice of the text the record names needs no write.
    if (gelesen != eintrag) {
        QString warum;
        Gruppeneinstellungen *datei = einstellungen(warum);
        const WriteResult gruppenText = datei
                                            ? datei->schreibeGruppeText(eintrag)
                                            : WriteResult::failure(WriteError::CannotWrite, warum);
        if (!gruppenText)
            return gescheitert(TextFehler::Dateifehler,
                               QStringLiteral("„%1“ kann nicht der Text der Gruppe werden.\n%2")
                                   .arg(eintrag, gruppenText.message()));
    }
    auswahl_ = eintrag;
    auswahlPfad_ = texteOrdnerPfad_ + eintrag;
    for (const char32_t c : zeichenEinmal(ersetzt))
        ersetzteZeichen_ += QString::fromUcs4(&c, 1);
    return QString(text.value()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

TextResult<void> EigeneTexte::speichern(const QString &editortext)
{
    if (auswahl_.isEmpty())
        return TextResult<void>::success();
    const TextResult<QByteArray> dokument = textdokument(auswahl_, editortext);
    if (!dokument)
        return TextResult<void>::failure(dokument.message(), dokument.error());
    return speichernIn(auswahl_, dokument.value());
}

TextResult<void> EigeneTexte::speichernIn(const QString &eintrag, const QByteArray &dokument)
{
    const QString pfad = texteOrdnerPfad_ + eintrag;
    const auto gescheitert = [this, &pfad](int fehlt) {
        const TextResult<void> nicht =
            fehlerVon<void>(failureOf(fehlt), pfad, nichtGespeichert(pfad, fehlt));
        zuruecksetzen();
        return nicht;
    };
    if (!isSinglePart(eintrag))
        return gescheitert(kNotRegularFile);
    // Through the folder the text was read from, without a walk to it.
    const Replaced ergebnis = imTexteOrdner(
        [&eintrag, &dokument](const FileHandle &ordner) {
            return replaceFileContent(ordner, eintrag, dokument);
        },
        [](int fehlt) {
            return Replaced{fehlt, ReplacedBy::Rename};
        });
    if (!ergebnis.ok())
        return gescheitert(ergebnis.error);
    return TextResult<void>::success();
}

TextResult<QString> EigeneTexte::neuerText(const QString &name)
{
    const NameCheck pruefung = checkName(name);
    if (!pruefung.allowed())
        return fehler<QString>(TextFehler::NameAbgelehnt,
                               pruefung.verdict == NameCheck::Verdict::Empty
                                   ? QStringLiteral("Bitte geben Sie einen Namen ein.")
                                   : pruefung.message);
    const QString dateiname = name + textEndung;
    const PathResult texte = ordner_.path({QStringLiteral("Data"), QStringLiteral("Texte")});
    if (!texte)
        return fehler<QString>(TextFehler::Dateifehler, texte.message());
    // Any entry of that name in any case, as on the share's file system
    // they are one: the new empty document would replace that text.
    if (findEntry(texte.path(), dateiname,
                  QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return fehler<QString>(TextFehler::NameVorhanden,
                               QStringLiteral("Es gibt schon einen Text mit dem Namen „%1“. Bitte "
                                              "wählen Sie einen anderen Namen.")
                                   .arg(name));
    const PathResult pfad = ordner_.uebungstextDatei(dateiname);
    if (!pfad)
        return fehler<QString>(TextFehler::NameAbgelehnt, pfad.message());
    const TextResult<void> angelegt =
        textdatei::anlegen(pfad.path(), rtf::writeDocument(u""), ordner_.root());
    listeLesen();
    if (!angelegt)
        return fehler<QString>(angelegt.error(), angelegt.message());
    return dateiname;
}

TextResult<void> EigeneTexte::loeschen()
{
    if (liste_.size() == 1)
        return TextResult<void>::failure(
            QStringLiteral("Es muss mindestens ein Text in der Liste der eigenen Texte enthalten "
                           "sein. Der aktuelle Text kann daher nicht gelöscht werden."),
            TextFehler::LetzterText);
    if (auswahl_.isEmpty()) {
        listeLesen();
        return TextResult<void>::success();
    }
    if (istTextmarke(auswahl_))
        return TextResult<void>::failure(
            QStringLiteral("„%1“ wird zum Starten von Tippomatix gebraucht und kann nicht "
                           "gelöscht werden.")
                .arg(auswahl_),
            TextFehler::Ordnermarke);

    const QString ordner = auswahlPfad_.left(auswahlPfad_.lastIndexOf(u'/') + 1);
    const QString nichtGeloescht =
        QStringLiteral("Der Text „%1“ kann nicht gelöscht werden. Vielleicht fehlt das "
                       "Schreibrecht.")
            .arg(auswahl_);
    // The companion first, so that none outlives its text: a text whose
    // deletion fails stays whole without it.
    // A removal takes a link away itself, never what it points to.
    if (const auto begleiter = findEntry(ordner, auswahl_.chopped(1) + u'1',
                                         QDir::Files | QDir::Hidden | QDir::System)) {
        if (const int fehlt = textdatei::entfernen(ordner + *begleiter, ordner_.root());
            fehlt != 0 && fehlt != ENOENT) {
            zuruecksetzen();
            return TextResult<void>::failure(
                fremdeDateiText(ordner + *begleiter, ordner_.root(), fehlt)
                    .value_or(nichtGeloescht),
                TextFehler::Dateifehler);
        }
    }
    // A text deleted meanwhile on another computer is gone as wanted.
    if (const int fehlt = textdatei::entfernen(auswahlPfad_, ordner_.root());
        fehlt != 0 && fehlt != ENOENT) {
        zuruecksetzen();
        return TextResult<void>::failure(
            fremdeDateiText(auswahlPfad_, ordner_.root(), fehlt).value_or(nichtGeloescht),
            TextFehler::Dateifehler);
    }
    listeLesen();
    return TextResult<void>::success();
}

TextResult<QByteArray> textdokument(const QString &eintrag, const QString &editortext)
{
    // A file the program could not read again would take the text from the
    // group for good; a text loaded near the limit grows as a document.
    QByteArray dokument = rtf::writeDocument(editortext);
    if (dokument.size() > kTextFileLimit)
        return TextResult<QByteArray>::failure(zuGrossZumSpeichern(eintrag, dokument.size()),
                                               TextFehler::ZuGross);
    return dokument;
}

QString textlaengeAnzeige(const QString &editortext)
{
    return QStringLiteral("Textlänge: %1 Zeichen").arg(editortext.size() + editortext.count(u'\n'));
}

QString editorEingabe(const QString &text)
{
    QString eingabe;
    eingabe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            eingabe.append(u'\n');
        } else if (istZeilenende(c)) {
            eingabe.append(u'\n');
        } else if (c == u'\t' ||
                   (c.unicode() >= 0x20 && !(c.unicode() >= 0x7F && c.unicode() <= 0x9F) &&
                    cp1252::toByte(c))) {
            eingabe.append(c);
        }
    }
    return eingabe;
}

QString fehlendeZeichen(const QString &text)
{
    QString fehlend;
    // By whole characters: one beyond 16 bits (an emoji) is missing whole.
    for (const char32_t c : zeichenEinmal(text)) {
        const bool einTeil = QChar::requiresSurrogates(c);
        if (c >= 0x20 && (einTeil || (!istZeilenende(QChar(c)) && !cp1252::toByte(QChar(c)))))
            fehlend += QString::fromUcs4(&c, 1);
    }
    return fehlend;
}

QString zeichenWeggelassenMeldung(const QString &fehlend)
{
    return QStringLiteral("Diese Zeichen wurden nicht eingefügt, weil sie sich in der Übung „Text "
                          "tippen“ nicht tippen lassen: %1\nDer übrige Text wurde eingefügt.")
        .arg(zeichenNennen(fehlend));
}

QString zeichenErsetztMeldung(const QString &eintrag, const QString &zeichen)
{
    return QStringLiteral("Im Text „%1“ stehen Zeichen, die sich in der Übung „Text tippen“ nicht "
                          "tippen lassen: %2\nSie werden hier und beim Tippen durch das "
                          "Ersatzzeichen gezeigt, das die Datei für sie angibt (oft „?“). Sobald "
                          "der Text geändert wird, wird er mit den Ersatzzeichen gespeichert; die "
                          "ursprünglichen Zeichen gehen dann verloren.")
        .arg(eintrag, zeichenNennen(zeichen));
}

bool passtInTextdatei(const QString &editortext, qint64 grenze)
{
    // No character takes more than the nine bytes of "\u-32768?" in the
    // document, so a text far below the limit needs no writing out on every
    // key the teacher types.
    static const qint64 rahmen = rtf::writeDocument(u"").size();
    if (rahmen + 9 * qint64(editortext.size()) <= grenze)
        return true;
    return rtf::writeDocument(editortext).size() <= grenze;
}

QString textZuLangMeldung(qint64 textdateiGrenze)
{
    return QStringLiteral("Der Text kann nicht länger werden: Eine Textdatei darf höchstens %1 KB "
                          "groß sein. Bitte verteilen Sie den Text auf mehrere Texte.")
        .arg(textdateiGrenze / 1024);
}

} // namespace tpx
