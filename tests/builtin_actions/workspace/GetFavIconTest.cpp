/*
 * Tests the framing of small icons, first directly on painted images and then through a whole
 * fetch from a local server. Each painted icon has one corner pixel that differs from the rest, so
 * the colour of the frame can be told from the colour of the icon. The fetch tests pass a callback
 * that fills an optional, and the optional having a value means that the callback has run,
 * whatever image it brought.
 */
#include "builtin_actions/workspace/GetFavIcon.h"

#include "support/ImageBytes.h"
#include "support/LocalHttpServer.h"
#include "support/WaitFor.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Only the pixel at (0, 0) gets the corner colour, so a frame in that colour must have been read
// from exactly there.
QImage icon(int width, int height, const QColor& corner, const QColor& rest)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(rest);
    image.setPixelColor(0, 0, corner);
    return image;
}

struct FramingCase
{
    const char* name;
    QImage icon;
    bool framed;
    QColor background; // of the framed square
};

class GetFavIconFramingTest : public ::testing::TestWithParam<FramingCase>
{
};

TEST_P(GetFavIconFramingTest, SmallIconsAreFramedOnTheirCornerColour)
{
    const FramingCase& test = GetParam();
    const QImage result = GetFavIcon::framedIcon(test.icon);
    if (!test.framed) {
        EXPECT_EQ(result, test.icon);
        return;
    }
    ASSERT_EQ(result.size(), QSize(256, 256));
    // The icon, 2.5 times its size, in the middle; the square's colour around it; rounded corners.
    const int halfWidth = int(1.25 * test.icon.width());
    const int halfHeight = int(1.25 * test.icon.height());
    // For the 32 pixel icon halfWidth is 40, so the icon starts at x = 88 and the samples at 92
    // and 84 keep clear of the blended edge. For the 99 by 40 icon halfWidth is 123, which puts
    // the outer sample at x = 1, still on the square.
    EXPECT_EQ(result.pixelColor(128, 128), test.icon.pixelColor(test.icon.width() / 2, test.icon.height() / 2));
    EXPECT_EQ(result.pixelColor(128 - halfWidth + 4, 128), test.icon.pixelColor(1, test.icon.height() / 2));
    EXPECT_EQ(result.pixelColor(128 - halfWidth - 4, 128), test.background);
    EXPECT_EQ(result.pixelColor(128, 128 + halfHeight + 4), test.background);
    EXPECT_EQ(result.pixelColor(128, 5), test.background);
    EXPECT_EQ(result.pixelColor(0, 0).alpha(), 0);
}

// The limit lies at a width of 100: 99 by 40 is framed, while 100 by 20 comes back unchanged
// although it is lower.
const FramingCase kFramings[] = {
    {"ThirtyTwoPixelsFramedInItsCornerColour", icon(32, 32, Qt::blue, Qt::red), true, Qt::blue},
    {"TransparentCornerGivesWhite", icon(32, 32, Qt::transparent, Qt::red), true, Qt::white},
    {"NarrowerThanOneHundredIsFramed", icon(99, 40, Qt::green, Qt::red), true, Qt::green},
    {"OneHundredTwentyEightStaysAsItIs", icon(128, 128, Qt::blue, Qt::red), false, {}},
    {"OneHundredStaysAsItIs", icon(100, 20, Qt::blue, Qt::red), false, {}},
};

INSTANTIATE_TEST_SUITE_P(Icons, GetFavIconFramingTest, ::testing::ValuesIn(kFramings), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(GetFavIcon, ASmallFaviconOfAPageWithoutIconLinksComesBackFramed)
{
    // The page names no icon and is the answer to every other target, so a red picture can only
    // come from /favicon.ico.
    LocalHttpServer server([](const LocalHttpServer::Request& request) {
        if (request.target == "/favicon.ico")
            return LocalHttpServer::Answer {200, pngBytes(QSize(16, 16), Qt::red), "image/png"};
        return LocalHttpServer::Answer {200, "<html><head><title>Plain</title></head></html>", "text/html"};
    });
    GetFavIcon fetch;
    std::optional<QImage> result;
    fetch.grabFavIconWithImageURL(server.address() + "/page", [&](const QImage& image) { result = image; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->size(), QSize(256, 256));
}

TEST(GetFavIcon, AnAddressThatIsNoWebPageIsRefusedAtOnce)
{
    GetFavIcon fetch;
    std::optional<QImage> result;
    fetch.grabFavIconWithImageURL("not an address", [&](const QImage& image) { result = image; });
    // Checked without waiting, so the callback must have run before the call returned. A null
    // image still counts as a value here.
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isNull());
}

} // namespace
