/*
 * Chooses a divider's gap and offset from what lies above it; the two are set separately because
 * the gap also feeds the window's height.
 */
#include "DividerPlacement.h"

#include "grid/geometry/GridMetrics.h"

namespace {

constexpr int kGapUnderSection = 30;
constexpr int kTwoLineLabelRoom = 13;
constexpr int kMarginUnderDropbarSection = 50;

} // namespace

DividerPlacement DividerPlacement::of(const Input& input)
{
    const int extra = input.rowAboveHasTwoLineLabel && !input.hangsUnderAddButton ? kTwoLineLabelRoom : 0;
    DividerPlacement placement;
    if (input.belowDropbarSection && input.hangsUnderAddButton) {
        placement = {kMarginUnderDropbarSection, 0};
    } else if (input.belowDropbarSection) {
        // With a two-line label this gives a margin of 63 and an offset of -43.
        placement = {kMarginUnderDropbarSection + extra, -kGapUnderSection - extra};
    } else {
        placement = {kGapUnderSection - GridMetrics::kDividerHeight + extra, -kGapUnderSection - extra};
    }
    // Only the offset is reset; the margin chosen above stays.
    if (input.taskProgressWithoutRows)
        placement.offset = 0;
    return placement;
}
