#include "grid/content/GridBackground.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <functional>
#include <gtest/gtest.h>

namespace {

// A window of 300 by 200 points whose tray item stands above its middle, as the grid places it.
BackgroundGeometry::Input placedUnder(qreal itemCentre)
{
    BackgroundGeometry::Input input;
    input.edge = PanelEdge::Top;
    input.windowFrame = QRectF(100, 500, 300, 200);
    input.itemFrame = QRectF(100 + itemCentre - 10, 710, 20, 20);
    input.arrowPictureSize = GridBackground::kArrowPictureSize;
    return input;
}

int alphaAt(QGraphicsScene& scene, const QPoint& point)
{
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    scene.render(&painter, QRectF(QPointF(0, 0), image.size()), scene.sceneRect());
    painter.end();
    return qAlpha(image.pixel(point));
}

// The open panel is shown from a picture made once; every change of what it shows makes it again, so
// that the next frame shows the panel as it now is.
TEST(GridBackgroundTest, showsThePanelAsItIsAfterEachChange)
{
    const struct
    {
        const char* change;
        std::function<void(GridBackground&)> apply;
        QPoint point;
        int alphaBefore;
        int alphaAfter;
    } cases[] = {
        {"a larger window",
         [](GridBackground& panel) {
             panel.setFrame({0, 0, 400, 300});
         },
         {350, 250},
         0,
         214},
        {"the tray item further left",
         [](GridBackground& panel) { panel.setGeometryInput(placedUnder(60)); },
         {60, 15},
         5,
         219},
        {"the tray item further left, where the arrow was",
         [](GridBackground& panel) { panel.setGeometryInput(placedUnder(60)); },
         {150, 15},
         219,
         5},
        {"the pinned grid, whose toolbar strip stands higher",
         [](GridBackground& panel) { panel.setIsSecondaryGrid(true); },
         {150, 57},
         214,
         245},
    };
    for (const auto& row : cases) {
        QGraphicsScene scene(0, 0, 400, 300);
        auto* panel = new GridBackground(false);
        panel->setFrame({0, 0, 300, 200});
        panel->setGeometryInput(placedUnder(150));
        scene.addItem(panel);
        EXPECT_EQ(alphaAt(scene, row.point), row.alphaBefore) << row.change;

        row.apply(*panel);
        EXPECT_EQ(alphaAt(scene, row.point), row.alphaAfter) << row.change;
    }
}

} // namespace
