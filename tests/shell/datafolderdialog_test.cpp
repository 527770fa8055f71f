/*
 * Checks the data folder dialog frmPfad: how it shows the stored folder, how it normalises a typed
 * path, and how it refuses folders that lack the example data's files. It also checks how it
 * stores an accepted folder in the settings file and ends the program. Each test gets a fresh
 * example data folder and an empty shared Datenablage, and messages and program ends are recorded
 * rather than shown or carried out. Settings files are set up per test or per case with
 * ScopedSettingsFile, and the dialog is unloaded between cases so that each opening reads them
 * anew.
 */
#include "platform/registry.h"
#include "support/settingsfile.h"
#include "shell/datafolderchoice.h"
#include "shell/datafolderdialog.h"
#include "forms/messagedialog.h"
#include "forms/programend.h"
#include "records/sharedstate.h"
#include "support/tempdatafolder.h"
#include "support/typing.h"
#include "support/windowtesting.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <unistd.h>

using namespace tpx;
using namespace tpx::testing;

namespace {

// The placeholder is returned unchanged when the value can't be read, so a missing entry shows as
// <nichts>.
QString gespeicherteDatenablage(const QString &settings)
{
    QString wert = QStringLiteral("<nichts>");
    (void)RegWertLesen(settings, QString::fromLatin1(kWertDatenablage), wert);
    return wert;
}

class DataFolderDialogTest : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(data.ok());
        // Cleared so that the dialog has to take the folder from the settings file.
        lauf().Datenablage.clear();
        registry->registerWindow(QStringLiteral("frmPfad"),
                                 [] { return std::make_unique<DataFolderDialog>(); });
        dialog = registry->window<DataFolderDialog>(QStringLiteral("frmPfad"));
    }
    void oeffnen()
    {
        dialog->show();
        settle();
        ASSERT_TRUE(dialog->isLoaded());
    }
    void uebernehmen(const QString &eingabe)
    {
        // Fills the box and presses the accept button directly, without the keyboard.
        dialog->txtPfadNeu()->setPlainText(eingabe);
        dialog->cmdNeuerPfad()->click();
        settle();
    }
    QStringList titel() const
    {
        QStringList t;
        for (const Meldung &m : meldungen)
            t << m.titel;
        return t;
    }

    test::TempDataFolder data;
    std::vector<Meldung> meldungen;
    ScopedMeldungsAnzeige anzeige{[this](const Meldung &m) { meldungen.push_back(m); }};
    int ende = 0;
    ScopedProgrammEnde beenden{[this] { ++ende; }};
    DataFolderDialog *dialog = nullptr;
};

TEST_F(DataFolderDialogTest, showsTheStoredFolderNormalisedWithoutCuttingARealLastCharacter)
{
    // Whatever form the stored value has, the label and the shared state get it with exactly one
    // trailing slash; a stored terminating zero is dropped, but a real last character is kept.
    const struct {
        const char *what;
        std::optional<QByteArray> settings;
        const char *gezeigt;
    } cases[] = {
        {"stored by the dialog", QByteArray("Datenablage=/srv/tpx/\n"), "/srv/tpx/"},
        {"stored with a terminating zero", QByteArray("Datenablage=@String(/srv/tpx/\\0)\n"),
         "/srv/tpx/"},
        {"stored without a slash", QByteArray("Datenablage=/srv/tpx\n"), "/srv/tpx/"},
        {"nothing stored", std::nullopt, "/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<test::ScopedSettingsFile> settings;
        // Either a file with the given contents or no settings file at all.
        c.settings ? settings.emplace(*c.settings) : settings.emplace();
        lauf().Datenablage.clear();
        oeffnen();
        EXPECT_EQ(dialog->lblPfadAktuell()->text(), QString::fromLatin1(c.gezeigt));
        EXPECT_EQ(lauf().Datenablage, QString::fromLatin1(c.gezeigt));
        EXPECT_EQ(dialog->txtPfadNeu()->toPlainText(), QString());
        // Unloaded after each case, so the next opening reads the settings again.
        dialog->unload();
        settle();
    }
}

TEST_F(DataFolderDialogTest, aValidFolderIsStoredAnnouncedAndEndsTheProgram)
{
    const test::ScopedSettingsFile settings(QByteArray("Datenablage=/alt/\n"));
    oeffnen();
    QString typed = data.root();
    // The typed folder lacks its trailing slash; accepting puts it back in the box, the label, the
    // shared state and the file.
    typed.chop(1);
    uebernehmen(typed);

    EXPECT_EQ(dialog->txtPfadNeu()->toPlainText(), data.root());
    EXPECT_EQ(dialog->lblPfadAktuell()->text(), data.root());
    EXPECT_EQ(lauf().Datenablage, data.root());
    EXPECT_EQ(gespeicherteDatenablage(settings.path()), data.root());
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].titel, QStringLiteral("Datenablage"));
    EXPECT_EQ(meldungen[0].text, ordnerGespeichertText());
    EXPECT_EQ(ende, 1);
}

TEST_F(DataFolderDialogTest, aShortOrInvalidFolderIsRefusedAndNothingIsStored)
{
    const test::ScopedSettingsFile settings(QByteArray("Datenablage=/alt/\n"));
    QTemporaryDir leer;
    // An existing folder that lacks the example data.
    const QString leerOrdner = leer.path() + QLatin1Char('/');
    const struct {
        const char *what;
        QString eingabe;
        QString geprueft;
    } cases[] = {
        {"an empty box", QString(), QStringLiteral("/")},
        {"the root", QStringLiteral("/"), QStringLiteral("/")},
        {"a short path", QStringLiteral("/a"), QStringLiteral("/a/")},
        {"a folder without the markers", leerOrdner, leerOrdner},
        {"a folder that does not exist", data.path("fehlt"), data.path("fehlt/")},
    };
    oeffnen();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        meldungen.clear();
        uebernehmen(c.eingabe);
        // A refused folder keeps the dialog open, stores nothing and never ends the program.
        EXPECT_TRUE(dialog->isLoaded());
        EXPECT_EQ(dialog->txtPfadNeu()->toPlainText(), c.geprueft);
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_EQ(meldungen[0].symbol, Meldungssymbol::Kritisch);
        EXPECT_EQ(meldungen[0].titel, ordnerAbgelehntTitel());
        EXPECT_TRUE(meldungen[0].text.startsWith(QStringLiteral("Der angegebene Ordner '") +
                                                 c.geprueft + QStringLiteral("' ist kein")));
    }
    EXPECT_EQ(dialog->lblPfadAktuell()->text(), QStringLiteral("/alt/"));
    EXPECT_EQ(gespeicherteDatenablage(settings.path()), QStringLiteral("/alt/"));
    EXPECT_EQ(ende, 0);
}

TEST_F(DataFolderDialogTest, aFolderMissingOneMarkerIsRefused)
{
    const test::ScopedSettingsFile settings;
    // Removing a single text file of the example data is enough to refuse its folder, and the
    // settings file is then never created.
    ASSERT_TRUE(QFile::remove(data.path("Data/Texte/Text_001.txt")));
    oeffnen();
    uebernehmen(data.root());
    ASSERT_EQ(titel(), QStringList{ordnerAbgelehntTitel()});
    EXPECT_FALSE(QFile::exists(settings.path()));
}

TEST_F(DataFolderDialogTest, aSettingsFileThatCannotBeWrittenIsReportedAsFailed)
{
    test::ScopedSettingsFile settings;
    settings.makeUnwritable();
    oeffnen();
    // The folder itself is good; only the write fails, and the run still ends after the message
    // that names the file.
    uebernehmen(data.root());
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].titel, QStringLiteral("Hinweis"));
    EXPECT_EQ(meldungen[0].text, speichernFehlgeschlagenText());
    EXPECT_TRUE(meldungen[0].text.contains(settings.path()));
    EXPECT_EQ(ende, 1);
}

// A settings file the program refuses for what it is, not for the user's
// rights (a link, a second name, too large): logging in as administrator
// would not help, so the message names the file and the reason, and the
// file stays as it was.
TEST_F(DataFolderDialogTest, aRefusedSettingsFileIsNamedWithItsReasonNotTheAdministratorsRight)
{
    const QByteArray alt = "Datenablage=/alt/\n";
    const struct {
        const char *was;
        QByteArray inhalt;
        const char *zweiterName; // a hard link beside it, or none
        bool alsLink;            // the settings file a symbolic link to the content
        QString grund;
    } cases[] = {
        {"a symbolic link", alt, nullptr, true, QStringLiteral("Sie ist ein symbolischer Link.")},
        {"a second name", alt, "zweit.conf", false, QStringLiteral("Sie hat einen zweiten Namen")},
        {"too large", alt + QByteArray(kSettingsFileLimit, ';'), nullptr, false,
         QStringLiteral("eine Einstellungsdatei darf höchstens 65536 Bytes groß sein.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.was);
        const test::ScopedSettingsFile settings;
        // In the link case the contents live in echt.conf and the settings path is made a symbolic
        // link to it; otherwise both names are the same file.
        const QString echt =
            c.alsLink ? settings.dir() + QStringLiteral("/echt.conf") : settings.path();
        {
            QFile file(echt);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(c.inhalt), c.inhalt.size());
        }
        if (c.alsLink) {
            ASSERT_TRUE(QFile::link(echt, settings.path()));
        }
        if (c.zweiterName) {
            // A hard link gives the same file a second name in the settings directory.
            ASSERT_EQ(::link(QFile::encodeName(echt).constData(),
                             QFile::encodeName(settings.dir() + QLatin1Char('/') +
                                               QString::fromLatin1(c.zweiterName))
                                 .constData()),
                      0);
        }
        meldungen.clear();
        // Reset for each case, because the fixture lasts across all of them.
        ende = 0;
        oeffnen();
        uebernehmen(data.root());
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_EQ(meldungen[0].titel, QStringLiteral("Hinweis"));
        EXPECT_TRUE(meldungen[0].text.startsWith(
            QStringLiteral("Die Datenablage kann nicht in der Einstellungsdatei '") +
            settings.path() + QStringLiteral("' gespeichert werden.")))
            << meldungen[0].text.toStdString();
        EXPECT_TRUE(meldungen[0].text.contains(c.grund)) << meldungen[0].text.toStdString();
        // The message must not send the user to an administrator, since rights are not the reason.
        EXPECT_FALSE(meldungen[0].text.contains(QStringLiteral("Administrator angemeldet")));
        EXPECT_EQ(ende, 1);
        // The contents reached through echt are byte for byte as they were written.
        QFile file(echt);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.inhalt);
        dialog->unload();
        settle();
    }
}

TEST_F(DataFolderDialogTest, aTypedRelativePathIsMadeAbsoluteAndControlCharactersGo)
{
    const test::ScopedSettingsFile settings;
    const QString vorher = QDir::currentPath();
    // From the parent of the data folder, the typed name daten resolves to the data folder itself.
    ASSERT_TRUE(QDir::setCurrent(data.path("..")));
    oeffnen();
    // The trailing CR LF is dropped before the path is made absolute.
    uebernehmen(QStringLiteral("daten\r\n"));
    QDir::setCurrent(vorher);
    EXPECT_EQ(gespeicherteDatenablage(settings.path()), data.root());
    EXPECT_EQ(titel(), QStringList{QStringLiteral("Datenablage")});

    // Tabs, line breaks and the Unicode line separator go wherever they stand before the slash is
    // added; input of nothing but such characters gives the root.
    EXPECT_EQ(neuerOrdnerPfad(QStringLiteral("/srv/\ttpx\u2028\n")), QStringLiteral("/srv/tpx/"));
    EXPECT_EQ(neuerOrdnerPfad(QStringLiteral("\r\n")), QStringLiteral("/"));
}

TEST_F(DataFolderDialogTest, enterInTheBoxTakesThePathAndAddsNoLineBreak)
{
    const test::ScopedSettingsFile settings;
    oeffnen();
    dialog->txtPfadNeu()->setFocus();
    // A carriage return typed in the box accepts the path instead of adding a line break, and the
    // short path /a is then refused.
    test::typeText(dialog->txtPfadNeu(), u"/a\r");
    settle();
    EXPECT_EQ(dialog->txtPfadNeu()->toPlainText(), QStringLiteral("/a/"));
    EXPECT_EQ(titel(), QStringList{ordnerAbgelehntTitel()});
}

TEST_F(DataFolderDialogTest, theStandardFolderButtonGivesTheHintAndFillsTheBoxOnly)
{
    const test::ScopedSettingsFile settings;
    oeffnen();
    // The standard folder button only shows the hint and fills in the folder; nothing is written.
    dialog->cmdApiPfad()->click();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].text, administratorHinweis());
    EXPECT_TRUE(meldungen[0].text.contains(settings.path()));
    // The hint names the settings file and has no Windows wording.
    EXPECT_FALSE(meldungen[0].text.contains(QStringLiteral("Windows")));
    EXPECT_EQ(dialog->txtPfadNeu()->toPlainText(), QStringLiteral("/var/lib/tippomatix/"));
    EXPECT_FALSE(QFile::exists(settings.path()));
}

TEST_F(DataFolderDialogTest, closingEndsTheProgramOnlyWhenNoOtherWindowIsOpen)
{
    const test::ScopedSettingsFile settings;
    // einst0 is open before the dialog, so the dialog is not the only window.
    StubMainWindow *einst0 = stub(QStringLiteral("einst0"));
    einst0->show();
    settle();
    oeffnen();
    // Opened from the settings mode: its frame becoming active closes the dialog.
    einst0->form()->activateWindow();
    settle();
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_EQ(ende, 0);

    // Opened by the start-up, it is the only window: closing it ends the run.
    einst0->unload();
    settle();
    oeffnen();
    // With no other window left, closing the dialog ends the run exactly once.
    dialog->form()->close();
    settle();
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_EQ(ende, 1);
}

} // namespace
