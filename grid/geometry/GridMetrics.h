#pragma once

#include <QList>
#include <QSizeF>
#include <QtGlobal>

// Columns and rows of a grid and the sizes of its window, in whole points. Every section of a grid
// wraps at the same column count, the one its largest section asks for.
struct GridShape
{
    int numCols = 0;
    int numRows = 0;
    int numCategoriesWithItems = 0;

    bool operator==(const GridShape&) const = default;
};

namespace GridMetrics {

// Between two icons of a row, between two rows, and the height of a section's divider.
constexpr int kColumnGap = 15;
constexpr int kRowGap = 40;
constexpr int kDividerHeight = 5;

// The narrowest main grid window: its icon size is the smallest the user may choose.
constexpr int kMinimumGridWidth = 370;

// The main grid. specialItemCount: the Drop Bar items (DropbarController::numDropbars(), the Drop
// Bar item included) + 1 for the "Add to Grid" item, or 0 when the special-actions section is left
// out; categoryCounts: the number of actions of every stored category, in category order.
GridShape mainGridShape(qsizetype specialItemCount, const QList<qsizetype>& categoryCounts);
// The pinned Drop Bar grid, from DropbarController::numDropbars().
GridShape pinnedGridShape(qsizetype numDropbars);

// Window width for an icon size: 55 + (iconSize + 15) x numCols.
int gridWidth(int iconSize, int numCols);
// The icon size that gives a window width (truncated; 0 without columns).
int iconSizeForGridWidth(int width, int numCols);
// iconSizeForGridWidth(kMinimumGridWidth, numCols).
int minGridIconSize(int numCols);

struct HeightInput
{
    bool isSecondaryGrid = false;
    int iconSize = 0;
    int numRows = 0;
    // The height of the task rows, progressAreaHeight(numTasks).
    int taskProgressAreaHeight = 0;
    qsizetype numTasks = 0;
    // dividersExtraHeightAmount() of the same grid.
    int dividersExtraHeight = 0;
    // The pinned grid's secondaryGridExtraHeight(); unused by the main grid.
    int secondaryGridExtraHeight = 0;
};
int gridHeight(const HeightInput& input);
// The icon size that gives a window height: the height rule read backwards, as iconSizeForGridWidth
// reads the width rule (rounded down; 0 without rows, whose height no icon size changes).
// input.iconSize is not used.
int iconSizeForGridHeight(int height, const HeightInput& input);

// The smallest icon a grid shrinks to on a small screen: the one the narrowest grid of the most
// columns (10) gets, minGridIconSize(10).
constexpr int kSmallestFittingIconSize = 16;
// The icon size a grid of numCols columns is shown at on a screen whose free area is `available`:
// iconSize when the window fits there, else the largest size whose window fits in width and height,
// but never below kSmallestFittingIconSize. input describes the grid's height (its iconSize unused).
int iconSizeToFit(int iconSize, int numCols, const HeightInput& input, const QSizeF& available);

struct DividerMarginsInput
{
    bool isSecondaryGrid = false;
    // dividerPlacement().additionalMargin of every divider, the task-progress divider included.
    QList<int> additionalMargins;
    bool hasTasks = false;
    int numRows = 0;
    int numCategoriesWithItems = 0;
};
// The extra window height that the dividers' gaps need.
int dividersExtraHeightAmount(const DividerMarginsInput& input);

// The pinned grid's room for a two-line label in its last row: 4 or 0.
int secondaryGridExtraHeight(bool lastRowHasTwoLineLabel);

// The height of the task rows: TaskStatusController::kRowHeight per task.
int progressAreaHeight(qsizetype numTasks);
// The task-progress area under its divider, and the grid layer's extra bottom margin: the rows + 35,
// or 0 without rows.
int taskAreaHeight(int progressAreaHeight);

} // namespace GridMetrics
