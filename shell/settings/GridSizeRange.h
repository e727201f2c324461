#pragma once

#include <QString>

// The settings' grid-size slider runs from the grid's smallest icon size, which depends on the
// current column count, to a fixed largest size. These are its rules, free of any widget.
namespace GridSizeRange {

constexpr int kMaximumGridSize = 150;

// Raised to the smallest size when not above it, then lowered to the largest.
double clamped(double gridSize, int minGridSize);
// Where the size sits between the smallest and largest, in whole percent, never below 1: a badge of
// "0 %" would read as no grid at all.
int percentage(double gridSize, int minGridSize);
QString badgeText(double gridSize, int minGridSize);

} // namespace GridSizeRange
