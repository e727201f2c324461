/*
 * Runs one image action per case through qb in the real application and compares the exit code,
 * the printed text and the files left in the folder. Each row of the case table brings a function
 * that makes its source, the action with its options, and the expected outcome. The rows cover
 * large pictures that must be written and sources that must be refused with a reason.
 */
#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/FakeNotificationServer.h"
#include "support/HostileFiles.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Encoding and decoding pictures of tens of megapixels takes seconds on a busy machine.
constexpr int kRunTimeoutMs = 300000;

// A picture of the size with a red top half, as a camera or an editor writes it.
QImage photograph(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The painter is a temporary that ends with this statement, so it has let go of the image
    // before the image is returned.
    QPainter(&image).fillRect(0, 0, size.width(), size.height() / 2, Qt::red);
    return image;
}

// The transformation is stored beside the pixels and does not turn them: a 7360 x 4912 picture
// stored with Rotate90 is meant to be seen as 4912 x 7360.
bool writePicture(const QString& path,
                  const QSize& size,
                  QImageIOHandler::Transformations stored = QImageIOHandler::TransformationNone)
{
    QImageWriter writer(path);
    writer.setTransformation(stored);
    return writer.write(photograph(size));
}

// A short write counts as a failure, so a case never runs on a source with fewer bytes than
// intended.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The first 2,000 bytes of a whole JPEG: a download broken off.
bool writeTruncatedJpeg(const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return QImageWriter(&buffer, "jpeg").write(photograph({640, 480})) && writeBytes(path, bytes.left(2000));
}

// One of the image bombs of the hostile files, made with the others in a folder apart.
bool writeBomb(const QString& path, const QString& bombName)
{
    // The folder and all the files made in it go when this function returns, so the bomb is copied
    // out first. A name that matches none of them gives false, which ends the case before the
    // application starts.
    const QTemporaryDir hostile;
    for (const HostileFiles::HostileFile& file : HostileFiles::make(hostile.path()))
        if (file.name == bombName)
            return QFile::copy(file.path, path);
    return false;
}

struct OutcomeCase
{
    const char* name;
    const char* action;
    QString source;
    // Makes the source at the given path; false ends the case.
    std::function<bool(const QString& path)> make;
    QVariantMap options;
    int exitCode;
    // Compared as a whole with what qb prints, so it is empty for a run that succeeds and holds
    // the full error text for one that fails.
    QString standardOutput;
    // The output next to the source, with the size read from its header; none when it fails.
    QString output;
    QSize outputSize;
};

class ImageRunOutcomeTest : public SessionBusTest, public ::testing::WithParamInterface<OutcomeCase>
{
};

// The real application runs the item for qb, which prints what the user is told of a failed run and
// exits as the run ended.
TEST_P(ImageRunOutcomeTest, LargePicturesAreWrittenAndUnreadableOnesFailWithTheirReason)
{
    const OutcomeCase& test = GetParam();
    TemporaryHome home;
    const FakeNotificationServer notifications(m_bus.connect("notifications"));
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString source = files.filePath(test.source);
    ASSERT_TRUE(test.make(source));
    // The case's map is shared, so a copy takes the options common to all cases. They would
    // replace a case's own value for the same key.
    QVariantMap options = test.options;
    options.insert({{"output_folder_option", "0"}, {"keep_originals", "1"}, {"output_quality", "90"}});
    ASSERT_TRUE(PreparedHome::writeGrid(home, {{"Pictures", test.action, options}}));
    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    const QbResult run = runQb({"run", "Pictures", "dragged", source}, m_bus.address(), {}, kRunTimeoutMs);
    EXPECT_EQ(run.exitCode, test.exitCode) << run.standardError.toStdString();
    EXPECT_EQ(run.standardOutput.toStdString(), test.standardOutput.toStdString());
    // The reason of a failed run is expected on standard output, so standard error stays empty in
    // every case.
    EXPECT_EQ(run.standardError.toStdString(), "");
    QStringList expectedFiles {test.source};
    if (!test.output.isEmpty()) {
        expectedFiles.append(test.output);
        // This size leaves a stored rotation out of account, so the portrait passes only if its
        // output's pixels are themselves 4912 wide and 7360 high.
        EXPECT_EQ(QImageReader(files.filePath(test.output)).size(), test.outputSize);
    }
    // The source was put in first but need not sort first: "scan.jpg" comes before "scan.png".
    expectedFiles.sort();
    // The folder must hold the source, the expected output and nothing else, so a refused run may
    // leave no partial file behind. QDir::System is needed for the named pipe, which QDir::Files
    // alone would not list.
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files | QDir::System, QDir::Name), expectedFiles);
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

const QVariantMap kConvertToJpeg {{"output_format", "0"}, {"convert_only", "1"}};
const QVariantMap kConvertToPng {{"output_format", "1"}, {"convert_only", "1"}};
// Only the width is given and the height follows the picture's shape: 8000 x 6000 becomes 1024 x
// 768, as 1024 * 6000 / 8000 = 768.
const QVariantMap kResizeToJpeg {{"output_format", "0"}, {"output_width", "1024"}};

// An output that would have its source's name gets a suffix, as camera.jpg gives
// camera-resized.jpg, while scan.png simply gives scan.jpg. The bombs have about 268 and 3,600
// megapixels, over the limit of 134 that the messages name; the largest pictures to be written
// have 48.
const OutcomeCase kOutcomes[] = {
    {"ThirtySixMegapixelPortraitConverted",
     "Convert Images",
     "portrait.jpg",
     [](const QString& path) {
         return writePicture(path, {7360, 4912}, QImageIOHandler::TransformationRotate90);
     },
     kConvertToJpeg,
     0,
     "",
     "portrait-converted.jpg",
     {4912, 7360}},
    {"FortyEightMegapixelJpegConvertedToPng",
     "Convert Images",
     "camera.jpg",
     [](const QString& path) {
         return writePicture(path, {8000, 6000});
     },
     kConvertToPng,
     0,
     "",
     "camera.png",
     {8000, 6000}},
    {"FortyEightMegapixelJpegResized",
     "Resize Images",
     "camera.jpg",
     [](const QString& path) {
         return writePicture(path, {8000, 6000});
     },
     kResizeToJpeg,
     0,
     "",
     "camera-resized.jpg",
     {1024, 768}},
    {"FortyEightMegapixelPngResized",
     "Resize Images",
     "scan.png",
     [](const QString& path) {
         return writePicture(path, {8000, 6000});
     },
     kResizeToJpeg,
     0,
     "",
     "scan.jpg",
     {1024, 768}},
    {"SixteenThousandSquareBombRefused",
     "Convert Images",
     "bomb.png",
     [](const QString& path) { return writeBomb(path, "16k square colour PNG"); },
     kConvertToJpeg,
     1,
     "Error: No image could be converted\nbomb.png: The picture is too large: 16384 x 16384 pixels, more than 134 "
     "megapixels\n",
     {},
     {}},
    {"SixtyThousandSquareBombRefused",
     "Resize Images",
     "bomb.png",
     [](const QString& path) { return writeBomb(path, "60k square colour PNG"); },
     kResizeToJpeg,
     1,
     "Error: No image could be resized\nbomb.png: The picture is too large: 60000 x 60000 pixels, more than 134 "
     "megapixels\n",
     {},
     {}},
    {"TruncatedJpegRefused",
     "Resize Images",
     "broken.jpg",
     writeTruncatedJpeg,
     kResizeToJpeg,
     1,
     "Error: No image could be resized\nbroken.jpg: The file ends before its picture does\n",
     {},
     {}},
    {"NamedPipeRefused",
     "Convert Images",
     "fifo.png",
     HostileFiles::makeNamedPipe,
     kConvertToJpeg,
     1,
     "Error: No image could be converted\nfifo.png: It is not a regular file\n",
     {},
     {}},
    {"LinkToAnEndlessDeviceRefused",
     "Resize Images",
     "zero.png",
     [](const QString& path) { return QFile::link("/dev/zero", path); },
     kResizeToJpeg,
     1,
     "Error: No image could be resized\nzero.png: It is not a regular file\n",
     {},
     {}},
    // Sparse: a picture's first bytes, then a gigabyte of nothing that takes no room on the disk.
    {"FileBeyondAGigabyteRefused",
     "Convert Images",
     "huge.png",
     [](const QString& path) {
         // The file begins as a real PNG, so only its length can be the reason given. It is
         // extended to 1025 MB, one more than the 1024 MB in the message.
         QFile file(path);
         return file.open(QIODevice::WriteOnly) && QImageWriter(&file, "png").write(photograph({64, 48}))
             && file.resize(1025LL * 1024 * 1024);
     },
     kConvertToJpeg,
     1,
     "Error: No image could be converted\nhuge.png: The file is larger than 1024 MB\n",
     {},
     {}},
};

// The case's name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ImageRunOutcomeTest, ::testing::ValuesIn(kOutcomes), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
