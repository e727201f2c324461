#pragma once

#include "grid/geometry/YUpSpace.h"

#include <QPoint>
#include <QRect>
#include <QRectF>

#include <optional>

// What the application knows of where its tray item stands, in Qt's global coordinates. An XEmbed tray
// reports the item's geometry; a StatusNotifierItem host reports only where the user clicked.
struct StatusItemClues
{
    std::optional<QRect> trayGeometry;
    std::optional<QPoint> lastClick;
    std::optional<QPoint> pointerAtActivation;
};

// The tray item's frame in the grid's space, from the best clue there is.
namespace StatusItemFrame {

constexpr qreal kWidth = 26;
constexpr qreal kHeight = 22;
// How far from the screen's right edge the frame is invented when nothing is known.
constexpr qreal kInventedInset = 500;

// screen: the frame, in the grid's space, of the screen the grid is on.
QRectF frameOnScreen(const StatusItemClues& clues, const YUpSpace& space, const QRectF& screen);

} // namespace StatusItemFrame
