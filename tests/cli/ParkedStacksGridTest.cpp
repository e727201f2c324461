#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/PrivateSessionBus.h"
#include "support/ScreenCapture.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

namespace {

// Forty-one rows of the smallest icons: a grid some 2,400 points tall.
constexpr int kParkedStacks = 400;

// The real application with hundreds of parked stacks, on a composited display: its grid is taller
// than the screen, and its window shows the grid down to the screen's bottom edge, where the panel
// goes on as the part of a taller one.
TEST(ParkedStacksGridTest, TheWindowOfAGridTallerThanTheScreenEndsAtItsBottomWithThePanelGoingOn)
{
    TestDisplay display(TestDisplay::kScreenSize);
    ASSERT_TRUE(display.isRunning());
    TemporaryHome home;
    PrivateSessionBus bus;
    QVariantList stacks;
    for (int index = 0; index < kParkedStacks; ++index)
        stacks.append(PreparedHome::textStack("", {QStringLiteral("parked %1").arg(index)}));
    // A grid database of its own: a known installation, which shows no introduction over the screen.
    ASSERT_TRUE(PreparedHome::writeGrid(home, {}));
    ASSERT_TRUE(PreparedHome::writeDropBars(stacks));
    ApplicationUnderTest application(bus.address());
    application.useX11Display(display.name());
    ASSERT_TRUE(display.movePointer(GridPointer::kOpeningPointer));
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    ASSERT_EQ(QString::fromUtf8(runQb({"open"}, bus.address()).standardOutput), "Quillbin grid opened\n");
    const QImage shown
        = ScreenCapture::grabWhenStill(display.name(), [&display] { return gridWindowGeometry(display); });
    ScreenCapture::keep(shown, QStringLiteral("grid-parked-stacks"));
    const QRect window = gridWindowGeometry(display);
    EXPECT_LE(window.top(), GridPointer::kOpeningPointer.y());
    EXPECT_EQ(window.bottom(), TestDisplay::kScreenSize.height() - 1);
    ASSERT_FALSE(shown.isNull());
    ASSERT_EQ(shown.size(), window.size());

    // At its sides, clear of the icons, the panel's bottom row looks as its middle row does: no rounded
    // corner and no shadow of an edge that ends there. The desktop behind is darker than the panel.
    const int desktop = ScreenCapture::grab(display.name(), QRect(0, TestDisplay::kScreenSize.height() - 10, 10, 10))
                            .pixelColor(5, 5)
                            .lightness();
    for (const int x : {12, shown.width() - 13}) {
        const int middle = shown.pixelColor(x, shown.height() / 2).lightness();
        const int bottom = shown.pixelColor(x, shown.height() - 1).lightness();
        EXPECT_GT(middle, desktop + 40) << "at " << x << ", over a desktop of " << desktop;
        EXPECT_NEAR(bottom, middle, 4) << "at " << x;
    }
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

} // namespace
