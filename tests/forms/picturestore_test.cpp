#include "forms/artwork.h"
#include "forms/picturestore.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <optional>

using namespace tpx;

namespace {

QImage pixels(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct PictureCase {
    const char *name;
    QString resource;
    bool onTheList;
};

// Whether decoded ahead or read when asked for, once or twice: the same
// picture as the one read directly, with its transparency.
TEST(PictureStore, aPictureIsTheSameWhereverItComesFrom)
{
    const std::vector<PictureCase> cases = {
        {"large picture without transparency, decoded ahead", art::titelseite, true},
        {"button with transparency, decoded ahead", art::knopfEnde, true},
        {"picture not on the list", art::uebungHintergrund, false},
    };
    const PictureStore store({art::titelseite, art::knopfEnde});
    for (const PictureCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = pixels(QPixmap(c.resource));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(pixels(picture(c.resource)), expected) << "first time";
        EXPECT_EQ(pixels(picture(c.resource)), expected) << "second time";
    }
}

TEST(PictureStore, aPictureThatCantBeReadIsNullAsWithoutAStore)
{
    const QString missing = QStringLiteral(":/art/gibt_es_nicht.png");
    const PictureStore store({missing, art::knopfEnde});
    EXPECT_TRUE(picture(missing).isNull());
    EXPECT_FALSE(picture(art::knopfEnde).isNull());
}

// A start that ends at once (a second copy) ends the store in the middle of
// its decoding; nothing is left running on the pictures.
TEST(PictureStore, aStoreEndedWhileDecodingLeavesNothingBehind)
{
    for (int i = 0; i < 5; ++i) {
        std::optional<PictureStore> store;
        store.emplace(QStringList{art::titelseite, art::uebungHintergrund,
                                  art::fliessbandHintergrund, art::knopfEnde});
        store.reset();
        EXPECT_EQ(PictureStore::current(), nullptr);
    }
    EXPECT_FALSE(picture(art::titelseite).isNull());
}

} // namespace
