/*
 * Tests whether a JPEG stream is recognised as holding its whole picture, judged by walking its
 * segments to the end marker. The inputs are two pictures encoded by Qt and several byte strings
 * put together by hand from a start marker, segments, scan data and an end marker. Each case is
 * cut, extended or malformed in one way, then read through an in-memory device.
 */
#include "builtin_actions/images/JpegCompleteness.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

// A photograph-like picture, so that its compressed data is long and holds every byte value.
QByteArray writtenJpeg(bool progressive)
{
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QByteArray segment(char marker, const QByteArray& payload)
{
    // A JPEG segment's length counts its own two bytes but not the marker, high byte first: a
    // payload of 10 gives 12, written 00 0C.
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF") + marker + char(length >> 8) + char(length & 0xFF) + payload;
}

const QByteArray kStart("\xFF\xD8", 2);
const QByteArray kEnd("\xFF\xD9", 2);
// These constants are built in the order they stand here, and the case table copies from them, so
// it has to stay below them.
const QByteArray kBaseline = writtenJpeg(false);
const QByteArray kProgressive = writtenJpeg(true);
// A scan's compressed data with a stuffed FF byte and a restart marker, which belong to the data.
const QByteArray kScan = segment('\xDA', QByteArray(10, '\x01')) + QByteArray("\x12\xFF\x00\x34\xFF\xD3\x56", 7);
// An Exif segment with a thumbnail inside: its end marker is not the picture's.
const QByteArray kExifWithThumbnail = segment('\xE1', QByteArray("Exif\0\0", 6) + kStart + kScan + kEnd);

struct CompletenessCase
{
    const char* name;
    QByteArray bytes;
    bool complete;
};

class JpegCompletenessTest : public ::testing::TestWithParam<CompletenessCase>
{
};

TEST_P(JpegCompletenessTest, OnlyAFileThatReachesItsEndMarkerHoldsTheWholePicture)
{
    // QBuffer needs a pointer to a changeable array, and the test parameter is const, hence the
    // copy.
    QByteArray bytes = GetParam().bytes;
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    EXPECT_EQ(JpegCompleteness::reachesEndOfImage(device), GetParam().complete);
}

// The thumbnail case cut at 14 bytes keeps the scan's marker, length and 10 header bytes but no
// picture data, so the one end marker in the file is the thumbnail's. The overlong segment
// declares 16 bytes where 5 are left, and the short one declares 1, less than its length field.
// The video header is split into two literals because the f of ftyp would otherwise be read as a
// further digit of \x18.
const CompletenessCase kJpegCases[] = {
    {"WrittenWhole", kBaseline, true},
    {"FirstTwoThousandBytes", kBaseline.left(2000), false},
    {"AllButTheEndMarker", kBaseline.chopped(2), false},
    {"ProgressiveWhole", kProgressive, true},
    {"ProgressiveCutAfterItsFirstScans", kProgressive.left(kProgressive.size() / 2), false},
    {"VideoAppendedAfterTheEnd",
     kBaseline
         + QByteArray("\0\0\0\x18"
                      "ftypmp42",
                      12)
         + QByteArray(4000, '\xFF'),
     true},
    {"StuffedBytesAndRestartsInTheScan", kStart + kScan + kEnd, true},
    {"ScanWithoutEnd", kStart + kScan, false},
    {"ThumbnailsEndIsNotThePictures", kStart + kExifWithThumbnail + kScan.left(14), false},
    {"ThumbnailThenWholePicture", kStart + kExifWithThumbnail + kScan + kEnd, true},
    {"FillBytesBeforeTheEnd", kStart + kScan + QByteArray("\xFF\xFF\xFF\xD9", 4), true},
    {"SegmentLongerThanTheFile", kStart + QByteArray("\xFF\xE0\x00\x10\x01\x02\x03", 7), false},
    {"SegmentLengthBelowItsOwnSize", kStart + QByteArray("\xFF\xE0\x00\x01", 4) + kEnd, false},
    {"NoStartMarker", kScan + kEnd, false},
    {"Empty", QByteArray(), false},
};

INSTANTIATE_TEST_SUITE_P(Cases, JpegCompletenessTest, ::testing::ValuesIn(kJpegCases), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
