#pragma once

#include <QImage>

// What a test reads off a picture of the tray item, at one pixel a point as a panel receives it: the
// 22 points of its height either as they are or centred on a square, the odd row of padding below.
namespace TrayIconPicture {

// How many points of the bar slot, from its left end, the picture fills at mid-height: 13 for a full
// bar, 7 for one at 50 %.
int filledBarPoints(const QImage& icon);

} // namespace TrayIconPicture
