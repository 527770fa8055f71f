/*
 * Maps an exercise's title to its help text with a fixed table of five title and text pairs, which
 * only this file can reach. hilfetextFuer does the lookup, hilfetextAnzeige turns a miss into the
 * fallback text, and hilfeTitelzeile pads the title for the window's heading. Together they supply
 * the two labels of the help window.
 */
#include "shell/helptexts.h"

#include <array>
#include <utility>

namespace tpx {

namespace {

// The table is a function-local static, built on the first call and kept for the program's run, so
// every lookup reads the same five entries.
const std::array<std::pair<QString, QString>, 5> &hilfetexte()
{
    // The texts stand as the children and teachers know them, word for word.
    static const std::array<std::pair<QString, QString>, 5> table{{
        {QStringLiteral("Tippomatix - Der Kurs"),
         QStringLiteral(
             "Der Tippomatix-Kurs besteht aus 30 Lektionen. Jede Lektion ist in 12 Stufen "
             "gegliedert. Die Stufen bestehen entweder aus einzeiligen Textbausteinen von 55 "
             "Zeichen oder aus Fließtexten. In der Regel beginnt ein Kind bei Lektion 1 (Stufe 1) "
             "und kommt dann in die nächste Stufe, wenn es ihm gelingt den jeweiligen Stufentext "
             "dreimal FEHLERFREI zu tippen. Jede Stufe verfügt zudem über einen wichtigen "
             "Lern-Hinweis, der zu Beginn unbedingt beachtet werden muss. Im Lehrkraft-Modus gibt "
             "es viele Einstellungsmöglichkeiten wie z. B. das Vorziehen bzw. Zurücksetzen einer "
             "Lektion bzw. Stufe, die Anzahl der fehlerfreien Wiederholungen (1-5) und die "
             "Einbindung des Zeitfaktors beim Üben.")},
        {QStringLiteral("Text tippen"),
         QStringLiteral("Der im Lehrkraft-Modus eingestellte Text wird angezeigt und muss getippt "
                        "werden. Fehler sind mit der Rücktaste zu korrigieren. Auf dem Konto des "
                        "übenden Kindes wird die Anzahl der durchschnittlichen Anschläge pro "
                        "Minute gespeichert sowie die Anzahl der getippten Texte.")},
        {QStringLiteral("Spiel: Wolken treffen"),
         QStringLiteral(
             "Die beiden Buchstaben in den Bäumen geben an, wie der grüne Flitz nach links bzw. "
             "rechts zu bewegen ist. Mit der Leertaste schießt Flitz einen Strahl in den Himmel "
             "und versucht, damit die Wolken zu treffen. Die Werte der Wolken werden als Punkte "
             "gutgeschrieben. Ziel ist es, nach 60 Sekunden so viele Punkte wie möglich zu "
             "ergattern. Die Höchstpunktzahl wird auf dem Konto gespeichert.")},
        {QStringLiteral("Spiel: Fallende Steine"),
         QStringLiteral(
             "Die beiden Buchstaben links und rechts des Schachtes geben an, wie der gerade "
             "fallende Stein nach links bzw. rechts zu bewegen ist. Mit der Leertaste kann der "
             "Stein im Fallen gedreht werden. Mit der Entertaste fällt der Stein schneller, "
             "wodurch man mehr Punkte bekommt. Ziel ist es, den Schacht so zu füllen, dass ganze "
             "Reihen mit Steinen gefüllt sind. Ist dies der Fall, rutschen verschwinden diese "
             "Reihen, so dass weitere Steine Platz finden können. Ziel ist es, nach 60 Sekunden so "
             "viele Punkte wie möglich zu ergattern. Die Höchstpunktzahl wird auf dem Konto "
             "gespeichert.")},
        {QStringLiteral("Spiel: Fließband"),
         QStringLiteral(
             "Das Fließband befördert Gruppen aus fünf Buchstaben von rechts nach links. Der "
             "Spieler muss diese fünf Buchstaben so schnell wie möglich tippen und erhält dafür "
             "Punkte. Wenn es dem Spieler nicht gelingt, die fünf Buchstaben zu tippen, bevor "
             "diese das linke Ende des Fließbandes erreichen, so endet das Spiel. Die "
             "Höchstpunktzahl wird auf dem Konto gespeichert.")},
    }};
    return table;
}

} // namespace

QString hilfetextFuer(const QString &uebungsTitel)
{
    // Compares each title exactly with QString's operator==, so case, umlauts and blanks must
    // match, and returns the text of the first match.
    for (const auto &[titel, text] : hilfetexte()) {
        if (titel == uebungsTitel)
            return text;
    }
    // Reached for any title not in the table, an empty title included; the empty result is what
    // hilfetextAnzeige tests for.
    return {};
}

QString hilfetextAnzeige(const QString &uebungsTitel)
{
    const QString text = hilfetextFuer(uebungsTitel);
    // An empty text can only mean no match, since no entry in the table has an empty text; then
    // the fallback hilfetextFehlt is shown.
    return text.isEmpty() ? hilfetextFehlt : text;
}

QString hilfeTitelzeile(const QString &uebungsTitel)
{
    // "Text tippen" gives " Text tippen ", which keeps the centred heading clear of the label's
    // edges.
    return QLatin1Char(' ') + uebungsTitel + QLatin1Char(' ');
}

} // namespace tpx
