/*
 * Checks lessonPicture, which draws a lesson's keyboard picture from that lesson's new characters,
 * and the reader of the curriculum list of new characters. Pixels are sampled through
 * lessonPictureTransform at key and finger rectangles. The bottom kLessonPictureBarRows rows are
 * scanned for every lesson of the real list and must stay white. The parser cases are lines of a
 * lesson number, a tab and the characters.
 */
#include "keyboard/keyboardlayout.h"
#include "keyboard/keyboardpainter.h"
#include "course/newcharacters.h"
#include "records/lektionsplan.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tpx {
namespace {

TEST(LessonPicture, isDrawnAt718By368)
{
    const QImage image = lessonPicture(1, QStringLiteral("asdfjklö "));
    EXPECT_EQ(image.size(), QSize(718, 368));
}

TEST(LessonPicture, newKeysKeepTheirColourAndOthersFade)
{
    const QImage image = lessonPicture(2, QStringLiteral("ei"));
    const QColor rose = faceColour(KeyFace::Rose);
    // Sample low on the left of the cap, away from the legends.
    const auto sample = [&](int key) {
        return image.pixelColor(lessonPictureTransform().map(keyRect(key).center() + QPoint(-10, 10)));
    };
    // A new key's red channel stays within 30 of the rose face, while an old key's green channel
    // lies more than 30 above the rose face's green.
    EXPECT_LT(std::abs(sample(18).red() - rose.red()), 30);
    EXPECT_GT(sample(46).green(), rose.green() + 30) << "C is not new in lesson 2";
}

// The archive's bar covers the bottom rows of the picture: the fingers and
// thumbs of every lesson end above it.
TEST(LessonPicture, nothingIsDrawnWhereTheArchiveBarLies)
{
    // The real curriculum list, found relative to the test data folder, so every lesson's actual
    // characters are drawn.
    const NewCharacters list = readNewCharacters(QDir::cleanPath(
        QStringLiteral(TIPPOMATIX_TEST_DATA_DIR "/../../curriculum/new-characters.txt")));
    ASSERT_TRUE(list.ok()) << list.message().toStdString();
    for (int lesson = 1; lesson <= KursLektionen; ++lesson) {
        const QImage image = lessonPicture(lesson, list->value(lesson));
        const int barTop = image.height() - kLessonPictureBarRows;
        int drawn = 0;
        // Any pixel that is not pure white counts as drawn.
        for (int y = barTop; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(drawn, 0) << "lesson " << lesson;
    }
    // The thumb of lesson 1's blank is still there, just above the bar.
    const QImage first = lessonPicture(1, QStringLiteral("asdfjklö "));
    // The finger rectangle is mapped into the picture and clipped to it, so the scan below never
    // reads outside the image.
    const QRect thumb = lessonPictureTransform()
                            .mapRect(fingerRect(fingers::Thumb, GuidanceForm::OneLine))
                            .intersected(first.rect());
    int thumbPixels = 0;
    for (int y = thumb.top(); y <= thumb.bottom(); ++y)
        for (int x = thumb.left(); x <= thumb.right(); ++x)
            thumbPixels += first.pixel(x, y) != qRgb(255, 255, 255);
    // More than a quarter of the clipped thumb rectangle must be drawn, so the thumb is really
    // there and not just clipped away.
    EXPECT_GT(thumbPixels, thumb.width() * thumb.height() / 4);
    EXPECT_LT(thumb.bottom(), first.height() - kLessonPictureBarRows);
}

TEST(LessonPicture, lessonWithoutNewCharactersStillDraws)
{
    const QImage image = lessonPicture(27, QString());
    EXPECT_EQ(image.size(), QSize(718, 368));
    EXPECT_FALSE(image.isNull());
}

TEST(NewCharacters, readsLessonsAndRefusesBadLines)
{
    // Lines starting with '#' are skipped, a CRLF ending is accepted, a trailing blank stays part
    // of the characters, and a lesson with nothing after the tab is still listed.
    const NewCharacters ok =
        parseNewCharacters(QStringLiteral("# comment\n1\tasdf \n2\tei\r\n3\t\n"));
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok->value(1), QStringLiteral("asdf "));
    EXPECT_EQ(ok->value(2), QStringLiteral("ei"));
    EXPECT_TRUE(ok->contains(3));

    // Refused in turn: a lesson that is not a number, lesson 31, the same lesson twice, and lesson
    // 0; each refusal must carry a message.
    for (const char *bad : {"x\tab\n", "31\tab\n", "1\ta\n1\tb\n", "0\ta\n"}) {
        const NewCharacters r = parseNewCharacters(QString::fromUtf8(bad));
        EXPECT_FALSE(r.ok()) << bad;
        EXPECT_FALSE(r.message().isEmpty()) << bad;
    }
    QTemporaryDir dir;
    // A file that does not exist is reported through the message as well.
    EXPECT_FALSE(readNewCharacters(dir.filePath(QStringLiteral("fehlt.txt"))).message().isEmpty());
}

TEST(NewCharacters, curriculumListNamesAllThirtyLessons)
{
    const NewCharacters list = readNewCharacters(QDir::cleanPath(
        QStringLiteral(TIPPOMATIX_TEST_DATA_DIR "/../../curriculum/new-characters.txt")));
    ASSERT_TRUE(list.ok()) << list.message().toStdString();
    EXPECT_EQ(list->size(), 30);
    EXPECT_EQ(list->firstKey(), 1);
    EXPECT_EQ(list->lastKey(), 30);
}

} // namespace
} // namespace tpx
