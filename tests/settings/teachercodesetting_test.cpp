// The teacher code of the settings mode: the code shown is the code that
// opens, and only four digits are stored.
#include "records/teachercode.h"
#include "settings/teachercodesetting.h"
#include "support/filebytes.h"
#include "support/settingsfile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tpx {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::ScopedSettingsFile;

// Each case writes a settings file, or none at all, and checks that the code shown is one the
// title page's check accepts.
TEST(AngezeigterCode, isTheCodeThatTheTitlePageGrants)
{
    struct Case {
        const char *what;
        const QByteArray *file;
        QString shown;
    };
    // Raw file contents; a null file pointer in a case means no settings file exists.
    const QByteArray six("Pin=123456\n"), two("Pin=12\n"), empty("Pin=\n"), four("Pin=2468\n"),
        other("Datenablage=/var/lib/tippomatix/\n");
    const Case cases[] = {
        {"a longer code shows its first four", &six, u"1234"_s},
        {"a short code leaves the factory code", &two, u"9517"_s},
        {"an empty code leaves the factory code", &empty, u"9517"_s},
        {"no code at all", &other, u"9517"_s},
        {"no settings file", nullptr, u"9517"_s},
        {"four digits", &four, u"2468"_s},
    };
    // The factory code 9517 shows whenever the stored code is missing or shorter than four
    // characters; a longer code shows as its first four.
    for (const Case &c : cases) {
        ScopedSettingsFile settings(c.file);
        EXPECT_EQ(angezeigterCode(), c.shown) << c.what;
        Codepruefung check;
        // A fresh Codepruefung must accept the shown code, so what is shown and what opens never
        // differ.
        EXPECT_TRUE(check.pruefen(angezeigterCode())) << c.what;
    }
}

TEST(CodeUebernehmen, storesFourDigitsExactlyAndIgnoresEverythingElse)
{
    struct Case {
        QString eingabe;
        Codeuebernahme ausgang;
        QByteArray file;
    };
    // Only exactly four digits are stored, and rewriting the file adds a [General] header; ignored
    // input leaves the bytes untouched.
    const Case cases[] = {
        {u"123"_s, Codeuebernahme::Ignoriert, "Pin=9517\n"},
        {u""_s, Codeuebernahme::Ignoriert, "Pin=9517\n"},
        {u"12a4"_s, Codeuebernahme::Ignoriert, "Pin=9517\n"},
        {u"12 4"_s, Codeuebernahme::Ignoriert, "Pin=9517\n"},
        {u"12345"_s, Codeuebernahme::Ignoriert, "Pin=9517\n"},
        {u"2468"_s, Codeuebernahme::Gespeichert, "[General]\nPin=2468\n"},
        {u"0000"_s, Codeuebernahme::Gespeichert, "[General]\nPin=0000\n"},
    };
    for (const Case &c : cases) {
        const QByteArray before("Pin=9517\n");
        ScopedSettingsFile settings(before);
        // Ignored input is still a successful Result, carrying the Ignoriert outcome.
        const Result<Codeuebernahme> done = codeUebernehmen(c.eingabe);
        ASSERT_TRUE(done) << done.message().toStdString();
        EXPECT_EQ(done.value(), c.ausgang) << c.eingabe.toStdString();
        EXPECT_EQ(test::fileBytes(settings.path()), c.file) << c.eingabe.toStdString();
    }
}

TEST(CodeUebernehmen, createsAMissingSettingsFileAndReportsOneThatCantBeWritten)
{
    {
        // With no settings file, codeUebernehmen creates one, and the new code shows from then on.
        ScopedSettingsFile settings;
        ASSERT_TRUE(codeUebernehmen(u"1357"_s));
        EXPECT_EQ(angezeigterCode(), u"1357"_s);
    }
    ScopedSettingsFile settings;
    // When the file can't be written, the Result fails with a message that names the path and says
    // the program ends.
    settings.makeUnwritable();
    const Result<Codeuebernahme> failed = codeUebernehmen(u"1357"_s);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.message(),
              u"Sie haben kein Schreibrecht für die Einstellungsdatei "_s + settings.path() +
                  u". Bitten Sie die Person, die diesen Computer verwaltet, den "
                  u"Code zu ändern. Tippomatix beendet sich jetzt automatisch."_s);
}

} // namespace
} // namespace tpx
