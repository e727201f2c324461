#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;

// The grid's own pictures in the light or the dark appearance: the dark variant of "name" is
// "name-dark". They are rendered at twice their size in points, so they stay sharp on a scaled
// screen and when the open animation enlarges them.
namespace GridPictures {

QString variantName(const QString& name, bool dark);
// The picture for a square of side points; cached, so a rebuild decodes nothing twice.
QImage picture(const QString& name, bool dark, qreal side);
// The picture at the size in points its file gives (its device pixel ratio makes size() / 2 that
// size); cached.
QImage naturalPicture(const QString& name, bool dark);
// A panel from nine pictures named base + "-tl", "-tm", "-tr", "-l", "-c", "-r", "-bl", "-bm", "-br":
// the corners at their own size, the edges stretched along the sides, the centre filling the rest.
void drawNinePart(QPainter* painter, const QRectF& target, const QString& base, bool dark);
// The names of the nine pictures of such a panel.
QStringList ninePartNames(const QString& base);
// Starts decoding those pictures at their natural size on a thread of their own, unless they are at
// hand; the next naturalPicture() takes them, waiting for them if need be.
void decodeAhead(const QStringList& names, bool dark);
// One picture as the start cap, the fill and the end cap of a horizontal band: the caps at their own
// width, the fill stretched between them, all stretched to the band's height.
void drawThreePart(QPainter* painter, const QRectF& target, const QString& name, bool dark);
// The colour of icon labels and divider names.
QColor labelColor(bool dark);
// Behind a label that lies over a picture of its own (a text stack's white cards) or over whatever a
// drag picture passes: a patch of the panel's colour, so that the label reads there as it does on
// the panel.
QColor labelPlateColor(bool dark);

} // namespace GridPictures
