#include "TrayIconPicture.h"

namespace TrayIconPicture {

int filledBarPoints(const QImage& icon)
{
    // The slot starts 6 points from the left; its middle lies 8 points above the bottom edge.
    constexpr int slotLeft = 6;
    constexpr int artHeight = 22;
    const int padding = icon.height() - artHeight;
    const int row = icon.height() - (padding - padding / 2) - 8;
    int filled = 0;
    while (slotLeft + filled < icon.width() && icon.pixelColor(slotLeft + filled, row).alpha() > 0)
        ++filled;
    return filled;
}

} // namespace TrayIconPicture
