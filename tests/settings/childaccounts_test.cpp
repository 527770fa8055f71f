// The accounts of a group as the accounts window handles them: the list read
// from the folder (never made when it is gone), a new account under a typed
// name, and the deletion of a listed one.
#include "records/fileseams.h"
#include "records/kinderkonto.h"
#include "records/safefiles.h"
#include "settings/childaccounts.h"
#include "support/foldersnapshot.h"
#include "support/tempdatafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

namespace tpx {
namespace {

using namespace Qt::Literals::StringLiterals;
using Ausgang = Namenseingabe::Ausgang;

// Each test works on a fresh copy of the example data folder, whose group Klasse 1 starts with the
// accounts Anna._ and Ben._, and on one ChildAccounts bound to that group.
class ChildAccountsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(data.ok()) << data.errors().join('\n').toStdString(); }
    // A snapshot of the whole Gruppen folder, compared before and after to prove that nothing was
    // made.
    test::FolderSnapshot gruppen() const { return test::folderSnapshot(data.path(u"Gruppen"_s)); }

    test::TempDataFolder data{{.example = true, .picturesDir = {}}};
    // The group is passed as a path relative to Gruppen, with its trailing slash.
    ChildAccounts konten{data.folder(), u"Klasse 1/"_s};
};

TEST_F(ChildAccountsTest, theListHoldsTheAccountFilesOfTheGroupAlphabetically)
{
    // Opening for writing creates an empty file. The hidden dot file and the folder named like an
    // account are both left out of the list.
    QFile(data.path(u"Gruppen/Klasse 1/carla._"_s)).open(QIODevice::WriteOnly);
    QFile(data.path(u"Gruppen/Klasse 1/.versteckt._"_s)).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir().mkdir(data.path(u"Gruppen/Klasse 1/Ordner._"_s)));
    ASSERT_TRUE(konten.listeLesen().ok());
    EXPECT_EQ(konten.liste(), (QStringList{u"Anna._"_s, u"Ben._"_s, u"carla._"_s}));
}

TEST_F(ChildAccountsTest, aGroupThatIsGoneOrAwayGivesAMessageAndAnEmptyListAndIsNotMade)
{
    ASSERT_TRUE(konten.listeLesen().ok());
    // An injected EIO makes the folder read fail as if the data folder were unreachable. The
    // message says so, and the list from the first read is emptied.
    injectFileFault(EIO);
    const Result<void> weg = konten.listeLesen();
    clearFileFault();
    EXPECT_TRUE(weg.message().contains(u"nicht erreichbar"_s)) << weg.message().toStdString();
    EXPECT_TRUE(konten.liste().isEmpty());

    ASSERT_TRUE(QDir(data.path(u"Gruppen/Klasse 1"_s)).removeRecursively());
    const test::FolderSnapshot vorher = gruppen();
    const Result<void> geloescht = konten.listeLesen();
    EXPECT_TRUE(geloescht.message().contains(u"Klasse 1"_s));
    EXPECT_TRUE(geloescht.message().contains(u"gibt es nicht mehr"_s));
    EXPECT_TRUE(konten.liste().isEmpty());
    EXPECT_EQ(konten.anlegen(u"Clara"_s).ausgang, Ausgang::Fehler);
    // Creating in the vanished group fails, and no folder reappears in Gruppen.
    EXPECT_EQ(gruppen(), vorher);
}

TEST_F(ChildAccountsTest, aTypedNameCreatesAnAccountOrFindsItsTwinOrIsRefused)
{
    struct Fall {
        QString name;
        Ausgang ausgang;
        QStringList liste; // after the call
        // zeile is the row of the new entry in the list after the call, or -1 when nothing was
        // created.
        int zeile;
    };
    const QStringList zwei{u"Anna._"_s, u"Ben._"_s};
    const Fall faelle[] = {
        {QString(), Ausgang::Leer, zwei, -1},
        {u"anna"_s, Ausgang::Vorhanden, zwei, -1},
        {u"a/b"_s, Ausgang::Abgelehnt, zwei, -1},
        {u"Clara"_s, Ausgang::Angelegt, {u"Anna._"_s, u"Ben._"_s, u"Clara._"_s}, 2},
        {u"Aaron"_s, Ausgang::Angelegt, {u"Aaron._"_s, u"Anna._"_s, u"Ben._"_s, u"Clara._"_s}, 0},
    };
    ASSERT_TRUE(konten.listeLesen().ok());
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name.toStdString());
        const Namenseingabe eingabe = konten.anlegen(f.name);
        EXPECT_EQ(eingabe.ausgang, f.ausgang);
        // Only a refused name carries a message.
        EXPECT_EQ(eingabe.meldung.isEmpty(), f.ausgang != Ausgang::Abgelehnt);
        EXPECT_EQ(eingabe.zeile, f.zeile);
        EXPECT_EQ(konten.liste(), f.liste);
    }
    // The case-differing twin was found, not made. A new account is 12800 bytes.
    EXPECT_FALSE(QFile::exists(data.path(u"Gruppen/Klasse 1/anna._"_s)));
    EXPECT_EQ(QFileInfo(data.path(u"Gruppen/Klasse 1/Clara._"_s)).size(), 12800);
}

TEST_F(ChildAccountsTest, aDeletionReadsTheListAgainAlsoWhenTheAccountWasGoneAlready)
{
    ASSERT_TRUE(konten.listeLesen().ok());
    ASSERT_TRUE(konten.loeschen(u"Ben._"_s).ok());
    EXPECT_EQ(konten.liste(), QStringList{u"Anna._"_s});
    ASSERT_TRUE(QFile::remove(data.path(u"Gruppen/Klasse 1/Anna._"_s)));
    // Anna._ is removed behind the object's back. The deletion still reports it gone and reads the
    // list again, now empty.
    const Result<void> weg = konten.loeschen(u"Anna._"_s);
    EXPECT_TRUE(weg.message().contains(u"gibt es nicht mehr"_s));
    EXPECT_TRUE(konten.liste().isEmpty());
}

} // namespace
} // namespace tpx
