/*
 * Checks kontoanzeigeLesen, which reads a child's account file in a group and turns each stored
 * value into a display string in German form. Each test works in a temporary data folder, where
 * SetUp has created the group "Klasse 1". Accounts are written through Kinderkonto and read back
 * by name, either bare or with the "._" ending. The cases cover the defaults for a new or a
 * missing account, the formatting of stored Long, Integer, Double, Single and Text values, and a
 * German message with no values when the group folder is gone. Separate tests pin genauigkeitText
 * and datumDeutsch.
 */
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "shell/kontoanzeige.h"
#include "shell/programinfo.h"
#include "support/tempdatafolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tpx {
namespace {

using K = Kontosatz;

class KontoanzeigeTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A data folder that failed to build stops the test, with its errors as the message.
        ASSERT_TRUE(data.ok()) << data.errors().join('\n').toStdString();
        ASSERT_EQ(gruppeAnlegen(data.folder(), "Klasse 1").ausgang,
                  Gruppenanlage::Ausgang::Angelegt);
    }
    // Builds a Kinderkonto on the account file's path within the group, which is how the tests
    // write their values.
    Kinderkonto konto(const QString &name) const
    {
        return Kinderkonto(data.folder().kinderkonto("Klasse 1/", name).path());
    }
    // The group is passed with its trailing slash, as "Klasse 1/", matching the form the folder
    // helpers use here.
    Kontoanzeige lesen(const QString &konto) const
    {
        return kontoanzeigeLesen(data.folder(), QStringLiteral("Klasse 1/"), konto);
    }
    test::TempDataFolder data;
};

TEST_F(KontoanzeigeTest, aNewAccountShowsLessonOneLevelOneFullAccuracyAndZeros)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Anna").ok());
    const Kontoanzeige anzeige = lesen(QStringLiteral("Anna._"));
    ASSERT_TRUE(anzeige.ok()) << anzeige.message().toStdString();
    const Kontozahlen &z = anzeige.value();
    // A new account shows lesson and level 1 and an accuracy of 100 with two decimals and a comma.
    EXPECT_EQ(z.lektion, "1");
    EXPECT_EQ(z.stufe, "1");
    EXPECT_EQ(z.genauigkeit, "100,00 %");
    for (const QString &null :
         {z.highWolken, z.highSteine, z.highFliessband, z.texte, z.anschlaege})
        EXPECT_EQ(null, "0");
}

TEST_F(KontoanzeigeTest, storedValuesShowInGermanFormAndAStoredTextShowsAsItStands)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Ben").ok());
    // The stored types are mixed, and the display follows the value rather than its type: Double
    // 88 shows "88", and Text "87" shows as it stands.
    ASSERT_TRUE(konto("Ben").schreibe({{K::KontoLektion, Satzwert::fromLong(7)},
                                       {K::KontoStufe, Satzwert::fromInteger(3)},
                                       {K::KontoGenau, Satzwert::fromDouble(97.456)},
                                       {K::KontoHighWolken, Satzwert::fromLong(1250)},
                                       {K::KontoHighSteine, Satzwert::fromInteger(0)},
                                       {K::KontoHighFliessband, Satzwert::fromDouble(88)},
                                       {K::KontoTexte, Satzwert::fromInteger(4)},
                                       {K::KontoAnschlaege, Satzwert::fromText("87")}}));
    const Kontoanzeige anzeige = lesen(QStringLiteral("Ben"));
    ASSERT_TRUE(anzeige.ok());
    const Kontozahlen &z = anzeige.value();
    EXPECT_EQ(z.lektion, "7");
    EXPECT_EQ(z.stufe, "3");
    // 97.456 rounds to two decimals and shows as 97,46.
    EXPECT_EQ(z.genauigkeit, "97,46 %");
    EXPECT_EQ(z.highWolken, "1250");
    EXPECT_EQ(z.highSteine, "0");
    EXPECT_EQ(z.highFliessband, "88");
    EXPECT_EQ(z.texte, "4");
    EXPECT_EQ(z.anschlaege, "87");

    // A later average is a Double of a whole number and shows without decimals.
    ASSERT_TRUE(konto("Ben").schreibe(K::KontoAnschlaege, Satzwert::fromDouble(92)));
    // operator-> reaches the numbers of a successful read; the "._" name reads the same file that
    // the bare name wrote.
    EXPECT_EQ(lesen(QStringLiteral("Ben._"))->anschlaege, "92");
}

TEST_F(KontoanzeigeTest, theBareNameAndTheFileNameReadTheSameFile)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Cem").ok());
    ASSERT_TRUE(konto("Cem").schreibe(K::KontoLektion, Satzwert::fromLong(12)));
    EXPECT_EQ(lesen(QStringLiteral("Cem"))->lektion, "12");
    EXPECT_EQ(lesen(QStringLiteral("Cem._"))->lektion, "12");
}

TEST_F(KontoanzeigeTest, aMissingAccountFileShowsTheDefaultsAndIsNotCreated)
{
    // This account was never created, so the read gives the defaults, and the file must stay
    // absent afterwards.
    const Kontoanzeige anzeige = lesen(QStringLiteral("Geloescht._"));
    ASSERT_TRUE(anzeige.ok());
    EXPECT_EQ(anzeige->lektion, "1");
    EXPECT_EQ(anzeige->genauigkeit, "100,00 %");
    EXPECT_EQ(anzeige->anschlaege, "0");
    EXPECT_FALSE(QFile::exists(data.path("Gruppen/Klasse 1/Geloescht._")));
}

TEST_F(KontoanzeigeTest, aGroupFolderThatIsGoneGivesAGermanMessageAndNoNumbers)
{
    ASSERT_TRUE(Kinderkonto::anlegen(data.folder(), "Klasse 1/", "Anna").ok());
    // The group is removed after its account exists; the read must fail with a message naming the
    // group and must not create the folder again.
    ASSERT_TRUE(QDir(data.path("Gruppen/Klasse 1")).removeRecursively());
    const Kontoanzeige anzeige = lesen(QStringLiteral("Anna._"));
    EXPECT_FALSE(anzeige.ok());
    EXPECT_TRUE(
        anzeige.message().contains(QStringLiteral("Die Gruppe \"Klasse 1\" gibt es nicht mehr")))
        << anzeige.message().toStdString();
    EXPECT_FALSE(QFile::exists(data.path("Gruppen/Klasse 1")));
}

TEST(GenauigkeitText, formatsWithTwoDecimalsAGermanCommaAndNoThousandsSeparator)
{
    // Integer 100 shows as "100,00 %". 1234.5 shows with no thousands separator. 0.004 rounds down
    // to 0,00. A Text value is kept as it stands, followed by " %".
    const struct {
        Satzwert wert;
        const char *text;
    } cases[] = {
        {Satzwert::fromInteger(100), "100,00 %"}, {Satzwert::fromDouble(97.456), "97,46 %"},
        {Satzwert::fromSingle(88.5f), "88,50 %"}, {Satzwert::fromDouble(1234.5), "1234,50 %"},
        {Satzwert::fromDouble(0.004), "0,00 %"},  {Satzwert::fromText("viel"), "viel %"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(genauigkeitText(c.wert), QString::fromUtf8(c.text)) << c.text;
}

TEST(ProgramInfo, theReleaseDateIsWrittenOutInGerman)
{
    EXPECT_EQ(datumDeutsch(QDate(2026, 12, 14)), QStringLiteral("14. Dezember 2026"));
    EXPECT_EQ(datumDeutsch(QDate(2027, 3, 1)), QStringLiteral("1. März 2027"));
    // An invalid date gives an empty string.
    EXPECT_EQ(datumDeutsch(QDate()), QString());
    // Release date and version are only checked to be non-empty.
    EXPECT_FALSE(releaseDatum().isEmpty());
    EXPECT_FALSE(versionsnummer().isEmpty());
}

} // namespace
} // namespace tpx
