/*
 * Checks the help-text lookup. For an exact exercise title, hilfetextAnzeige returns that
 * exercise's text and hilfetextFuer returns the same text; for any other title, hilfetextAnzeige
 * returns a fixed fallback sentence and hilfetextFuer returns an empty string. A parameterised
 * suite pairs each title with the first and last words of its expected text, and an empty expected
 * start marks a title that must fall back. Further tests pin known wording, check that the five
 * texts all differ, and check that hilfeTitelzeile pads any title with one blank on each side.
 */
#include "shell/helptexts.h"

#include <array>
#include <gtest/gtest.h>

using namespace tpx;

namespace {

// Each case holds a title and the start and end of its expected text, all as UTF-8, so titles such
// as "Fließband" keep their ß.
struct TitleCase {
    const char *titel;
    const char *beginnt; // "" expects the fallback text
    const char *endet;
};

class HelpTextChoice : public ::testing::TestWithParam<TitleCase> {};

TEST_P(HelpTextChoice, titleChoosesItsTextOrTheFallback)
{
    const TitleCase &c = GetParam();
    const QString titel = QString::fromUtf8(c.titel);
    const QString text = hilfetextAnzeige(titel);
    // Only the first byte is tested, so any empty start string selects the fallback branch; an
    // empty hilfetextFuer tells "no text" apart from the sentence that is shown.
    if (*c.beginnt == '\0') {
        EXPECT_TRUE(hilfetextFuer(titel).isEmpty());
        EXPECT_EQ(text, QStringLiteral("Der Hilfetext für diese Übung ist nicht verfügbar."));
        return;
    }
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.beginnt))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.endet))) << text.toStdString();
    // For a known title, both functions return the same string, so the display adds nothing to a
    // text that is found.
    EXPECT_EQ(hilfetextFuer(titel), text);
}

INSTANTIATE_TEST_SUITE_P(
    AllTitles, HelpTextChoice,
    ::testing::Values(
        TitleCase{"Tippomatix - Der Kurs", "Der Tippomatix-Kurs besteht aus 30 Lektionen.",
                  "die Einbindung des Zeitfaktors beim Üben."},
        TitleCase{"Text tippen", "Der im Lehrkraft-Modus eingestellte Text",
                  "sowie die Anzahl der getippten Texte."},
        TitleCase{"Spiel: Wolken treffen", "Die beiden Buchstaben in den Bäumen",
                  "Die Höchstpunktzahl wird auf dem Konto gespeichert."},
        TitleCase{"Spiel: Fallende Steine", "Die beiden Buchstaben links und rechts des Schachtes",
                  "Die Höchstpunktzahl wird auf dem Konto gespeichert."},
        TitleCase{"Spiel: Fließband", "Das Fließband befördert Gruppen aus fünf Buchstaben",
                  "Die Höchstpunktzahl wird auf dem Konto gespeichert."},
        // Only the exact title counts: a trailing blank, another case, a
        // missing blank or no exercise at all give the fallback.
        TitleCase{"Spiel: Fließband ", "", ""}, TitleCase{" Text tippen", "", ""},
        TitleCase{"text tippen", "", ""}, TitleCase{"Tippomatix -Der Kurs", "", ""},
        TitleCase{"Spiel: Fliessband", "", ""}, TitleCase{"", "", ""}));

TEST(HelpTexts, theFiveTextsDifferAndKeepTheirKnownWording)
{
    // Wording that children and teachers know from the program, quirks included.
    EXPECT_TRUE(
        hilfetextFuer(QStringLiteral("Spiel: Fallende Steine"))
            .contains(QStringLiteral("Ist dies der Fall, rutschen verschwinden diese Reihen")));
    EXPECT_TRUE(hilfetextFuer(QStringLiteral("Tippomatix - Der Kurs"))
                    .contains(QStringLiteral("dreimal FEHLERFREI zu tippen")));
    const std::array titles{"Tippomatix - Der Kurs", "Text tippen", "Spiel: Wolken treffen",
                            "Spiel: Fallende Steine", "Spiel: Fließband"};
    // j starts after i, so each pair is compared once: five titles give ten comparisons.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        for (std::size_t j = i + 1; j < titles.size(); ++j)
            EXPECT_NE(hilfetextFuer(QString::fromUtf8(titles[i])),
                      hilfetextFuer(QString::fromUtf8(titles[j])));
    }
}

TEST(HelpTexts, titleLineHasOneBlankOnEachSide)
{
    EXPECT_EQ(hilfeTitelzeile(QStringLiteral("Tippomatix - Der Kurs")),
              QStringLiteral(" Tippomatix - Der Kurs "));
    // The padding does not trim, so a title with a trailing blank ends in two blanks.
    EXPECT_EQ(hilfeTitelzeile(QStringLiteral("Spiel: Fließband ")),
              QStringLiteral(" Spiel: Fließband  "));
    // A null title yields just the two padding blanks.
    EXPECT_EQ(hilfeTitelzeile(QString()), QStringLiteral("  "));
}

} // namespace
