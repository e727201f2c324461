/*
 * Checks which image sizes and pixel formats are admitted under the memory limit for decoding, and
 * how that limit reads in megapixels. The table pairs real camera sizes with oversized ones and
 * probes both sides of the boundary.
 */
#include "platform/gui/ImageDecodingLimit.h"

#include <gtest/gtest.h>

namespace {

struct LimitCase
{
    const char* name;
    QSize size;
    QImage::Format format;
    bool admitted;
};

class ImageDecodingLimitTest : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(ImageDecodingLimitTest, CameraPicturesFitAndImageBombsDoNot)
{
    const LimitCase& test = GetParam();
    EXPECT_EQ(ImageDecodingLimit::admits(test.size, test.format), test.admitted);
}

// Cost is width times height times bytes a pixel, with at least 4 bytes counted. The one-bit
// picture of 12288 squared thus counts as about 604 million bytes and is refused. At 60000 squared
// the pixel count alone exceeds a 32-bit int.
const LimitCase kCases[] = {
    {"ThirtySixMegapixelCamera", {7360, 4912}, QImage::Format_RGB32, true},
    {"FortyEightMegapixelCamera", {8000, 6000}, QImage::Format_RGB32, true},
    {"HundredMegapixelCamera", {11648, 8736}, QImage::Format_RGB32, true},
    {"SixteenBitsASampleCountTwice", {8000, 6000}, QImage::Format_RGBA64, true},
    {"HundredMegapixelsAtSixteenBits", {11648, 8736}, QImage::Format_RGBA64, false},
    // 512 MB to the byte, then one row more.
    {"ExactlyTheLimit", {16384, 8192}, QImage::Format_ARGB32, true},
    {"OneRowBeyond", {16384, 8193}, QImage::Format_ARGB32, false},
    // Fewer bits a pixel are counted as 32, as Qt's readers count them.
    {"OneBitBombCountedAtThirtyTwo", {12288, 12288}, QImage::Format_Mono, false},
    {"SixteenThousandSquare", {16384, 16384}, QImage::Format_ARGB32, false},
    {"SixtyThousandSquare", {60000, 60000}, QImage::Format_ARGB32, false},
    {"UnknownFormatCountedAtThirtyTwo", {8000, 6000}, QImage::Format_Invalid, true},
    {"Empty", {0, 100}, QImage::Format_RGB32, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImageDecodingLimitTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(ImageDecodingLimitMessageTest, TheLimitInMegapixels)
{
    // 536870912 bytes at 4 a pixel are 134.2 million pixels, and at 8 they are 67.1 million; the
    // fraction is dropped.
    EXPECT_EQ(ImageDecodingLimit::megapixels(QImage::Format_RGB32), 134);
    EXPECT_EQ(ImageDecodingLimit::megapixels(QImage::Format_RGBA64), 67);
}

} // namespace
