#include "ColourContrast.h"
#include "GridContentFixture.h"
#include "grid/content/IconLayer.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/controller/GridAppearance.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/layers/TextLayer.h"
#include "platform/os/UserDefaults.h"
#include "support/ScreenCapture.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QUrl>
#include <QtMath>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The smallest icon size of the grid of the Drop Bar section alone (three columns).
constexpr int kIconSize = 90;
// The drag picture is drawn at twice its size in points.
constexpr int kPixelsPerPoint = 2;
// The name's first line in the picture, in points: centred under the icon, which stands 7 points in
// from the picture's left edge; its top 10 points above the icon's bottom edge; as wide as the
// name's letters, and 15 points high, a line of the 12-pixel label font.
QRect firstLine(const TextLayer& name)
{
    const int width = qCeil(QFontMetricsF(name.font()).horizontalAdvance(name.displayedText()));
    return {7 + kIconSize / 2 - width / 2, kIconSize - 10, width, 15};
}

// The picture as it shows over a background of one colour.
QImage over(const QImage& picture, const QColor& background)
{
    QImage shown(picture.size(), QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(picture.devicePixelRatio());
    shown.fill(background);
    QPainter painter(&shown);
    painter.drawImage(QPoint(0, 0), picture);
    painter.end();
    return shown;
}

class DragPictureTest : public GridContentFixture, public ::testing::WithParamInterface<bool>
{
protected:
    // One stack of two files: its name is "2 Items".
    void addTwoFileStack()
    {
        QList<QUrl> urls;
        for (const char* name : {"first.txt", "second.txt"}) {
            QFile file(m_files.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            urls.append(QUrl::fromLocalFile(file.fileName()));
        }
        bool ended = false;
        DropbarController::sharedDropbarController().addURLs(urls, [&ended](bool) { ended = true; });
        ASSERT_TRUE(waitFor([this, &ended] {
            advance(10ms);
            return ended;
        }));
    }
};

// The picture of a dragged stack follows the pointer over whatever the screen shows: its name lies
// under the icon and stands out from what lies behind its letters (at least 3 to 1, as the name does
// on the light panel) over white and over black alike, in either appearance.
TEST_P(DragPictureTest, TheStacksNameReadsOverAnyBackground)
{
    const bool dark = GetParam();
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(GridAppearance::kAlwaysUseDarkModeKey, dark));
    addTwoFileStack();
    buildAndOpen(kIconSize);
    IconLayer* stack = iconLayer(GridAction::kDropBarId + 1);
    ASSERT_NE(stack, nullptr);
    TextLayer* name = stack->utilitiesLayer()->labelLayer();
    ASSERT_EQ(name->displayedText(), "2 Items");

    const QImage picture = stack->dragImageWithHighlight(false, true);
    ASSERT_EQ(picture.deviceIndependentSize(), QSizeF(kIconSize + 15, kIconSize + 30));
    const QColor letters = name->color();
    name->setColor(Qt::transparent);
    const QImage withoutLetters = stack->dragImageWithHighlight(false, true);
    name->setColor(letters);
    const QRect line(firstLine(*name).topLeft() * kPixelsPerPoint, firstLine(*name).size() * kPixelsPerPoint);

    for (const QColor& background : {QColor(Qt::white), QColor(Qt::black)}) {
        const QImage shown = over(picture, background);
        const QImage behindLetters = over(withoutLetters, background);
        ScreenCapture::keep(shown,
                            QStringLiteral("drag-picture-%1-over-%2")
                                .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                     background == Qt::white ? QStringLiteral("white") : QStringLiteral("black")));
        int letterPixels = 0;
        for (int y = line.top(); y <= line.bottom(); ++y) {
            for (int x = line.left(); x <= line.right(); ++x)
                letterPixels += shown.pixel(x, y) != behindLetters.pixel(x, y) ? 1 : 0;
        }
        EXPECT_GT(letterPixels, 100) << "the name is drawn in its place under the icon";
        const QColor behind = ColourContrast::mostCommonColour(behindLetters, line);
        EXPECT_GE(ColourContrast::contrast(letters, behind), 3.0)
            << "over " << background.name().toStdString() << ", behind the name: " << behind.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Appearances, DragPictureTest, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "Dark" : "Light");
});

} // namespace
