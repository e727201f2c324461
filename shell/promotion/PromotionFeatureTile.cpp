/*
 * Paints a fixed 42-pixel rounded square with a diagonal gradient and, on top, one of three white
 * symbols made of plain painter shapes. The symbol is chosen in the constructor, and every repaint
 * draws the tile afresh from it. The symbols' coordinates are fixed numbers inside the 42-pixel
 * square, so another tile size would need new ones.
 */
#include "PromotionFeatureTile.h"

#include "shell/promotion/PromotionSparkleShape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

PromotionFeatureTile::PromotionFeatureTile(Symbol symbol, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
{
    setFixedSize(42, 42);
}

void PromotionFeatureTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), 12, 12);
    QLinearGradient fill(0, 0, width(), height());
    fill.setColorAt(0, QColor(138, 132, 250));
    fill.setColorAt(1, QColor(111, 80, 225));
    painter.fillPath(tile, fill);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    switch (m_symbol) {
    case Symbol::Sparkles:
        painter.drawPath(PromotionSparkleShape::path(QRectF(9, 10, 17, 22)));
        painter.drawPath(PromotionSparkleShape::path(QRectF(25, 8, 9, 11)));
        painter.drawPath(PromotionSparkleShape::path(QRectF(26, 23, 7, 9)));
        break;
    case Symbol::Grids:
        // Four cells of 9.5 with a gap of 3 (10 + 9.5 = 19.5, next at 22.5) end at 32, which
        // leaves a margin of 10 on each side.
        for (const QPointF corner : {QPointF(10, 10), QPointF(22.5, 10), QPointF(10, 22.5), QPointF(22.5, 22.5)})
            painter.drawRoundedRect(QRectF(corner, QSizeF(9.5, 9.5)), 2.5, 2.5);
        break;
    case Symbol::WatchedFolder: {
        QPainterPath folder;
        folder.addRoundedRect(QRectF(8, 13, 26, 18), 3, 3);
        folder.addRoundedRect(QRectF(8, 10, 11, 6), 2, 2);
        // Body and tab overlap between y 13 and 16. Under the path's default odd-even fill that
        // strip would be a hole, so simplified() merges them into one outline.
        painter.drawPath(folder.simplified());
        // An eye from the outside in: each smaller disc covers the middle of the one before, so
        // the order matters.
        painter.setBrush(QColor(111, 80, 225));
        painter.drawEllipse(QPointF(27, 26), 6, 6);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(27, 26), 4, 4);
        painter.setBrush(QColor(111, 80, 225));
        painter.drawEllipse(QPointF(27, 26), 1.6, 1.6);
        break;
    }
    }
}
