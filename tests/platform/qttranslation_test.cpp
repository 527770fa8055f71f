/*
 * Tests loading Qt's own German translation: once installed, texts of Qt's dialogs and standard
 * buttons come out German, and removing it brings English back. Without an argument
 * qtGermanTranslation looks in Qt's translations path, which the failure message prints; a folder
 * without the file, a path that doesn't exist, or a damaged file give null.
 */
#include "platform/qttranslation.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace tpx {
namespace {

// Texts of Qt's own folder browser and of the standard buttons, as Qt asks
// for them.
QString lookIn()
{
    // Context and source text must match Qt's catalogue exactly, the "&" mnemonic included.
    return QCoreApplication::translate("QFileDialog", "Look in:");
}
QString cancel()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}
QString choose()
{
    return QCoreApplication::translate("QFileDialog", "&Choose");
}

TEST(QtGermanTranslation, qtsOwnDialogTextsSpeakGermanOnceInstalled)
{
    // Checks that no German translator is installed yet; otherwise the later checks would prove
    // nothing.
    ASSERT_EQ(cancel(), QStringLiteral("Cancel"));
    const std::unique_ptr<QTranslator> translation = qtGermanTranslation();
    ASSERT_NE(translation, nullptr) << "Qt's German translation in "
                                    << QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                           .toStdString();
    ASSERT_TRUE(QCoreApplication::installTranslator(translation.get()));
    EXPECT_EQ(lookIn(), QStringLiteral("Suchen in:"));
    EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(choose(), QStringLiteral("&Auswählen"));
    // Removed before the unique_ptr frees the translator, since the application only keeps a
    // pointer to it.
    QCoreApplication::removeTranslator(translation.get());
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

// Without Debian's translations package, or with a damaged file, the
// program runs on with Qt's English texts.
TEST(QtGermanTranslation, aMissingOrDamagedTranslationLeavesQtsTextsEnglish)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_EQ(qtGermanTranslation(empty.path()), nullptr);
    EXPECT_EQ(qtGermanTranslation(empty.filePath(QStringLiteral("gibt-es-nicht"))), nullptr);

    QTemporaryDir damaged;
    QFile file(damaged.filePath(QStringLiteral("qtbase_de.qm")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 64 bytes of one repeated character are no valid .qm file, so loading it must fail.
    file.write(QByteArray(64, '\x3c'));
    file.close();
    EXPECT_EQ(qtGermanTranslation(damaged.path()), nullptr);
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

} // namespace
} // namespace tpx
