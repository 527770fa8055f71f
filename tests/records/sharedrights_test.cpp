/*
 * Checks the rights given to things created in the data folder. Under an umask that denies others
 * writing, a new group folder, its TPX.ein and a new account file must still be writable by others
 * when Gruppen allows it, and stay private when Gruppen grants others nothing.
 */
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "support/tempdatafolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tpx {
namespace {

using P = QFileDevice;

// A data folder shared by every user of the machine, and a teacher whose
// umask leaves others no write right: what the teacher creates must still be
// writable for the children.
class SharedRights : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(data_.ok());
        // Umask 022 strips group and other write rights from anything created, and the old mask is
        // kept for TearDown.
        oldMask_ = ::umask(022);
        const P::Permissions all = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup |
                                   P::WriteGroup | P::ExeGroup | P::ReadOther | P::WriteOther |
                                   P::ExeOther;
        // Gruppen is opened to everyone, 0777, as on a shared machine.
        ASSERT_TRUE(QFile::setPermissions(data_.path(QStringLiteral("Gruppen")), all));
    }
    void TearDown() override { ::umask(oldMask_); }

    test::TempDataFolder data_;
    mode_t oldMask_ = 0;
};

TEST_F(SharedRights, aNewGroupAndANewAccountAreWritableForEveryUserOfASharedFolder)
{
    const Gruppenanlage gruppe = gruppeAnlegen(data_.folder(), QStringLiteral("Klasse 2a"));
    ASSERT_EQ(gruppe.ausgang, Gruppenanlage::Ausgang::Angelegt);
    const QFileInfo ordner(data_.path(QStringLiteral("Gruppen/Klasse 2a")));
    EXPECT_TRUE(ordner.permissions() & P::WriteOther);
    EXPECT_TRUE(ordner.permissions() & P::ExeOther);
    EXPECT_TRUE(QFileInfo(ordner.filePath() + QStringLiteral("/TPX.ein")).permissions() &
                P::WriteOther);

    const Kontoanlage konto =
        Kinderkonto::anlegen(data_.folder(), QStringLiteral("Klasse 2a"), QStringLiteral("Mia"));
    ASSERT_EQ(konto.ausgang, Kontoanlage::Ausgang::Angelegt);
    const QFileInfo datei(ordner.filePath() + QStringLiteral("/Mia._"));
    EXPECT_TRUE(datei.permissions() & P::WriteOther);
    // The account gets others' write right but no execute right, since it is a plain file.
    EXPECT_FALSE(datei.permissions() & P::ExeOther);
}

TEST_F(SharedRights, aFolderThatGrantsOthersNothingKeepsNewFilesPrivate)
{
    // With Gruppen limited to its owner, the new folder gives others no write right, so the rights
    // follow the parent folder.
    ASSERT_TRUE(QFile::setPermissions(data_.path(QStringLiteral("Gruppen")),
                                      P::ReadOwner | P::WriteOwner | P::ExeOwner));
    ASSERT_EQ(gruppeAnlegen(data_.folder(), QStringLiteral("Klasse 3")).ausgang,
              Gruppenanlage::Ausgang::Angelegt);
    EXPECT_FALSE(QFileInfo(data_.path(QStringLiteral("Gruppen/Klasse 3"))).permissions() &
                 P::WriteOther);
}

} // namespace
} // namespace tpx
