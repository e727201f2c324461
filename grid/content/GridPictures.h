#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The grid's own pictures in the light or the dark appearance: the dark variant of "name" is
// "name-dark". They are rendered at twice their size in points, so they stay sharp on a scaled
// screen and when the open animation enlarges them.
namespace GridPictures {

QString variantName(const QString& name, bool dark);
// The picture for a square of side points; cached, so a rebuild decodes nothing twice.
QImage picture(const QString& name, bool dark, qreal side);
// The colour of icon labels and divider names.
QColor labelColor(bool dark);

} // namespace GridPictures
