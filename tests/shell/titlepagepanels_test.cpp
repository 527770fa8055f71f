#include "forms/messagedialog.h"
#include "forms/programend.h"
#include "platform/klangspielen.h"
#include "records/backgroundwriter.h"
#include "records/sharedstate.h"
#include "shell/endpanel.h"
#include "shell/infopanel.h"
#include "shell/programinfo.h"
#include "shell/teachercodepanel.h"
#include "shell/titlepagepanels.h"
#include "support/settingsfile.h"
#include "support/typing.h"
#include "support/windowtesting.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

using namespace tpx;
using namespace tpx::testing;

namespace {

// Collects the web addresses the desktop is asked to open.
class UrlRecorder final : public QObject {
    Q_OBJECT
  public:
    // Registering a handler for "https" sends QDesktopServices::openUrl calls for such addresses
    // to the open slot instead of the desktop. The destructor removes the handler so later tests
    // are not affected.
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
  public slots:
    void open(const QUrl &url) { opened.push_back(url); }
};

// The parts of the title page that the panels use, with the page's Zurück:
// the group choice shown, the other frames and the back button hidden, the
// group and name labels emptied.
class PageStandIn final : public FormWindow {
  public:
    // The window name matches the form's object name and the name the fixture registers.
    PageStandIn() : FormWindow(QStringLiteral("Lern1")) {}
    bool isMainWindow() const override { return true; }

    TitlePagePanels panels;
    TitlePagePanels::Seite teile;
    QWidget *frmNamen = nullptr;

  protected:
    // All five frames share one geometry and start hidden, so the panels and the back step decide
    // which one shows.
    QWidget *createForm() override
    {
        auto *form = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
        form->setObjectName(QStringLiteral("Lern1"));
        form->setFixedSize(800, 600);
        const auto frame = [form](const char *name) {
            auto *f = new QWidget(form);
            f->setObjectName(QString::fromLatin1(name));
            f->setGeometry(147, 168, 498, 302);
            f->hide();
            return f;
        };
        const auto button = [form](const char *name, int x, int y) {
            auto *b = new PictureButtonWidget(form);
            b->setObjectName(QString::fromLatin1(name));
            b->setGeometry(x, y, 60, 60);
            return b;
        };
        // teile is reset on every form creation so that a reload after unload never keeps pointers
        // to the children of a destroyed form.
        teile = {};
        teile.fenster = this;
        teile.frmKlasse = frame("frmKlasse");
        frmNamen = frame("frmNamen");
        teile.frmPin = frame("frmPin");
        teile.frmInfo = frame("frmInfo");
        teile.frmEnde = frame("frmEnde");
        teile.cmdLehrkraft = button("cmdLehrkraft", 588, 532);
        teile.cmdInfo = button("cmdInfo", 658, 532);
        teile.imgEnde = button("imgEnde", 728, 532);
        teile.cmdAllesZurueck = button("cmdAllesZurück", 665, 154);
        teile.lblKlasse = new QLabel(form);
        teile.lblName = new QLabel(form);
        // frmNamen is not part of teile, so only this back step can hide it.
        teile.zurueck = [this] {
            teile.frmKlasse->show();
            teile.frmPin->hide();
            frmNamen->hide();
            teile.cmdAllesZurueck->hide();
            teile.lblKlasse->clear();
            teile.lblName->clear();
        };
        // teile is filled before this call because the panels take their widgets from it.
        panels.aufbauen(teile);
        return form;
    }
    // Each activation brings the group choice back.
    void formActivate() override { teile.frmKlasse->show(); }
    // The panels are torn down here, while the form's widgets they use still exist.
    void formUnload() override { panels.abbauen(); }
};

class TitlePagePanelsTest : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Every test starts with a shown page and no settings mode registered.
        neueSeite(false);
    }

    // A title page of a new run (its code cache empty), shown; with the
    // settings mode's frame as a stand-in that counts its loads, or without
    // it (it does not exist yet in this program).
    void neueSeite(bool mitEinstellungsmodus)
    {
        // The settle before the reset lets queued events for the old windows run; the reset
        // destroys the old registry and its windows, and the second settle clears whatever that
        // destruction queued.
        settle();
        registry.reset();
        settle();
        registry = std::make_unique<WindowRegistry>();
        registry->registerWindow(QStringLiteral("Lern1"),
                                 [] { return std::make_unique<PageStandIn>(); });
        // When a grant switches to the settings mode, this stub's load counter shows it.
        einst0 = mitEinstellungsmodus ? stub(TitlePagePanels::einstellungsmodus()) : nullptr;
        page = registry->window<PageStandIn>(QStringLiteral("Lern1"));
        page->show();
        settle();
        ASSERT_TRUE(page->isLoaded());
        // Sounds made while showing the page are dropped so each test counts only its own.
        player.clear();
    }

    void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        // Settling after each click lets queued reactions such as sounds and window switches
        // finish before the checks.
        settle();
    }
    TeacherCodePanel &pin() { return *page->panels.pinPanel(); }
    // isVisibleTo(form) ignores whether the top-level window is on screen. The fixed order keeps
    // vector comparisons stable.
    std::vector<QWidget *> shownFrames() const
    {
        std::vector<QWidget *> shown;
        for (QWidget *f : {page->teile.frmKlasse, page->frmNamen, page->teile.frmPin,
                           page->teile.frmInfo, page->teile.frmEnde}) {
            if (f->isVisibleTo(page->form()))
                shown.push_back(f);
        }
        return shown;
    }
    bool barShown() const
    {
        return page->teile.cmdLehrkraft->isVisibleTo(page->form()) &&
               page->teile.cmdInfo->isVisibleTo(page->form()) &&
               page->teile.imgEnde->isVisibleTo(page->form());
    }
    // Unlike barShown, this also requires the back-to-start button to be hidden.
    bool barHidden() const
    {
        return !page->teile.cmdLehrkraft->isVisibleTo(page->form()) &&
               !page->teile.cmdInfo->isVisibleTo(page->form()) &&
               !page->teile.imgEnde->isVisibleTo(page->form()) &&
               !page->teile.cmdAllesZurueck->isVisibleTo(page->form());
    }

    PageStandIn *page = nullptr;
    StubMainWindow *einst0 = nullptr;
};

// Tasten types the digits into the box; Knoepfe clicks the keypad buttons.
enum class Eingabe { Tasten, Knoepfe };
// Ok clicks the OK button; Enter types a carriage return into the box.
enum class Bestaetigung { Ok, Enter };

struct CodeCase {
    const char *what;
    std::optional<QByteArray> settings; // nothing: no settings file at all
    const char *code;
    Eingabe eingabe;
    Bestaetigung bestaetigung;
    // Whether the code must be granted: the settings-mode stub loads once and the page unloads.
    bool gewaehrt;
};

TEST_F(TitlePagePanelsTest, theCodeCheckGrantsTheStoredCodeOrWithoutOneOnlyTheFactoryCode)
{
    const QByteArray stored = "Pin=1234\n";
    // A Qt @String value ending in an escaped NUL; the cases expect it to match "1234" just as the
    // plain stored value does.
    const QByteArray withNul = "Pin=@String(1234\\0)\n";
    const QByteArray empty = "Pin=\n";
    const QByteArray shortCode = "Pin=12\n";
    const CodeCase cases[] = {
        {"stored code by OK", stored, "1234", Eingabe::Tasten, Bestaetigung::Ok, true},
        {"stored code by Enter", stored, "1234", Eingabe::Tasten, Bestaetigung::Enter, true},
        {"stored code by the keypad", stored, "1234", Eingabe::Knoepfe, Bestaetigung::Ok, true},
        {"three digits", stored, "123", Eingabe::Tasten, Bestaetigung::Ok, false},
        {"five digits by the keypad", stored, "12345", Eingabe::Knoepfe, Bestaetigung::Ok, false},
        {"other digits", stored, "1243", Eingabe::Tasten, Bestaetigung::Enter, false},
        {"the factory code beside a stored one", stored, "9517", Eingabe::Tasten, Bestaetigung::Ok,
         false},
        {"stored code with a trailing NUL", withNul, "1234", Eingabe::Tasten, Bestaetigung::Ok,
         true},
        {"nothing stored, factory code", std::nullopt, "9517", Eingabe::Tasten, Bestaetigung::Ok,
         true},
        {"nothing stored, empty box", std::nullopt, "", Eingabe::Tasten, Bestaetigung::Ok, false},
        {"nothing stored, other code", std::nullopt, "1234", Eingabe::Tasten, Bestaetigung::Enter,
         false},
        {"empty value, factory code", empty, "9517", Eingabe::Tasten, Bestaetigung::Enter, true},
        {"empty value, empty box", empty, "", Eingabe::Tasten, Bestaetigung::Enter, false},
        {"short value, itself", shortCode, "12", Eingabe::Tasten, Bestaetigung::Ok, false},
        {"short value, factory code", shortCode, "9517", Eingabe::Knoepfe, Bestaetigung::Ok, true},
    };
    // Each case gets its own settings file and a new page, so the code cache starts empty every
    // time.
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<test::ScopedSettingsFile> settings;
        // emplace with contents writes that settings file; emplace without arguments means no file
        // exists.
        if (c.settings)
            settings.emplace(*c.settings);
        else
            settings.emplace();
        // The settings-mode stub must be registered so a grant has a window to switch to.
        neueSeite(true);
        click(page->teile.cmdLehrkraft);
        ASSERT_TRUE(page->teile.frmPin->isVisibleTo(page->form()));
        // Drops the teacher button's click sound, so only the sounds of entry and confirmation are
        // recorded.
        player.clear();

        const QString code = QString::fromLatin1(c.code);
        if (c.eingabe == Eingabe::Tasten) {
            test::typeText(pin().text1(), code);
        } else {
            for (const QChar d : code)
                pin().cmdPinZahl(d.digitValue())->click();
        }
        EXPECT_EQ(pin().text1()->text(), code);
        // Drops the sounds of the digit entry, so the check below sees only what the confirmation
        // plays.
        player.clear();
        if (c.bestaetigung == Bestaetigung::Ok)
            pin().cmdPinOk()->click();
        else
            test::typeText(pin().text1(), u"\r");
        settle();

        // For example, "short value, factory code" stores "12" and expects 9517 to load the stub
        // once, because a two-digit stored value is not accepted as a code.
        EXPECT_EQ(einst0->loads, c.gewaehrt ? 1 : 0);
        EXPECT_EQ(page->isLoaded(), !c.gewaehrt);
        // The OK button clicks only when it grants; Enter never does, and a
        // refusal shows nothing and keeps the digits in the box.
        const bool klick = c.gewaehrt && c.bestaetigung == Bestaetigung::Ok;
        EXPECT_EQ(player.files(), klick ? QStringList{"knopf.wav"} : QStringList{});
        if (!c.gewaehrt) {
            EXPECT_EQ(pin().text1()->text(), code);
        }
    }
}

TEST_F(TitlePagePanelsTest, theBoxTakesDigitsAndBackspaceOnlyShowsStarsAndStopsAtFour)
{
    click(page->teile.cmdLehrkraft);
    player.clear();
    QLineEdit *box = pin().text1();
    // Letters, spaces, punctuation and the umlaut are dropped, leaving "123". In the next line,
    // "45" yields "1234" because the 5 is refused at four digits.
    test::typeText(box, u"1a ,B2ü.-3");
    EXPECT_EQ(box->text(), QStringLiteral("123"));
    test::typeText(box, u"45");
    EXPECT_EQ(box->text(), QStringLiteral("1234"));
    EXPECT_EQ(box->displayText(), QStringLiteral("****"));
    // Two backspaces remove 4 and 3, leaving "12", and then 7 is appended.
    test::typeText(box, u"\b\b7");
    EXPECT_EQ(box->text(), QStringLiteral("127"));
    // "Entf" empties the box; the digit buttons append past four characters.
    pin().cmdPiZurueck()->click();
    EXPECT_EQ(box->text(), QString());
    for (int d : {5, 5, 5, 5, 5})
        pin().cmdPinZahl(d)->click();
    EXPECT_EQ(box->text(), QStringLiteral("55555"));
    // Six sounds: the "Entf" button and the five digit buttons. The teacher button's sound was
    // cleared before.
    EXPECT_EQ(player.files().size(), 6);
}

TEST_F(TitlePagePanelsTest, aGrantedCodeLeavesThePageAsItIsWhileThereIsNoSettingsMode)
{
    // SetUp registered no settings mode, so the granted code has nowhere to switch to.
    const test::ScopedSettingsFile settings(QByteArray("Pin=9517\n"));
    click(page->teile.cmdLehrkraft);
    test::typeText(pin().text1(), u"9517\r");
    settle();
    EXPECT_TRUE(page->isLoaded());
    EXPECT_TRUE(page->teile.frmPin->isVisibleTo(page->form()));
}

TEST_F(TitlePagePanelsTest,
       twoClicksOnTheTeacherButtonLeaveTheMiddleEmptyAndItsCloseButtonTheGroupChoice)
{
    // Opening the code panel resets the group choice to 0.
    lauf().GruppeGewaehlt = 1;
    click(page->teile.cmdLehrkraft);
    EXPECT_EQ(shownFrames(), std::vector<QWidget *>{page->teile.frmPin});
    EXPECT_EQ(lauf().GruppeGewaehlt, 0);
    EXPECT_TRUE(pin().text1()->hasFocus());
    EXPECT_TRUE(barShown());
    // A second click on the teacher button closes the panel and leaves no frame shown.
    click(page->teile.cmdLehrkraft);
    EXPECT_TRUE(shownFrames().empty());

    click(page->teile.cmdLehrkraft);
    EXPECT_EQ(pin().text1()->text(), QString());
    click(pin().command1());
    EXPECT_EQ(shownFrames(), std::vector<QWidget *>{page->teile.frmKlasse});
    // Four sounds since the page was shown: three teacher clicks and the close button.
    EXPECT_EQ(player.files().size(), 4);
}

TEST_F(TitlePagePanelsTest, theInformationPanelHidesTheBarAndShowsTheProgramData)
{
    // A value the OK button's back step must clear.
    page->teile.lblKlasse->setText(QStringLiteral("Klasse 1/"));
    lauf().GruppeGewaehlt = 1;
    click(page->teile.cmdLehrkraft);
    // The info button is clicked while the code panel is open; the info frame replaces it.
    click(page->teile.cmdInfo);
    EXPECT_EQ(shownFrames(), std::vector<QWidget *>{page->teile.frmInfo});
    EXPECT_TRUE(barHidden());
    EXPECT_EQ(lauf().GruppeGewaehlt, 0);

    InfoPanel &info = *page->panels.infoPanel();
    EXPECT_EQ(info.link()->text(), herstellerAdresse);
    EXPECT_EQ(info.programmName()->text(), QStringLiteral("Programm-Name: Tippomatix"));
    EXPECT_EQ(info.version()->text(), QStringLiteral("Versionsnummer: ") + versionsnummer());
    EXPECT_TRUE(info.datum()->text().startsWith(QStringLiteral("Datum: ")));
    EXPECT_EQ(info.datum()->text(), QStringLiteral("Datum: ") + releaseDatum());

    // Only the link reacts to a click.
    UrlRecorder urls;
    // Clears earlier sounds so only the clicks on the labels and the link are checked.
    player.clear();
    click(info.datum());
    click(info.version());
    EXPECT_TRUE(urls.opened.isEmpty());
    EXPECT_TRUE(player.files().isEmpty());
    click(info.link());
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(herstellerAdresse)});
    EXPECT_EQ(player.files(), QStringList{"knopf.wav"});

    click(info.cmdInfoOk());
    EXPECT_EQ(shownFrames(), std::vector<QWidget *>{page->teile.frmKlasse});
    EXPECT_TRUE(barShown());
    EXPECT_EQ(page->teile.lblKlasse->text(), QString());
}

TEST_F(TitlePagePanelsTest, theEndQuestionsNoGoesBackAndItsYesUnloadsThePageAndEndsTheProgram)
{
    int ende = 0;
    const ScopedProgrammEnde beenden([&ende] { ++ende; });
    // A name the end question must clear when it opens.
    page->teile.lblName->setText(QStringLiteral("Anna"));
    click(page->teile.imgEnde);
    EXPECT_EQ(shownFrames(), std::vector<QWidget *>{page->teile.frmEnde});
    EXPECT_TRUE(barHidden());
    EXPECT_EQ(page->teile.lblName->text(), QString());

    click(page->panels.endPanel()->cmdNein());
    EXPECT_EQ(shownFrames(), std::vector<QWidget *>{page->teile.frmKlasse});
    EXPECT_TRUE(barShown());
    EXPECT_EQ(ende, 0);

    click(page->teile.imgEnde);
    // Yes calls the program-end callback once and unloads the page.
    click(page->panels.endPanel()->cmdJa());
    EXPECT_EQ(ende, 1);
    EXPECT_FALSE(page->isLoaded());
}

// What the data folder has not taken yet when the child ends the program
// (the share does not answer) is told first: the child may wait for it and
// is back at the choice, or end and lose it.
TEST_F(TitlePagePanelsTest, theEndTellsWhatTheShareHasNotTakenAndMayBeWaitedFor)
{
    int ende = 0;
    const ScopedProgrammEnde beenden([&ende] { ++ende; });
    // While this is false the predicates report no answer, so both kept writes stay pending.
    std::atomic<bool> answering = false;
    BackgroundWriter::shared().submitKept(QStringLiteral("die Genauigkeit deiner Tasten"),
                                          [&answering] { return answering.load(); });
    BackgroundWriter::shared().submitKept(QStringLiteral("dein High-Score"),
                                          [&answering] { return answering.load(); });
    // A shared_ptr with a custom deleter acts as a scope guard. At scope exit, even after a failed
    // assertion, it lets the share answer, retries at once and waits up to 30 s for the writes, so
    // nothing pending leaks into later tests.
    const std::shared_ptr<void> restore(nullptr, [&](void *) {
        answering = true;
        BackgroundWriter::shared().againNow();
        EXPECT_TRUE(BackgroundWriter::shared().waitForAll(std::chrono::seconds(30)));
    });
    // Nein runs first because it keeps the page loaded for the Ja round.
    for (const Antwort antwort : {Antwort::Nein, Antwort::Ja}) {
        std::vector<Meldung> asked;
        // Every question is recorded and answered with this round's antwort.
        const ScopedFrageAnzeige recorder([&](const Meldung &m) {
            asked.push_back(m);
            return antwort;
        });
        click(page->teile.imgEnde);
        click(page->panels.endPanel()->cmdJa());
        ASSERT_EQ(asked.size(), 1u);
        // Both pending items are named in one sentence, joined by "und".
        EXPECT_TRUE(asked[0].text.contains(
            QStringLiteral("die Genauigkeit deiner Tasten und dein High-Score")))
            << asked[0].text.toStdString();
        if (antwort == Antwort::Nein) {
            // "Warten": back at the choice, the program goes on.
            EXPECT_EQ(ende, 0);
            EXPECT_TRUE(page->isLoaded());
            EXPECT_EQ(shownFrames(), std::vector<QWidget *>{page->teile.frmKlasse});
        } else {
            EXPECT_EQ(ende, 1);
            EXPECT_FALSE(page->isLoaded());
        }
    }
}

TEST_F(TitlePagePanelsTest, theCodeCacheOutlivesAnUnloadOfThePage)
{
    // Kept in an optional so the test can later replace it with no settings file at all.
    std::optional<test::ScopedSettingsFile> settings(std::in_place, QByteArray("Pin=4711\n"));
    click(page->teile.cmdLehrkraft);
    // Even a refused code makes the check read and cache the stored 4711.
    test::typeText(pin().text1(), u"0000\r");
    EXPECT_EQ(page->panels.codepruefung().cache(), QStringLiteral("4711"));
    // unload and show reuse the same PageStandIn, and so the same panels and code check.
    page->unload();
    settle();
    // The settings file is removed. If the check read it again, 9517 would become the expected
    // code; the cache still holding 4711 shows it was not reread.
    settings.emplace();
    page->show();
    settle();
    click(page->teile.cmdLehrkraft);
    test::typeText(pin().text1(), u"9517\r");
    EXPECT_EQ(page->panels.codepruefung().cache(), QStringLiteral("4711"));
}

} // namespace

#include "titlepagepanels_test.moc"
