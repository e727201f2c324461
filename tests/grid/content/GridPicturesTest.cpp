#include "grid/content/GridPictures.h"

#include "platform/os/ResourceLocations.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The light panel's inside, where its edge pieces and its centre all have this alpha or a little more.
constexpr int kInsideAlpha = 214;
constexpr int kInsideAlphaMost = 219;
// From the panel's outer edge, where its edge pieces reach that alpha.
constexpr qreal kShadowWidth = 21;
// The rounded corners' side: they are left out.
constexpr qreal kCornerSide = 32;
const QRectF kPanel(0, 0, 300, 200);

} // namespace

// The opening and closing draw the panel scaled, at any fraction of a pixel: wherever two of its
// pieces meet inside it, the panel is as opaque as on either side, with no fainter seam between them.
TEST(GridPicturesTest, aScaledPanelHasNoSeamWhereItsPiecesMeet)
{
    const struct
    {
        qreal scale;
        QPointF offset;
    } cases[] = {{0.11, {0.3, 0.7}}, {0.37, {0.5, 0.25}}, {0.5, {0.45, 0.6}}, {0.83, {0.2, 0.9}}, {1, {0.5, 0.5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale);
        QImage image(320, 220, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // As the grid's view draws.
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(c.offset);
        painter.scale(c.scale, c.scale);
        GridPictures::drawNinePart(&painter, kPanel, QStringLiteral("grid"), false);
        painter.end();

        const QRectF inside = kPanel.adjusted(kShadowWidth, kShadowWidth, -kShadowWidth, -kShadowWidth);
        const auto device = [&c](qreal point, qreal offset) {
            return point * c.scale + offset;
        };
        const int left = int(std::ceil(device(inside.left(), c.offset.x())));
        const int right = int(std::floor(device(inside.right(), c.offset.x()))) - 1;
        const int top = int(std::ceil(device(inside.top(), c.offset.y())));
        const int bottom = int(std::floor(device(inside.bottom(), c.offset.y()))) - 1;
        ASSERT_LT(left, right);
        ASSERT_LT(top, bottom);
        const QRectF betweenCorners = kPanel.adjusted(kCornerSide, kCornerSide, -kCornerSide, -kCornerSide);
        const auto inCorner = [&](int x, int y) {
            const QPointF point((x + 0.5 - c.offset.x()) / c.scale, (y + 0.5 - c.offset.y()) / c.scale);
            const qreal margin = 1 / c.scale;
            return (point.x() < betweenCorners.left() + margin || point.x() > betweenCorners.right() - margin)
                && (point.y() < betweenCorners.top() + margin || point.y() > betweenCorners.bottom() - margin);
        };
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                if (inCorner(x, y))
                    continue;
                const int alpha = qAlpha(image.pixel(x, y));
                ASSERT_GE(alpha, kInsideAlpha) << "at " << x << "," << y;
                ASSERT_LE(alpha, kInsideAlphaMost) << "at " << x << "," << y;
            }
        }
    }
}

// A first opening decodes the panel's pictures on a thread while it loads the fonts: each is taken as
// it would have been decoded when first drawn, under its own appearance's name, even once its file
// is gone; a name without a picture gives none.
TEST(GridPicturesTest, picturesDecodedAheadAreThoseDecodedWhenDrawn)
{
    const QStringList names = GridPictures::ninePartNames(QStringLiteral("grid")) << QStringLiteral("grid-top-arrow");
    const QByteArray shareDirectory = qgetenv("QUILLBIN_SHARE_DIR");
    const auto decode = [](const QString& path) {
        QImageReader reader(path, "svg");
        const QSize natural = reader.size();
        reader.setScaledSize(natural * 2);
        return std::make_pair(natural, reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    };
    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    ASSERT_TRUE(QDir(copy.path()).mkpath(QStringLiteral("Resources")));
    QHash<QString, std::pair<QSize, QImage>> expected;
    for (const QString& name : names) {
        const QString file = name + QStringLiteral("-dark.svg");
        const QString path = ResourceLocations::resourcePath(file);
        ASSERT_FALSE(path.isEmpty()) << file.toStdString();
        expected.insert(name, decode(path));
        ASSERT_TRUE(QFile::copy(path, copy.filePath(QStringLiteral("Resources/") + file)));
    }
    const QImage light = decode(ResourceLocations::resourcePath(QStringLiteral("grid-c.svg"))).second;
    qputenv("QUILLBIN_SHARE_DIR", copy.path().toLocal8Bit());

    GridPictures::decodeAhead(QStringList(names) << QStringLiteral("no-such-picture"), true);
    // Waits for the thread, which decoded the others too: their files may go.
    GridPictures::naturalPicture(names.constFirst(), true);
    ASSERT_TRUE(QDir(copy.filePath(QStringLiteral("Resources"))).removeRecursively());

    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage ahead = GridPictures::naturalPicture(name, true);
        EXPECT_EQ(ahead.devicePixelRatio(), 2);
        EXPECT_EQ(ahead.deviceIndependentSize(), QSizeF(expected.value(name).first));
        EXPECT_EQ(ahead.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected.value(name).second);
    }
    EXPECT_TRUE(GridPictures::naturalPicture(QStringLiteral("no-such-picture"), true).isNull());
    qputenv("QUILLBIN_SHARE_DIR", shareDirectory);
    EXPECT_EQ(GridPictures::naturalPicture(QStringLiteral("grid-c"), false)
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied),
              light);
}
