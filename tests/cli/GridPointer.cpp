/*
 * Drives the grid by running xdotool and qb against a test display, and works out icon positions
 * from the window's frame. The frame openGrid returns is what iconCenter needs, and the points it
 * gives can serve as the ends of a drag. Pauses spin a local event loop instead of sleeping.
 */
#include "GridPointer.h"

#include "GridWindowProbe.h"
#include "QbRunner.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// Where the middles of the rows of icons stand below the grid window's top edge, and the margins of
// the columns.
constexpr int kSpecialRowMiddle = 121;
constexpr int kCategoryRowMiddle = 277;
constexpr int kGridLayerLeft = 35;
constexpr int kGridLayerMargins = 55;
constexpr int kColumnGap = 15;
constexpr int kOpeningAnimation = 600;
constexpr int kStepPause = 40;
constexpr int kPauseBeforeRelease = 200;

bool xdotool(const TestDisplay& display, const QStringList& arguments)
{
    return !display.run("xdotool", arguments).isNull();
}

} // namespace

namespace GridPointer {

void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

QPoint iconCenter(const QRect& window, int columns, int column, bool specialRow)
{
    const double layerWidth = window.width() - kGridLayerMargins;
    // Each column's share of the width includes its gap, so the icon's middle is half of the share
    // less the gap. A window 455 wide with 4 columns has shares of 100, and column 1 lands at 100
    // + 42.5, cut to 142, plus 35.
    const double left = layerWidth * column / columns + (layerWidth / columns - kColumnGap) / 2;
    return window.topLeft() + QPoint(kGridLayerLeft + int(left), specialRow ? kSpecialRowMiddle : kCategoryRowMiddle);
}

QRect openGrid(const TestDisplay& display, const QString& busAddress, const QPoint& pointer)
{
    if (!display.movePointer(pointer)
        || QString::fromUtf8(runQb({"open"}, busAddress).standardOutput) != QLatin1String("Quillbin grid opened\n")
        || !waitFor([&] { return !gridWindowGeometry(display).isEmpty(); }))
        return {};
    wait(kOpeningAnimation);
    return gridWindowGeometry(display);
}

bool drag(const TestDisplay& display,
          const QPoint& from,
          const QPoint& to,
          int steps,
          const std::function<void()>& halfway,
          const std::function<bool()>& beforeRelease)
{
    if (!display.movePointer(from) || !xdotool(display, {"mousedown", "1"}))
        return false;
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target.
        if (!display.movePointer(from + (to - from) * step / steps))
            return false;
        wait(kStepPause);
        // With 5 steps this runs after the second; with one step it never does, as 1 / 2 is 0.
        if (step == steps / 2 && halfway)
            halfway();
    }
    if (beforeRelease) {
        if (!beforeRelease())
            return false;
    } else {
        wait(steps > 1 ? kPauseBeforeRelease : 0);
    }
    return xdotool(display, {"mouseup", "1"});
}

} // namespace GridPointer
