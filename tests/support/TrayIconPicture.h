#pragma once

#include <QImage>

// What a test reads off a picture of the tray item, at one pixel a point as a panel receives it.
namespace TrayIconPicture {

// How many points of the bar slot, from its left end, the picture fills at mid-height: 13 for a full
// bar, 7 for one at 50 %.
int filledBarPoints(const QImage& icon);

} // namespace TrayIconPicture
