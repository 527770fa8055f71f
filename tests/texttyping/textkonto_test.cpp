/*
 * Checks how a finished text is counted into a child's account. textGezaehlt derives the new text
 * count and average from the stored records, textZaehlen reads and writes them in the account
 * file, and textstandAnzeige turns a stored average into the shown figure. Textzaehlungen keeps
 * counts noted with merken until zaehlen gets them into the account. Counts that failed on an
 * unreachable share are therefore written once later, ahead of newer ones. Each test works on a
 * fresh account file in a temporary folder.
 */
#include "texttyping/textkonto.h"

#include "records/fileseams.h"
#include "records/kinderkonto.h"
#include "records/safefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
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

    // Builds a new Kinderkonto on the same path for each call, so no account object is kept
    // between steps.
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
    // The average is the mean of the old average and the new strokes, not of all texts. 87 and 93
    // give 90, then 90 and 100 give 95, where all three together would give 93.33. Only the first
    // average is stored as Text; later ones are Double.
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
    // Zero strokes still halve a positive average, with the half cut off: 95 gives 47 and 87 gives
    // 43. With no positive average, the 0 is stored as a first average, as Text.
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
        // The old text count here is empty, yet the new count is Integer 1.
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
    // Counting into a deleted account must not create it again.
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Whichever file operation of a count the share fails, the text waits and
// is counted once when it answers, before a text finished after it: a write
// that went half through is completed with the values counted then, not
// counted a second time.
TEST_F(TextKonto, textsTheShareCouldNotTakeAreCountedOnceEachWhenItAnswers)
{
    const auto ausgangsstand = [this] {
        ASSERT_TRUE(konto().schreibe({{Kontosatz::KontoTexte, Satzwert::fromInteger(2)},
                                      {Kontosatz::KontoAnschlaege, Satzwert::fromDouble(90)}}));
    };
    ausgangsstand();
    // Measures how many file operations one successful count takes, so the loop below can fail
    // each of them in turn.
    const int start = fileOperations();
    ASSERT_TRUE(textZaehlen(konto(), 100).geschrieben);
    const int operationen = fileOperations() - start;
    ASSERT_GT(operationen, 1);

    for (int at = 0; at < operationen; ++at) {
        SCOPED_TRACE(at);
        ausgangsstand();
        Textzaehlungen zaehlungen;
        zaehlungen.merken(100);
        // The fault is placed by at, so each iteration breaks the count at a different file
        // operation.
        injectFileFault(EIO, 1, at);
        const WriteResult weg = zaehlungen.zaehlen(konto());
        clearFileFault();
        EXPECT_EQ(weg.error(), WriteError::Unreachable);
        EXPECT_TRUE(zaehlungen.offen());

        zaehlungen.merken(80);
        const WriteResult zurueck = zaehlungen.zaehlen(konto());
        ASSERT_TRUE(zurueck) << zurueck.message().toStdString();
        EXPECT_FALSE(zaehlungen.offen());
        // 90 and 100 give 95; 95 and 80 give 87.
        EXPECT_TRUE(gelesen().texte.sameAs(Satzwert::fromInteger(4)));
        EXPECT_TRUE(gelesen().anschlaege.sameAs(Satzwert::fromDouble(87)));
        // With nothing waiting, zaehlen succeeds and changes nothing, and the count stays at 4.
        EXPECT_TRUE(zaehlungen.zaehlen(konto()));
        EXPECT_TRUE(gelesen().texte.sameAs(Satzwert::fromInteger(4)));
    }
}

TEST_F(TextKonto, waitingTextsOfAnAccountDeletedMeanwhileAreDroppedWithItsMessage)
{
    Textzaehlungen zaehlungen;
    zaehlungen.merken(100);
    injectFileFault(EIO);
    EXPECT_EQ(zaehlungen.zaehlen(konto()).error(), WriteError::Unreachable);
    clearFileFault();
    // The account is deleted after the failure, so the waiting count is dropped with FileMissing
    // and the file is not created again.
    ASSERT_TRUE(QFile::remove(path));
    const WriteResult geloescht = zaehlungen.zaehlen(konto());
    EXPECT_EQ(geloescht.error(), WriteError::FileMissing);
    EXPECT_FALSE(geloescht.message().isEmpty());
    EXPECT_FALSE(zaehlungen.offen());
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
} // namespace tpx
