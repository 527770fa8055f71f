#include "texttyping/textkonto.h"

#include "records/kinderkonto.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tpx {
namespace {

class TextKonto : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(Kinderkonto::anlegen(path).ok());
    }

    Kinderkonto konto() const { return Kinderkonto(path); }
    Textstand gelesen() const
    {
        return {konto().lies(Kontosatz::KontoTexte), konto().lies(Kontosatz::KontoAnschlaege)};
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Lena._"));
};

// A new account holds Integer 0 in both records.
TEST_F(TextKonto, threeTextsCountAndAverageAsStoredKinds)
{
    struct Step {
        qint64 anschlaege;
        Satzwert texte;
        Satzwert durchschnitt;
        const char *shown;
    };
    const Step steps[] = {
        {87, Satzwert::fromInteger(1), Satzwert::fromText(QStringLiteral("87")), "87"},
        {93, Satzwert::fromInteger(2), Satzwert::fromDouble(90), "90"},
        {100, Satzwert::fromInteger(3), Satzwert::fromDouble(95), "95"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.anschlaege);
        const Textzaehlung z = textZaehlen(konto(), step.anschlaege);
        ASSERT_TRUE(z.geschrieben.ok()) << z.geschrieben.message().toStdString();
        const Textstand stored = gelesen();
        EXPECT_TRUE(stored.texte.sameAs(step.texte));
        EXPECT_TRUE(stored.anschlaege.sameAs(step.durchschnitt));
        EXPECT_TRUE(z.neu.anschlaege.sameAs(step.durchschnitt));
        EXPECT_EQ(textstandAnzeige(stored.anschlaege), QString::fromUtf8(step.shown));
    }
}

TEST(TextGezaehlt, zeroStrokesHalveAnAverageAndAreStoredAsTextWhenThereIsNone)
{
    struct Case {
        Satzwert alt;
        Satzwert neu;
    };
    const Case cases[] = {
        {Satzwert::fromDouble(95), Satzwert::fromDouble(47)},
        {Satzwert::fromText(QStringLiteral("87")), Satzwert::fromDouble(43)},
        {Satzwert::fromInteger(0), Satzwert::fromText(QStringLiteral("0"))},
        {Satzwert(), Satzwert::fromText(QStringLiteral("0"))},
        // An average below 0 (a damaged record) starts afresh.
        {Satzwert::fromDouble(-4), Satzwert::fromText(QStringLiteral("0"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alt.toText(QLocale::c()).toStdString());
        const Textstand neu = textGezaehlt({Satzwert(), c.alt}, 0);
        EXPECT_TRUE(neu.anschlaege.sameAs(c.neu));
        EXPECT_TRUE(neu.texte.sameAs(Satzwert::fromInteger(1)));
    }
}

TEST(TextstandAnzeige, showsTheValueAsStoredAndZeroForARecordNeverWritten)
{
    EXPECT_EQ(textstandAnzeige(Satzwert()), QStringLiteral("0"));
    EXPECT_EQ(textstandAnzeige(Satzwert::fromText(QStringLiteral("87"))), QStringLiteral("87"));
    EXPECT_EQ(textstandAnzeige(Satzwert::fromDouble(90)), QStringLiteral("90"));
    EXPECT_EQ(textstandAnzeige(Satzwert::fromInteger(3)), QStringLiteral("3"));
}

TEST_F(TextKonto, deletedAccountGivesAMessageAndCreatesNothing)
{
    ASSERT_TRUE(QFile::remove(path));
    const Textzaehlung z = textZaehlen(konto(), 87);
    EXPECT_FALSE(z.geschrieben.ok());
    EXPECT_FALSE(z.geschrieben.message().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
} // namespace tpx
