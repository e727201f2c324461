#include "GridContentFixture.h"
#include "engine/database/GridDatabase.h"
#include "engine/icons/Icons.h"
#include "grid/content/IconLayer.h"
#include "grid/window/GridWindow.h"
#include "platform/os/UserDefaults.h"
#include "support/WaitFor.h"

#include <QGraphicsScene>
#include <QPainter>

namespace {

using namespace std::chrono_literals;

class ShownIconPreparationTest : public GridContentFixture
{
protected:
    // The icon cache of the test's home.
    ShownIconPreparationTest() { Icons::resetShared(); }
    ~ShownIconPreparationTest() override { Icons::resetShared(); }
};

// An icon of 100 points leaves 9 percent at each side: its picture is 82 pixels wide on a screen of one
// pixel per point.
constexpr int kIconSize = 100;
constexpr int kPictureSide = 82;

qint64 addActionWithCachedIcon(const QString& name, const QColor& colour)
{
    const QVariantMap dict {
        {"name", name},     {"services_key", QVariant()}, {"type", "Copy Files"},    {"category_id", 2},
        {"position", 1000}, {"bundled_icon", QVariant()}, {"using_default_icon", 0},
    };
    const std::optional<qint64> id = GridDatabase::sharedGridDatabase().addAction(dict, {});
    EXPECT_TRUE(id.has_value());
    QImage icon(512, 512, QImage::Format_ARGB32);
    icon.fill(colour);
    EXPECT_TRUE(Icons::sharedIcons().saveIcon(icon, id.value_or(0)));
    return id.value_or(0);
}

// Icons read with the grid are made at the size the grid draws them while the grid waits for its
// first opening, away from the main thread; the opened grid paints those very pictures rather than
// decoding its icons again.
TEST_F(ShownIconPreparationTest, TheFirstOpeningPaintsTheIconsMadeBeforeIt)
{
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(GridController::kGridIconSizeKey, qint64(kIconSize)));
    const QMap<qint64, QColor> colours {{addActionWithCachedIcon("Red", Qt::red), QColor(Qt::red)},
                                        {addActionWithCachedIcon("Blue", Qt::blue), QColor(Qt::blue)}};
    controller().deferFirstBuildUntilShown();
    controller().prepareGrid();

    QMap<qint64, GridActionPtr> read;
    for (const QList<GridActionPtr>& category : controller().categoryActions()) {
        for (const GridActionPtr& action : category) {
            if (colours.contains(action->aId()))
                read.insert(action->aId(), action);
        }
    }
    ASSERT_EQ(read.size(), 2);
    ASSERT_TRUE(waitFor([&read] {
        return std::all_of(read.cbegin(), read.cend(),
                           [](const GridActionPtr& action) { return action->hasShownIcon(kPictureSide); });
    })) << "the icons were made before the grid opened";
    QMap<qint64, qint64> made;
    for (const GridActionPtr& action : std::as_const(read))
        made.insert(action->aId(), action->shownIcon(kPictureSide).cacheKey());

    controller().openGrid();
    advance(500ms);
    for (const qint64 id : colours.keys()) {
        IconLayer* icon = iconLayer(id);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->gridAction(), read.value(id)) << "the grid shows the actions read";
        const QRectF area = icon->mapRectToScene(icon->boundingRect());
        QImage shown(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        controller().gridWindow()->scene()->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
        painter.end();
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 3), colours.value(id));
        EXPECT_EQ(icon->gridAction()->shownIcon(kPictureSide).cacheKey(), made.value(id))
            << "the picture painted is the one made before";
    }
}

} // namespace
