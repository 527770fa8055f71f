/*
 * Tests DataFolderBuilder, which builds a data folder into a destination from a source folder and
 * a folder of lesson pictures, and lists what it created and what failed in a BuildReport. The
 * fixture makes a white 4×4 BMP for each of the KursLektionen lessons, plus a source holding the
 * project's group template, one text and a .gitkeep. The tests check the built folder, that files
 * already present are never overwritten, the example group, and that missing inputs or an
 * unwritable destination show as errors.
 */
#include "records/datafolder.h"
#include "records/datafolderbuilder.h"
#include "records/kinderkonto.h"
#include "records/lektionsplan.h"
#include "support/filebytes.h"
#include "support/tempdatafolder.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tpx {
namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using test::putFile;

class DataFolderBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        pictures = dir.filePath("bilder");
        QImage blank(4, 4, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QDir().mkpath(pictures);
        // One picture for each lesson from 1 to KursLektionen, since the build reports any picture
        // that is missing.
        for (int n = 1; n <= KursLektionen; ++n)
            blank.save(pictures + QStringLiteral("/Lektion%1.bmp").arg(n), "BMP");
        source = dir.filePath("quelle");
        // The template is copied from the project's own data so that the build and the example
        // group get a real template.
        putFile(source + "/Gruppen/TPX.ein",
                fileBytes(QString::fromUtf8(version::sourceDataDir) + "/Gruppen/TPX.ein"));
        putFile(source + "/Data/Texte/Text_001.txt", "{\\rtf1 Hallo}");
        // An empty placeholder in the source; the build must not copy it into the destination.
        putFile(source + "/Data/Tastatur/.gitkeep", "");
        builder.setSourceDir(source);
        builder.setPicturesDir(pictures);
    }
    QString dest() const { return dir.filePath("ziel") + "/"; }

    QTemporaryDir dir;
    QString pictures;
    QString source;
    DataFolderBuilder builder;
};

TEST_F(DataFolderBuilderTest, buildsAFolderThatPassesTheMarkerTest)
{
    // PfadVorhanden ignores case, so "tpx.ein" finds the copied "TPX.ein". Lessons 1 and 30 show
    // the pictures are all there, and without the example no group folder is made.
    const BuildReport report = builder.build(dest());
    ASSERT_TRUE(report.ok()) << report.errors.join('\n').toStdString();
    EXPECT_TRUE(PfadVorhanden(dest() + "Gruppen/tpx.ein"));
    EXPECT_TRUE(PfadVorhanden(dest() + "Data/Tastatur/Lektion1.bmp"));
    EXPECT_TRUE(PfadVorhanden(dest() + "Data/Tastatur/Lektion30.bmp"));
    EXPECT_TRUE(PfadVorhanden(dest() + "Data/Texte/Text_001.txt"));
    EXPECT_FALSE(QFile::exists(dest() + "Data/Tastatur/.gitkeep"));
    EXPECT_TRUE(report.created.contains("Gruppen/TPX.ein"));
    EXPECT_TRUE(QDir(dest() + "Gruppen").entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// An existing "text_001.txt" counts as "Text_001.txt", so the builder keeps its content and adds
// no second spelling. A second build creates nothing and leaves an account's stored lesson as it
// was.
TEST_F(DataFolderBuilderTest, neverOverwritesFilesOfAFolderInUse)
{
    putFile(dest() + "Data/Texte/text_001.txt", "eigener Text");
    putFile(dest() + "Gruppen/TPX.ein", "alt");
    builder.setExample(true);
    const BuildReport report = builder.build(dest());
    // The old template is not a whole template, but it is the teacher's file.
    EXPECT_EQ(fileBytes(dest() + "Gruppen/TPX.ein"), QByteArray("alt"));
    EXPECT_EQ(fileBytes(dest() + "Data/Texte/text_001.txt"), QByteArray("eigener Text"));
    EXPECT_FALSE(QFile::exists(dest() + "Data/Texte/Text_001.txt"));
    EXPECT_TRUE(report.ok()) << report.errors.join('\n').toStdString();

    ASSERT_TRUE(Kinderkonto(dest() + "Gruppen/Klasse 1/Anna._")
                    .schreibe(Kontosatz::KontoLektion, Satzwert::fromLong(9)));
    const BuildReport again = builder.build(dest());
    EXPECT_TRUE(again.ok());
    EXPECT_TRUE(again.created.isEmpty()) << again.created.join(' ').toStdString();
    EXPECT_TRUE(Kinderkonto(dest() + "Gruppen/Klasse 1/Anna._").lies(Kontosatz::KontoLektion) == 9);
}

TEST_F(DataFolderBuilderTest, theExampleHasOneGroupWithAnnaAndBen)
{
    builder.setExample(true);
    const BuildReport report = builder.build(dest());
    ASSERT_TRUE(report.ok()) << report.errors.join('\n').toStdString();
    // The example group's template is a byte-for-byte copy of the top-level one, whatever that
    // holds.
    EXPECT_EQ(fileBytes(dest() + "Gruppen/Klasse 1/TPX.ein"),
              fileBytes(dest() + "Gruppen/TPX.ein"));
    for (const char *name : {"Anna", "Ben"}) {
        const Kinderkonto konto(dest() + "Gruppen/Klasse 1/" + name + "._");
        EXPECT_TRUE(konto.lies(Kontosatz::KontoKennung) == 0) << name;
        EXPECT_TRUE(konto.lies(Kontosatz::KontoWdh) == 3) << name;
    }
}

TEST_F(DataFolderBuilderTest, aMissingPictureOrTemplateIsReported)
{
    // With picture 17 and the template missing, both are named in the errors, and the build goes
    // on past them: picture 16 is still copied.
    QFile::remove(pictures + "/Lektion17.bmp");
    QFile::remove(source + "/Gruppen/TPX.ein");
    const BuildReport report = builder.build(dest());
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(report.errors.join('\n').contains("Lektion17.bmp"));
    EXPECT_TRUE(report.errors.join('\n').contains("TPX.ein"));
    EXPECT_TRUE(QFile::exists(dest() + "Data/Tastatur/Lektion16.bmp"));
}

TEST_F(DataFolderBuilderTest, anUnwritableDestinationIsReported)
{
    putFile(dir.filePath("datei"), "x");
    // The destination lies below a plain file, so it cannot be made; the report fails and the file
    // keeps its content.
    const BuildReport report = builder.build(dir.filePath("datei/ziel"));
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(fileBytes(dir.filePath("datei")), QByteArray("x"));
}

TEST(TempDataFolder, buildsFromTheProjectDataWithStandInPictures)
{
    test::TempDataFolder::Options options;
    options.example = true;
    const test::TempDataFolder data(options);
    ASSERT_TRUE(data.ok()) << data.errors().join('\n').toStdString();
    EXPECT_TRUE(PfadVorhanden(data.path("Gruppen/TPX.ein")));
    EXPECT_TRUE(PfadVorhanden(data.path("Data/Tastatur/Lektion1.bmp")));
    EXPECT_TRUE(PfadVorhanden(data.path("Gruppen/Klasse 1/Ben._")));
    // The root ends in '/', so relative paths can be appended to it directly.
    EXPECT_TRUE(data.root().endsWith('/'));
}

} // namespace
} // namespace tpx
