#include "engine/catalogue/ResourceImages.h"

#include "platform/gui/ImageHelpers.h"
#include "platform/os/ResourceLocations.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The same pixels, whichever format each was read in: a PNG file holds unpremultiplied colour.
bool alike(const QImage& first, const QImage& second)
{
    return first.convertToFormat(QImage::Format_ARGB32) == second.convertToFormat(QImage::Format_ARGB32);
}

// Every picture drawn in advance at build time is what its SVG gives at that size, and is what is
// read when that size is asked for.
TEST(ResourceImagesTest, APictureDrawnInAdvanceIsItsSvgAtThatSize)
{
    const QDir resources(ResourceLocations::resourcesDirectory());
    const QRegularExpression drawnName(QStringLiteral("^(.+)@(\\d+)\\.png$"));
    int drawn = 0;
    for (const QString& fileName : resources.entryList({QStringLiteral("*@*.png")}, QDir::Files)) {
        const QRegularExpressionMatch match = drawnName.match(fileName);
        ASSERT_TRUE(match.hasMatch()) << fileName.toStdString();
        const QString name = match.captured(1);
        const int side = match.captured(2).toInt();
        const QImage fromSvg = ImageHelpers::readImageFile(resources.filePath(name + ".svg"), "svg", QSize(side, side));
        const QImage read = ResourceImages::imageNamed(name, side);
        EXPECT_EQ(read.size(), QSize(side, side)) << fileName.toStdString();
        EXPECT_TRUE(alike(read, fromSvg)) << fileName.toStdString();
        ++drawn;
    }
    // The tray's five pictures, light and dark, on standard and double-density screens.
    EXPECT_EQ(drawn, 20);
}

TEST(ResourceImagesTest, ASizeNotDrawnInAdvanceIsDrawnFromTheSvg)
{
    const QImage image = ResourceImages::imageNamed(QStringLiteral("statusitem"), 20);
    ASSERT_EQ(image.size(), QSize(20, 20));
    EXPECT_TRUE(alike(image,
                      ImageHelpers::readImageFile(ResourceLocations::resourcePath(QStringLiteral("statusitem.svg")),
                                                  "svg", QSize(20, 20))));
}

TEST(ResourceImagesTest, AnUnknownNameHasNoPicture)
{
    EXPECT_TRUE(ResourceImages::imageNamed(QStringLiteral("no-such-picture"), 19).isNull());
}

} // namespace
