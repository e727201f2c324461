/*
 * Turns item counts into a column and row shape, and icon sizes into window sizes and back. The
 * shape comes first: its columns feed the width rule, its rows the height rule, which also takes
 * the divider and task-row heights computed here. The functions keep no state. Fitting an icon to
 * a screen runs both rules in reverse and takes the smaller result.
 */
#include "GridMetrics.h"

#include "engine/task/TaskStatusController.h"
#include "grid/geometry/GridColumns.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int kWindowSideMargins = 55;
constexpr int kLargestSectionCounted = 50;
constexpr int kTaskAreaPadding = 35;

int rowsFor(qsizetype count, int numCols)
{
    // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and 0 items give none. numCols
    // must not be 0.
    return static_cast<int>((count + numCols - 1) / numCols);
}

} // namespace

GridShape GridMetrics::mainGridShape(qsizetype specialItemCount, const QList<qsizetype>& categoryCounts)
{
    GridShape shape;
    shape.numCols = GridColumns::numCols(specialItemCount);
    QList<qsizetype> counts {specialItemCount};
    for (qsizetype count : categoryCounts) {
        if (count <= 0)
            continue;
        ++shape.numCategoriesWithItems;
        // The cap limits only the columns a huge category asks for; its full count still goes into
        // counts, so its rows are all there.
        shape.numCols
            = std::max(shape.numCols, GridColumns::numCols(std::min<qsizetype>(count, kLargestSectionCounted)));
        counts.append(count);
    }
    if (shape.numCols <= 0)
        shape.numCols = 3;
    for (qsizetype count : counts)
        shape.numRows += rowsFor(count, shape.numCols);
    return shape;
}

GridShape GridMetrics::pinnedGridShape(qsizetype numDropbars)
{
    GridShape shape;
    shape.numCols = GridColumns::numColsForDropBarSecondaryGrid(numDropbars);
    shape.numRows = rowsFor(numDropbars, shape.numCols);
    return shape;
}

int GridMetrics::gridWidth(int iconSize, int numCols)
{
    return kWindowSideMargins + (iconSize + kColumnGap) * numCols;
}

int GridMetrics::iconSizeForGridWidth(int width, int numCols)
{
    if (numCols == 0)
        return 0;
    return (width - kColumnGap * numCols - kWindowSideMargins) / numCols;
}

int GridMetrics::minGridIconSize(int numCols)
{
    return iconSizeForGridWidth(kMinimumGridWidth, numCols);
}

int GridMetrics::gridHeight(const HeightInput& input)
{
    const bool showsTasks = !input.isSecondaryGrid && input.numTasks > 0;
    // With tasks this equals 77 + taskAreaHeight(), as 112 is 77 + kTaskAreaPadding; the two must
    // change together.
    const int base = showsTasks ? input.taskProgressAreaHeight + 112 : 77;
    int height = base + (input.iconSize + kRowGap) * input.numRows + input.dividersExtraHeight;
    if (input.numRows == 0)
        height += 15;
    if (input.isSecondaryGrid)
        height += input.secondaryGridExtraHeight - 28;
    return height;
}

int GridMetrics::iconSizeForGridHeight(int height, const HeightInput& input)
{
    if (input.numRows == 0)
        return 0;
    // The height at icon size 0 is the fixed part. For 3 rows without tasks or extras it is 77 +
    // 120 = 197, so a height of 377 leaves 180, or 60 per icon.
    HeightInput withoutIcons = input;
    withoutIcons.iconSize = 0;
    const int room = height - gridHeight(withoutIcons);
    return static_cast<int>(std::floor(static_cast<double>(room) / input.numRows));
}

int GridMetrics::iconSizeToFit(int iconSize, int numCols, const HeightInput& input, const QSizeF& available)
{
    int fitting = iconSize;
    if (numCols > 0)
        fitting = std::min(fitting, iconSizeForGridWidth(static_cast<int>(std::floor(available.width())), numCols));
    if (input.numRows > 0)
        fitting = std::min(fitting, iconSizeForGridHeight(static_cast<int>(std::floor(available.height())), input));
    // The inner minimum keeps an icon already smaller than the limit at its own size instead of
    // enlarging it.
    return std::max(fitting, std::min(iconSize, kSmallestFittingIconSize));
}

int GridMetrics::dividersExtraHeightAmount(const DividerMarginsInput& input)
{
    if (input.isSecondaryGrid)
        return 20;
    const int sum = std::accumulate(input.additionalMargins.begin(), input.additionalMargins.end(), 0);
    // Tested before the category count, since a grid with tasks but no rows may have no categories
    // either, and would then get - 5 instead of - 22.
    if (input.hasTasks && input.numRows == 0)
        return sum - 22;
    if (input.numCategoriesWithItems == 0)
        return sum - 5;
    return input.hasTasks ? sum - 32 : sum - 35;
}

int GridMetrics::secondaryGridExtraHeight(bool lastRowHasTwoLineLabel)
{
    return lastRowHasTwoLineLabel ? 4 : 0;
}

int GridMetrics::progressAreaHeight(qsizetype numTasks)
{
    return static_cast<int>(TaskStatusController::kRowHeight * static_cast<double>(numTasks));
}

int GridMetrics::taskAreaHeight(int progressAreaHeight)
{
    return progressAreaHeight >= 1 ? progressAreaHeight + kTaskAreaPadding : 0;
}
