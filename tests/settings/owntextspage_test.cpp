// The own-texts page's file work behind the window: asked for at once,
// done on the run's writer in the order asked, kept until the window takes
// its outcome, and done even when the page has gone.
#include "owntextsholding.h"
#include "platform/clock.h"
#include "platform/rtf.h"
#include "records/backgroundwriter.h"
#include "records/filelimits.h"
#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "settings/owntextspage.h"
#include "support/filebytes.h"
#include "support/tempdatafolder.h"

#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tpx {
namespace {

using namespace Qt::Literals::StringLiterals;
using Art = TexteErgebnis::Art;

class OwnTextsPage : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.ok()) << data.errors().join('\n').toStdString();
        ASSERT_TRUE(Gruppeneinstellungen(data.folder().gruppeneinstellungen(u"Klasse 1"_s).path())
                        .schreibeGruppeText(u"Text_001.txt"_s));
    }
    void TearDown() override
    {
        // Whatever failed, nothing is left held, and no hook outlives the test.
        held.release();
        EXPECT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
        setReplaceStepHook({});
        setOpenHook({});
    }
    QString text(const QString &name) const { return data.path(u"Data/Texte/"_s + name); }
    std::unique_ptr<EigeneTexteSeite> page()
    {
        return std::make_unique<EigeneTexteSeite>(uhr, [this] { ++woken; });
    }
    static std::vector<TexteErgebnis> allTaken(EigeneTexteSeite &seite)
    {
        std::vector<TexteErgebnis> taken;
        while (std::optional<TexteErgebnis> ergebnis = seite.abholen())
            taken.push_back(std::move(*ergebnis));
        return taken;
    }

    test::TempDataFolder data{{.example = true, .picturesDir = {}}};
    ManualClock uhr;
    std::atomic<int> woken = 0;
    test::HeldFileWork held;
};

TEST_F(OwnTextsPage, theOpeningReadsTheListAndTheGroupsTextOnTheWriter)
{
    const auto seite = page();
    const std::uint64_t nummer = seite->oeffnen(data.folder(), u"Klasse 1/"_s);
    ASSERT_TRUE(seite->warten(std::chrono::seconds(30)));
    const std::vector<TexteErgebnis> taken = allTaken(*seite);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].art, Art::Geoeffnet);
    EXPECT_EQ(taken[0].nummer, nummer);
    EXPECT_TRUE(taken[0].ok()) << taken[0].meldung.toStdString();
    EXPECT_EQ(taken[0].liste.size(), 6);
    EXPECT_EQ(taken[0].eintrag, u"Text_001.txt"_s);
    EXPECT_EQ(taken[0].auswahl, u"Text_001.txt"_s);
    EXPECT_EQ(
        taken[0].text,
        rtf::readPlainText(test::fileBytes(text(u"Text_001.txt"_s))).replace(u"\r\n"_s, u"\n"_s));
    EXPECT_EQ(woken, 1);
    EXPECT_FALSE(seite->wartet());
}

// A share that holds a save: the call that asked for it returns at once,
// the teacher is told after two seconds by the clock, saves asked for
// meanwhile keep their order (a newer one of the same text taking the
// place of one that has not begun), a selection waits behind them, and
// everything lands once the share answers.
TEST_F(OwnTextsPage, aSaveHeldByTheShareHoldsNoCallerKeepsItsOrderAndLandsAfterwards)
{
    const auto seite = page();
    (void)seite->oeffnen(data.folder(), u"Klasse 1/"_s);
    ASSERT_TRUE(seite->warten(std::chrono::seconds(30)));
    ASSERT_EQ(allTaken(*seite).size(), 1u);
    const QByteArray before = test::fileBytes(text(u"Text_001.txt"_s));
    setReplaceStepHook([this](ReplaceStep step) {
        if (step == ReplaceStep::TempWritten)
            held.hold();
    });

    const auto eins = seite->speichern(u"Text_001.txt"_s, u"eins"_s);
    ASSERT_TRUE(eins);
    ASSERT_TRUE(held.waitUntilHeld());
    const auto zwei = seite->speichern(u"Text_001.txt"_s, u"zwei"_s);
    const auto drei = seite->speichern(u"Text_001.txt"_s, u"drei"_s);
    const std::uint64_t auswahl = seite->auswaehlen(u"Text_002.txt"_s);
    ASSERT_TRUE(zwei && drei);
    EXPECT_NE(zwei.value(), eins.value()) << "the first save has begun";
    EXPECT_EQ(drei.value(), zwei.value()) << "the second had not";
    EXPECT_EQ(held.onWindowThread(), 0);
    EXPECT_EQ(test::fileBytes(text(u"Text_001.txt"_s)), before);
    EXPECT_TRUE(seite->wartet());
    EXPECT_FALSE(seite->ergebnisBereit());

    uhr.advance(EigeneTexteSeite::kAusfallMs - 1);
    EXPECT_FALSE(seite->haengt());
    uhr.advance(1);
    EXPECT_EQ(seite->haengt(), Art::Gespeichert);

    held.release();
    ASSERT_TRUE(seite->warten(std::chrono::seconds(30)));
    const std::vector<TexteErgebnis> taken = allTaken(*seite);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].art, Art::Gespeichert);
    EXPECT_EQ(taken[0].nummer, eins.value());
    EXPECT_EQ(taken[1].art, Art::Gespeichert);
    EXPECT_EQ(taken[1].nummer, zwei.value());
    EXPECT_EQ(taken[2].art, Art::Ausgewaehlt);
    EXPECT_EQ(taken[2].nummer, auswahl);
    for (const TexteErgebnis &e : taken)
        EXPECT_TRUE(e.ok()) << e.meldung.toStdString();
    EXPECT_EQ(held.held(), 2) << "two saves, the third in the second's place";
    EXPECT_EQ(test::fileBytes(text(u"Text_001.txt"_s)), rtf::writeDocument(u"drei"_s));
    EXPECT_EQ(taken[2].auswahl, u"Text_002.txt"_s);
    EXPECT_FALSE(seite->haengt());
    EXPECT_EQ(woken, 4);
}

// A save that fails (the share refuses it once it answers) takes the
// selection away on the writer's side; the newer save of the same text
// waiting behind it still lands, and both outcomes are kept for the window.
TEST_F(OwnTextsPage, aSaveWaitingBehindOneThatFailsStillLands)
{
    const auto seite = page();
    (void)seite->oeffnen(data.folder(), u"Klasse 1/"_s);
    ASSERT_TRUE(seite->warten(std::chrono::seconds(30)));
    (void)allTaken(*seite);
    setReplaceStepHook([this](ReplaceStep step) {
        if (step == ReplaceStep::TempWritten)
            held.hold();
    });
    ASSERT_TRUE(seite->speichern(u"Text_001.txt"_s, u"eins"_s));
    ASSERT_TRUE(held.waitUntilHeld());
    ASSERT_TRUE(seite->speichern(u"Text_001.txt"_s, u"zwei"_s));
    injectFileFault(EIO, 1);
    held.release();
    ASSERT_TRUE(seite->warten(std::chrono::seconds(30)));
    clearFileFault();

    const std::vector<TexteErgebnis> taken = allTaken(*seite);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].fehler, TextFehler::Dateifehler);
    EXPECT_TRUE(taken[0].auswahl.isEmpty()) << "the failure selects nothing";
    EXPECT_TRUE(taken[1].ok()) << taken[1].meldung.toStdString();
    EXPECT_EQ(test::fileBytes(text(u"Text_001.txt"_s)), rtf::writeDocument(u"zwei"_s));
}

// A text too large to save is refused at once, and nothing is asked for.
TEST_F(OwnTextsPage, aTextTooLargeIsRefusedAtOnceWithNothingAskedFor)
{
    const auto seite = page();
    (void)seite->oeffnen(data.folder(), u"Klasse 1/"_s);
    ASSERT_TRUE(seite->warten(std::chrono::seconds(30)));
    (void)allTaken(*seite);
    const auto refused = seite->speichern(u"Text_001.txt"_s, QString(kTextFileLimit, u'x'));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), TextFehler::ZuGross);
    EXPECT_FALSE(seite->wartet());
}

// The teacher leaves the page (or the settings mode) while the share holds
// a save: the save is done once the share answers, and the page that has
// gone is woken no more.
TEST_F(OwnTextsPage, aSaveStillHeldWhenThePageGoesIsDoneAfterwards)
{
    auto seite = page();
    (void)seite->oeffnen(data.folder(), u"Klasse 1/"_s);
    ASSERT_TRUE(seite->warten(std::chrono::seconds(30)));
    setReplaceStepHook([this](ReplaceStep step) {
        if (step == ReplaceStep::TempWritten)
            held.hold();
    });
    ASSERT_TRUE(seite->speichern(u"Text_001.txt"_s, u"nach dem Gehen"_s));
    ASSERT_TRUE(held.waitUntilHeld());
    seite.reset();
    const int wokenBefore = woken;

    held.release();
    ASSERT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
    EXPECT_EQ(test::fileBytes(text(u"Text_001.txt"_s)), rtf::writeDocument(u"nach dem Gehen"_s));
    EXPECT_EQ(woken, wokenBefore);
}

} // namespace
} // namespace tpx
