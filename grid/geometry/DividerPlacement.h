#pragma once

// How a category divider (or the task-progress divider) hangs under the section above it: its top
// lies `offset` points from the bottom of the layer it hangs under (negative: lower, y up), and its
// gap adds `additionalMargin` points to the window's height.
struct DividerPlacement
{
    int additionalMargin = 0;
    int offset = 0;

    bool operator==(const DividerPlacement&) const = default;

    struct Input
    {
        // The section above is the Drop Bar section.
        bool belowDropbarSection = false;
        // It hangs under the toolbar's "+" button (the Drop Bar section is collapsed).
        bool hangsUnderAddButton = false;
        // The last row of the section above holds a two-line label.
        bool rowAboveHasTwoLineLabel = false;
        // It is the task-progress divider of a main grid without rows while tasks run.
        bool taskProgressWithoutRows = false;
    };
    static DividerPlacement of(const Input& input);
};
