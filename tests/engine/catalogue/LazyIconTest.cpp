/*
 * Checks that an icon built from a drawing function calls it on the first request for a size, not
 * before, and keeps the result for later requests, even a null one.
 */
#include "engine/catalogue/LazyIcon.h"

#include <gtest/gtest.h>

namespace {

TEST(LazyIcon, DrawsEachSizeOnceWhenFirstAskedFor)
{
    QList<int> drawn;
    const LazyIcon icon([&drawn](int side) {
        drawn.append(side);
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    });
    EXPECT_TRUE(drawn.isEmpty());

    const QImage large = icon.image(512);
    EXPECT_EQ(large.size(), QSize(512, 512));
    EXPECT_EQ(icon.image(32).size(), QSize(32, 32));
    // Equal cache keys show that the second request shares the first one's image data, not an
    // equal picture drawn again.
    EXPECT_EQ(icon.image(512).cacheKey(), large.cacheKey());
    icon.image(32);
    EXPECT_EQ(drawn, (QList<int> {512, 32}));
}

TEST(LazyIcon, AMissingPictureIsLookedForOnce)
{
    int drawings = 0;
    const LazyIcon icon([&drawings](int) {
        ++drawings;
        return QImage();
    });
    EXPECT_TRUE(icon.image(64).isNull());
    EXPECT_TRUE(icon.image(64).isNull());
    EXPECT_EQ(drawings, 1);
}

} // namespace
