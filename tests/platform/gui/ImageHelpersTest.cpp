/*
 * Checks the image helpers through real pixels and real files. Small pictures are painted in
 * memory, written to a temporary directory where a path is needed, passed through a helper, and
 * judged by size and by the colour at chosen positions. The flat colours and stripes let a single
 * sampled pixel tell which part of which source ended up there. Failures are told apart by what
 * comes back: a null image, and for loading and saving also the text left in the error argument.
 * Each test builds its own inputs, so no order between tests matters.
 */
#include "platform/gui/ImageHelpers.h"

#include "support/LogCapture.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <thread>

namespace {

QImage solidImage(const QSize& size, const QColor& color)
{
    // A new QImage of a given size holds undefined pixels until it is filled.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The file lives only as long as the caller's temporary directory. The save is checked with EXPECT
// because ASSERT returns without a value, which a function returning a QString cannot do.
QString writeImage(const QTemporaryDir& dir, const QString& name, const QImage& image)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
    return path;
}

// Columns of four colours, so every drawn position can be told apart.
QImage stripedImage()
{
    QImage image(4, 3, QImage::Format_ARGB32_Premultiplied);
    const QColor stripes[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y)
            image.setPixelColor(x, y, stripes[x]);
    }
    return image;
}

TEST(ImageHelpers, RecompositeDrawsTheWholeImageIntoTheSquare)
{
    QImage halves = solidImage({40, 20}, Qt::red);
    // The painter is a temporary, so it is destroyed at the end of this statement and painting on
    // the image has ended before the image is read.
    QPainter(&halves).fillRect(20, 0, 20, 20, Qt::blue);

    const QImage square = ImageHelpers::recomposite(halves, 10);
    ASSERT_EQ(square.size(), QSize(10, 10));
    EXPECT_EQ(square.pixelColor(1, 5), QColor(Qt::red));
    EXPECT_EQ(square.pixelColor(8, 5), QColor(Qt::blue));

    // The side is given in points: 10 points at a ratio of 2.0 make 20 pixels, and the result
    // carries the ratio with it.
    const QImage sharp = ImageHelpers::recomposite(halves, 10, 2.0);
    EXPECT_EQ(sharp.size(), QSize(20, 20));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);

    // A side of 0 and a null source both give a null image rather than an empty canvas.
    EXPECT_TRUE(ImageHelpers::recomposite(halves, 0).isNull());
    EXPECT_TRUE(ImageHelpers::recomposite(QImage(), 10).isNull());
}

class RepeatImage : public testing::TestWithParam<int>
{
};

TEST_P(RepeatImage, RepeatsFromTheLeftEdgeUntilTheWidthIsFilled)
{
    const QImage stripes = stripedImage();
    const int width = GetParam();
    const QImage repeated = ImageHelpers::repeatImage(stripes, width);
    ASSERT_EQ(repeated.size(), QSize(width, stripes.height()));
    // The source column is x modulo 4. At width 10 two whole copies fill columns 0 to 7, and
    // columns 8 and 9 are red and green again, from a third copy cut off at the edge.
    for (int x = 0; x < width; ++x)
        EXPECT_EQ(repeated.pixelColor(x, 1), stripes.pixelColor(x % 4, 1)) << "column " << x;
}

// Widths 1 and 3 cut the first copy short, 4 fits one copy exactly, and 10 ends in the middle of a
// copy.
INSTANTIATE_TEST_SUITE_P(Widths, RepeatImage, testing::Values(1, 3, 4, 10));

// Half a point wide at twice the pixel density: its width truncates to 0, and the copies still advance.
TEST(ImageHelpers, RepeatImageOfLessThanAPointAdvancesOnePointAtATime)
{
    QImage sliver = solidImage({1, 3}, Qt::red);
    sliver.setDevicePixelRatio(2.0);
    const QImage repeated = ImageHelpers::repeatImage(sliver, 3);
    // The requested 3 points become 6 pixels at the source's ratio of 2, while the height stays
    // the source's 3 pixels.
    ASSERT_EQ(repeated.size(), QSize(6, 3));
    // One point is two pixels here, so the one-pixel copies land on pixels 0, 2 and 4 and leave 1,
    // 3 and 5 transparent. A step of 0 points would never reach the right edge.
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(repeated.pixelColor(x, 1), x % 2 == 0 ? QColor(Qt::red) : QColor(Qt::transparent)) << "pixel " << x;
}

TEST(ImageHelpers, RepeatImageOfNothingIsNothing)
{
    EXPECT_TRUE(ImageHelpers::repeatImage(stripedImage(), 0).isNull());
    EXPECT_TRUE(ImageHelpers::repeatImage(QImage(), 10).isNull());
}

TEST(ImageHelpers, SaveAsPNGWithNameWritesAReadablePNG)
{
    QTemporaryDir dir;
    const QImage image = stripedImage();
    const QString path = dir.filePath("saved.png");
    ASSERT_TRUE(ImageHelpers::saveAsPNGWithName(image, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));
    // QImage equality also compares the pixel format, and the PNG reader picks its own, so the
    // loaded image is converted before comparing.
    EXPECT_EQ(QImage(path).convertToFormat(image.format()), image);

    QString error;
    // The directory "missing" does not exist, so the save must fail and fill in the error instead
    // of creating it.
    EXPECT_FALSE(ImageHelpers::saveAsPNGWithName(image, dir.filePath("missing/saved.png"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ImageHelpers, ReadImageFileReadsOnlyTheNamedFormatAndSaysWhyNot)
{
    QTemporaryDir dir;
    const QImage striped = stripedImage();
    const QString png = writeImage(dir, "own.png", striped);
    QFile svg(dir.filePath("own.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
              "<rect width='10' height='10' fill='red'/></svg>");
    // Closing flushes the text to disk; the reads below open the file by name.
    svg.close();
    LogCapture log;

    EXPECT_EQ(ImageHelpers::readImageFile(png, "png").convertToFormat(striped.format()), striped);
    // The drawing is 10 by 10 but 40 by 40 is asked for. Pixel (20, 20) lies outside the original
    // extent, so red there shows the drawing was scaled and not just placed on a larger canvas.
    const QImage drawn = ImageHelpers::readImageFile(svg.fileName(), "svg", QSize(40, 40));
    EXPECT_EQ(drawn.size(), QSize(40, 40));
    EXPECT_EQ(drawn.pixelColor(20, 20), QColor(Qt::red));

    QString error;
    // An absent file is not an error: the image is null and the error text stays empty. Callers
    // can tell it from a file that exists but cannot be read, which sets the text.
    EXPECT_TRUE(ImageHelpers::readImageFile(dir.filePath("none.png"), "png", {}, &error).isNull());
    EXPECT_TRUE(error.isEmpty());
    // A PNG under a name that says otherwise is not guessed.
    EXPECT_TRUE(ImageHelpers::readImageFile(png, "svg", {}, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the message of the previous failure cannot satisfy the check after the next
    // one.
    error.clear();
    // Present but not a file that opens.
    EXPECT_TRUE(ImageHelpers::readImageFile(dir.path(), "png", {}, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(ImageHelpers, PreviewOfAnImageFitsTheSize)
{
    QTemporaryDir dir;
    const QString wide = writeImage(dir, "wide.png", solidImage({400, 200}, Qt::green));

    const QImage bare = ImageHelpers::imageWithPreviewOfFileAtPath(wide, {100, 100}, false);
    // The factor is the smaller of 100/400 and 100/200, a quarter, which gives 100 by 50.
    EXPECT_EQ(bare.size(), QSize(100, 50));
    EXPECT_EQ(bare.pixelColor(50, 25), QColor(Qt::green));

    const QImage icon = ImageHelpers::imageWithPreviewOfFileAtPath(wide, {100, 100}, true);
    ASSERT_EQ(icon.size(), QSize(100, 100));
    // As an icon the preview fills the full square, with the picture 50 rows high inside it: row
    // 10 lies above the picture and is transparent, row 50 is within it.
    EXPECT_EQ(icon.pixelColor(50, 10).alpha(), 0);
    EXPECT_EQ(icon.pixelColor(50, 50), QColor(Qt::green));
}

TEST(ImageHelpers, PreviewOfOtherFilesIsTheirIconAndOfMissingOnesNothing)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.txt");
    // The name promises an image but the content is text, so the preview has to fall back to the
    // file's icon.
    const QString fakeImage = dir.filePath("broken.png");
    for (const QString& path : {text, fakeImage}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not an image\n");
    }

    const struct
    {
        QString path;
        bool hasPreview;
    } cases[] = {
        {text, true},
        {fakeImage, true},
        {dir.path(), true},
        {dir.filePath("missing.png"), false},
    };
    for (const auto& c : cases) {
        const QImage preview = ImageHelpers::imageWithPreviewOfFileAtPath(c.path, {64, 64}, true);
        EXPECT_EQ(!preview.isNull(), c.hasPreview) << c.path.toStdString();
        if (c.hasPreview) {
            EXPECT_EQ(preview.size(), QSize(64, 64)) << c.path.toStdString();
        }
        // The image-only variant never falls back to an icon, so it gives null for all four paths.
        EXPECT_TRUE(ImageHelpers::imagePreviewOfFileAtPath(c.path, {64, 64}, true).isNull()) << c.path.toStdString();
    }
    EXPECT_TRUE(ImageHelpers::imageWithPreviewOfFileAtPath(text, {}, true).isNull());
}

TEST(ImageHelpers, PreviewsOffTheGuiThreadAreImagesOnly)
{
    QTemporaryDir dir;
    const QString image = writeImage(dir, "image.png", solidImage({20, 20}, Qt::blue));
    const QString text = dir.filePath("notes.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("text\n");
    file.close();

    QImage imagePreview;
    QImage textPreview;
    std::thread worker([&] {
        imagePreview = ImageHelpers::imageWithPreviewOfFileAtPath(image, {10, 10}, false);
        textPreview = ImageHelpers::imageWithPreviewOfFileAtPath(text, {10, 10}, false);
    });
    // The worker writes both images by reference, so they may be read only after the join.
    worker.join();
    EXPECT_EQ(imagePreview.size(), QSize(10, 10));
    EXPECT_TRUE(textPreview.isNull());
}

struct ThumbnailCase
{
    // May exceed the number of offsets: five files show only four items.
    int files;
    // Side of each square item in pixels. Together with the largest offset it makes 150, as in 84
    // + 66, so the rearmost item touches the top and right edges.
    int side;
    std::vector<int> offsets; // of the items shown, back to front
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ThumbnailCase; without it a case is printed as raw bytes.
void PrintTo(const ThumbnailCase& c, std::ostream* os)
{
    *os << c.files << " files";
}

class GenerateThumbnail : public testing::TestWithParam<ThumbnailCase>
{
};

// Each item's top-right corner is never covered by the items in front of it, so its colour must show
// there, and must stop exactly at the item's edge.
TEST_P(GenerateThumbnail, StacksTheLastFourFromTheBottomLeftCorner)
{
    const ThumbnailCase& c = GetParam();
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < c.files; ++i)
        paths += writeImage(dir, QStringLiteral("%1.png").arg(i), solidImage({200, 200}, colours[i]));

    const QImage thumbnail = ImageHelpers::generateThumbnail(paths);
    ASSERT_EQ(thumbnail.size(), QSize(150, 150));

    // With five files and four offsets this is 1, so item 0 takes the second colour and the first
    // file is hidden.
    const int firstShown = c.files - int(c.offsets.size());
    for (size_t i = 0; i < c.offsets.size(); ++i) {
        const QColor colour = colours[firstShown + int(i)];
        const int left = c.offsets[i];
        const int top = 150 - c.offsets[i] - c.side; // offsets rise from the bottom edge
        const int right = left + c.side - 1;
        EXPECT_EQ(thumbnail.pixelColor(right - 1, top + 1), colour) << "item " << i;
        // The rearmost item ends at column 149 and starts at row 0, so it has no neighbouring
        // pixel to look at on either side.
        if (right + 1 < 150) {
            EXPECT_NE(thumbnail.pixelColor(right + 1, top + 1), colour) << "item " << i;
        }
        if (top > 0) {
            EXPECT_NE(thumbnail.pixelColor(right - 1, top - 1), colour) << "item " << i;
        }
    }
    EXPECT_EQ(thumbnail.pixelColor(1, 148), colours[c.files - 1]);

    // Runs only for the five-file case. ASSERT stops at the first stray pixel instead of reporting
    // up to 22,500 of them.
    for (int i = 0; i < firstShown; ++i) {
        for (int y = 0; y < 150; ++y) {
            for (int x = 0; x < 150; ++x)
                ASSERT_NE(thumbnail.pixelColor(x, y), colours[i]) << "hidden item " << i << " at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts,
                         GenerateThumbnail,
                         testing::Values(ThumbnailCase {1, 150, {0}},
                                         ThumbnailCase {2, 124, {26, 0}},
                                         ThumbnailCase {3, 102, {48, 24, 0}},
                                         ThumbnailCase {4, 84, {66, 44, 22, 0}},
                                         ThumbnailCase {5, 84, {66, 44, 22, 0}}));

// An empty list gives a full-size canvas, not a null image.
TEST(ImageHelpers, GenerateThumbnailOfNoFilesIsTransparent)
{
    const QImage thumbnail = ImageHelpers::generateThumbnail({});
    ASSERT_EQ(thumbnail.size(), QSize(150, 150));
    EXPECT_EQ(thumbnail, solidImage({150, 150}, Qt::transparent));
}

} // namespace
