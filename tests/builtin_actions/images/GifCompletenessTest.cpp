/*
 * Feeds whole and cut-off GIF bytes through an in-memory device to
 * GifCompleteness::holdsFirstPicture and compares its answer with the expected one. The cases are
 * put together from four byte pieces, cut at chosen places.
 */
#include "builtin_actions/images/GifCompleteness.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// A one-pixel GIF: the screen with a two-colour table, a graphic control extension, the picture with
// its data in one block, and the trailer.
const QByteArray kScreen = QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + QByteArray("\0\0\0\xFF\xFF\xFF", 6);
// The lengths are given because the data holds zero bytes, at which a QByteArray built from a
// plain literal would end.
const QByteArray kExtension("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);
const QByteArray kPicture("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
const QByteArray kTrailer("\x3B", 1);

struct GifCase
{
    const char* name;
    QByteArray bytes;
    bool complete;
};

class GifCompletenessTest : public ::testing::TestWithParam<GifCase>
{
};

TEST_P(GifCompletenessTest, OnlyAFileWithTheWholeFirstPictureCounts)
{
    QByteArray bytes = GetParam().bytes;
    // QBuffer reads from this array without owning it, so the local copy has to outlive the
    // device.
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    EXPECT_EQ(GifCompleteness::holdsFirstPicture(device), GetParam().complete);
}

// kScreen is 13 + 6 bytes, so left(16) stops halfway through the colour table.
const GifCase kCases[] = {
    {"Whole", kScreen + kExtension + kPicture + kTrailer, true},
    {"LaterFramesCutOff", kScreen + kExtension + kPicture + kExtension.left(3), true},
    {"CutInThePicturesData", kScreen + kExtension + kPicture.left(13), false},
    {"CutBeforeItsEndBlock", kScreen + kExtension + kPicture.chopped(1), false},
    {"CutInTheColourTable", kScreen.left(16), false},
    {"CutInAnExtension", kScreen + kExtension.left(5), false},
    {"TrailerBeforeAnyPicture", kScreen + kTrailer, false},
    {"NotAGif", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\0\0", 13) + kPicture, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, GifCompletenessTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
