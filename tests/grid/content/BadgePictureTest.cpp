#include "GridContentFixture.h"
#include "grid/content/BadgeLayer.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/layers/TextLayer.h"
#include "grid/window/GridWindow.h"
#include "support/ScreenCapture.h"

#include <QGraphicsScene>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using BadgeGeometry::Badge;

struct SizeCase
{
    const char* name;
    // Actions beside the badged ones: more actions, more columns, a smaller smallest icon size.
    int otherActions;
    int iconSize;
};

class BadgePictureTest : public GridContentFixture, public ::testing::WithParamInterface<SizeCase>
{
protected:
    // The whole grid as drawn, at twice its size in points, over a mid-grey desktop.
    QImage grab(const QRectF& area)
    {
        QImage shown((area.size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(QColor(128, 128, 128));
        QPainter painter(&shown);
        controller().gridWindow()->scene()->render(&painter, QRectF(QPointF(0, 0), area.size() * 2), area);
        painter.end();
        return shown;
    }
};

// The plus and rename badges sit at the bottom-right corner of their icons, over the icon and never
// over a name: every pixel the badges change lies outside every label's box, at the smallest icon
// size the grid allows and at the largest.
TEST_P(BadgePictureTest, NoBadgeReachesIntoALabel)
{
    const qint64 copy = addGridAction("Copy", "Copy Files");
    const qint64 rename = addGridAction("Rename & Move Files", "Rename & Move Files");
    for (int index = 0; index < GetParam().otherActions; ++index)
        addGridAction(QStringLiteral("Something %1").arg(index), "Move Files");
    buildAndOpen(GetParam().iconSize);
    ASSERT_EQ(controller().gridLayout()->iconSize(), GetParam().iconSize) << "the grid fits the test's screen";

    QList<BadgeLayer*> badges;
    QList<QRectF> labels;
    for (const qint64 id : {copy, rename}) {
        IconLayer* icon = iconLayer(id);
        ASSERT_NE(icon, nullptr);
        BadgeLayer* badge = icon->utilitiesLayer()->badge(id == copy ? Badge::Plus : Badge::Rename);
        ASSERT_NE(badge, nullptr);
        badges.append(badge);
    }
    for (QGraphicsItem* item : controller().gridWindow()->scene()->items()) {
        auto* label = dynamic_cast<TextLayer*>(item);
        if (label && label->name() == UtilitiesLayer::kLabelName && label->isVisible())
            labels.append(label->sceneBoundingRect());
    }
    ASSERT_GE(labels.size(), 4);

    const QRectF area = controller().gridWindow()->scene()->itemsBoundingRect();
    const QImage shown = grab(area);
    ScreenCapture::keep(shown, QStringLiteral("badges-%1").arg(GetParam().iconSize));
    for (BadgeLayer* badge : std::as_const(badges))
        badge->setHidden(true);
    const QImage withoutBadges = grab(area);

    int badgePixels = 0;
    int inLabels = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == withoutBadges.pixel(x, y))
                continue;
            ++badgePixels;
            const QPointF point = area.topLeft() + QPointF(x + 0.5, y + 0.5) / 2;
            for (const QRectF& label : std::as_const(labels))
                inLabels += label.contains(point) ? 1 : 0;
        }
    }
    EXPECT_GT(badgePixels, 100) << "the badges are drawn";
    EXPECT_EQ(inLabels, 0) << "badge pixels inside a label's box";
}

INSTANTIATE_TEST_SUITE_P(IconSizes,
                         BadgePictureTest,
                         ::testing::Values(SizeCase {"SmallestOfThreeColumns", 0, 90},
                                           SizeCase {"Largest", 0, 150},
                                           SizeCase {"SmallestOfTenColumns", 44, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
