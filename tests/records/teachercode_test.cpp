/*
 * Checks how an entered teacher code is granted against the code held in the cache. codeGewaehrt
 * decides from a cached code and the input alone. Codepruefung reads the code from the settings
 * file, keeps it as its cache and judges each input with it. The cases show that a four-character
 * cached code grants only itself, while a shorter cache, empty included, lets only the factory
 * code 9517 through.
 */
#include "support/settingsfile.h"
#include "records/teachercode.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tpx {
namespace {

using test::ScopedSettingsFile;

// One row of the table: what names the case in failure output, cache is the stored code, eingabe
// the typed one and gewaehrt the expected result.
struct CacheCase {
    const char *what;
    QString cache;
    QString eingabe;
    bool gewaehrt;
};

TEST(CodeGewaehrt, aFourCharacterCodeGrantsItselfOnlyAndAShorterOneOnlyTheFactoryCode)
{
    const CacheCase cases[] = {
        {"the stored code", "1234", "1234", true},
        {"three of its digits", "1234", "123", false},
        {"five digits", "1234", "12345", false},
        {"other digits", "1234", "1243", false},
        {"an empty box", "1234", "", false},
        {"the factory code beside a code of its own", "1234", "9517", false},
        {"the factory code with no code read", "", "9517", true},
        {"an empty box with no code read", "", "", false},
        {"any code with no code read", "", "1234", false},
        {"a short code itself", "12", "12", false},
        {"the factory code beside a short code", "12", "9517", true},
        {"the factory code itself stored", "9517", "9517", true},
    };
    for (const CacheCase &c : cases)
        EXPECT_EQ(codeGewaehrt(c.cache, c.eingabe), c.gewaehrt) << c.what;
}

TEST(Codepruefung, readsTheFirstFourCharactersSoATrailingNulDoesNotMatter)
{
    // The stored string is 1234 followed by a NUL, five characters. Only the first four are
    // compared, so 1234 grants and the cache holds 1234 without the NUL. With four characters
    // cached, the factory code is refused.
    const ScopedSettingsFile settings(QByteArray("Pin=@String(1234\\0)\n"));
    Codepruefung pruefung;
    EXPECT_TRUE(pruefung.pruefen(QStringLiteral("1234")));
    EXPECT_EQ(pruefung.cache(), QStringLiteral("1234"));
    EXPECT_FALSE(pruefung.pruefen(QStringLiteral("9517")));
}

TEST(Codepruefung, withNothingStoredOnlyTheFactoryCodeGrants)
{
    // With no settings content, an empty input and 0000 fail and 9517 grants, and reading leaves
    // no settings file behind.
    const ScopedSettingsFile settings;
    Codepruefung pruefung;
    EXPECT_FALSE(pruefung.pruefen(QString()));
    EXPECT_FALSE(pruefung.pruefen(QStringLiteral("0000")));
    EXPECT_TRUE(pruefung.pruefen(QStringLiteral("9517")));
    EXPECT_FALSE(QFile::exists(settings.path()));
}

TEST(Codepruefung, aCodeThatCanNoLongerBeReadKeepsTheOneReadBeforeInThisRun)
{
    // Created before any settings file exists, so the same object first reads 2468 and then finds
    // nothing.
    Codepruefung pruefung;
    {
        const ScopedSettingsFile settings(QByteArray("Pin=2468\n"));
        EXPECT_TRUE(pruefung.pruefen(QStringLiteral("2468")));
    }
    // The file is gone now: the code read last still holds, and the factory
    // code does not open a mode whose code the teacher has changed.
    const ScopedSettingsFile gone;
    EXPECT_TRUE(pruefung.pruefen(QStringLiteral("2468")));
    EXPECT_FALSE(pruefung.pruefen(QStringLiteral("9517")));
}

TEST(Codepruefung, aCodeStoredAsANumberIsReadAsItsDigits)
{
    // The value is stored as a number, hex 0d80, which is 3456 (13·256 + 8·16); it is compared as
    // the four digits 3456.
    const ScopedSettingsFile settings(QByteArray("Pin=dword:00000d80\n"));
    Codepruefung pruefung;
    EXPECT_TRUE(pruefung.pruefen(QStringLiteral("3456")));
}

} // namespace
} // namespace tpx
