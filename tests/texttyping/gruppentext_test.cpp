#include "platform/rtf.h"
#include "records/filelimits.h"
#include "records/gruppeneinstellungen.h"
#include "records/satzspeicher.h"
#include "support/tempdatafolder.h"
#include "texttyping/gruppentext.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tpx {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kNichtGefunden =
    u"Der Text für deine Gruppe wurde nicht gefunden. Bitte sag deiner Lehrkraft Bescheid."_s;

class GruppentextLaden : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.ok());
        ASSERT_EQ(gruppeAnlegen(data.folder(), u"3a"_s).ausgang, Gruppenanlage::Ausgang::Angelegt);
    }
    void record106(const QString &name)
    {
        Satzspeicher settings(data.folder().gruppeneinstellungen(u"3a/"_s).path());
        ASSERT_TRUE(
            settings.writeString(gruppensatz::gruppeText, name, CreateMode::ExistingOnly).ok());
    }
    Gruppentext laden() const { return gruppentextLaden(data.folder(), u"3a/"_s); }

    test::TempDataFolder data;
};

TEST_F(GruppentextLaden, shippedTextGivesItsPlainTextWithUmlauts)
{
    // A new group's settings are the template's: the first shipped text.
    const Gruppentext text = laden();
    EXPECT_EQ(text.name, u"Text_001.txt"_s);
    ASSERT_TRUE(text.text.ok()) << text.text.message().toStdString();
    EXPECT_TRUE(text.text.value().startsWith(u"Der kleine Igel sucht ein Zuhause\r\nEs war"_s));
    EXPECT_TRUE(text.text.value().contains(u"Blätter"_s));
}

TEST_F(GruppentextLaden, documentEndingInALineBreakKeepsItsLastParagraphEnd)
{
    QFile file(data.path(u"Data/Texte/Eigen.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(rtf::writeDocument(u"Öl\r\n"_s)), 0);
    file.close();
    record106(u"Eigen.txt"_s);
    EXPECT_EQ(laden().text.value(), u"Öl\r\n"_s);
}

TEST_F(GruppentextLaden, aTextIsLoadedUpToItsLimitAndRefusedAboveWithAMessage)
{
    // A pupil may write the group's text: one planted of gigabytes must not
    // keep the child's window busy.
    const QByteArray document = rtf::writeDocument(u"Öl"_s);
    const QString path = data.path(u"Data/Texte/Gross.txt"_s);
    record106(u"Gross.txt"_s);
    for (const qint64 delta : {-1, 0, 1}) {
        SCOPED_TRACE(delta);
        QByteArray bytes = document;
        // Blanks after the closing brace are no part of the document.
        bytes.resize(kTextFileLimit + delta, ' ');
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        const Gruppentext text = laden();
        ASSERT_EQ(text.text.ok(), delta <= 0) << text.text.message().toStdString();
        if (text.text.ok()) {
            EXPECT_EQ(text.text.value(), u"Öl"_s);
        } else {
            EXPECT_TRUE(text.text.message().contains(u"Bitte sag deiner Lehrkraft Bescheid"_s));
            EXPECT_TRUE(text.text.message().contains(dateiZuGrossText(path, kTextFileLimit)))
                << text.text.message().toStdString();
        }
    }
}

// What the child is told when the group's text can't be loaded; the stored
// name is kept for LblBib(2).
TEST_F(GruppentextLaden, missingTextIsToldInWordsAChildUnderstands)
{
    ASSERT_TRUE(QDir(data.path(u"Data/Texte"_s)).mkdir(u"Ordner.txt"_s));
    struct Case {
        QString name;
        bool withReason; // the refusal of the path is added for the teacher
    };
    const Case cases[] = {
        {QString(), false},
        {u"Weg.txt"_s, false},
        {u"Ordner.txt"_s, false}, // a folder is no text
        {u"../TPX.ein"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        record106(c.name);
        const Gruppentext text = laden();
        EXPECT_EQ(text.name, c.name);
        EXPECT_FALSE(text.text.ok());
        EXPECT_TRUE(text.text.message().startsWith(kNichtGefunden));
        EXPECT_EQ(text.text.message().size() > kNichtGefunden.size(), c.withReason);
    }
}

} // namespace
} // namespace tpx
