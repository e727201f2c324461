/*
 * Drives the pinned secondary grid through the main grid's controller and checks where its window
 * opens, how it is shown and released, and what a rebuild puts in it. The tests prepare the main
 * grid first, then show the pinned one and look at its window, layout or stored values. User
 * defaults are the shared state: the window origin is taken from them on opening and written back
 * after a move, and the "DropBars" list supplies the stacks at the next build.
 */
#include "grid/controller/SecondaryGridController.h"

#include "GridControllerFixture.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/content/LayerButton.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/window/GridWindow.h"
#include "platform/os/UserDefaults.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace {

using namespace std::chrono_literals;

using SecondaryGridControllerTest = GridControllerFixture;

// One stack in the shape the "DropBars" list holds, with a single text item whose string repeats
// the title.
QVariantMap textStack(const QString& title)
{
    return {{"title", title}, {"items", QVariantList {QVariantMap {{"type", "text"}, {"string", title}}}}};
}

struct OriginCase
{
    const char* name;
    // The stored origin, in the grid's geometry space (bottom-left corner, y up from the primary
    // screen's bottom); none when nothing is stored.
    std::optional<QPointF> stored;
    // False selects the centred expectation, and opensAt is then not looked at.
    bool used;
    // Where the window opens when the stored origin is used.
    QPointF opensAt {};
};

class SecondaryGridOriginTest : public GridControllerFixture, public ::testing::WithParamInterface<OriginCase>
{
};

TEST_P(SecondaryGridOriginTest, OpensAtTheStoredOriginWhenItMeetsAScreenElseInTheMiddle100PointsUp)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The origin must be in the defaults before the pinned grid is shown, since the frame is read
    // straight after.
    if (GetParam().stored) {
        ASSERT_TRUE(defaults.setValue(SecondaryGridController::kOriginXKey, GetParam().stored->x()));
        ASSERT_TRUE(defaults.setValue(SecondaryGridController::kOriginYKey, GetParam().stored->y()));
    }
    controller().prepareGrid();
    controller().showDropBarSecondaryPinned();
    SecondaryGridController* pinned = controller().secondaryGridController();
    ASSERT_NE(pinned, nullptr);
    const QRect frame = pinned->gridWindow()->geometry();

    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect available = primary->availableGeometry();
    if (GetParam().used) {
        EXPECT_EQ(frame.left(), int(GetParam().opensAt.x()));
        // Stored y is the height of the window's bottom edge above the screen's bottom, while Qt
        // counts y downwards. On a screen 1000 high, a stored 60 puts that edge at 940. Top plus
        // height is used because QRect::bottom() is one less.
        EXPECT_EQ(frame.top() + frame.height(), primary->geometry().height() - int(GetParam().opensAt.y()));
    } else {
        EXPECT_NEAR(frame.center().x(), available.center().x(), 1);
        EXPECT_NEAR(frame.center().y(), available.center().y() - 100, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Origins,
                         SecondaryGridOriginTest,
                         ::testing::Values(OriginCase {"NoneStored", std::nullopt, false},
                                           OriginCase {"OnTheScreen", QPointF(40, 60), true, QPointF(40, 60)},
                                           OriginCase {"PartlyOnTheScreen", QPointF(-50, 60), true, QPointF(-50, 60)},
                                           OriginCase {"OnNoScreen", QPointF(30000, -30000), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecondaryGridControllerTest, ItsWindowMovesAndStoresWhereItWasLeft)
{
    controller().prepareGrid();
    controller().showDropBarSecondaryPinned();
    SecondaryGridController* pinned = controller().secondaryGridController();
    const QSize size = pinned->gridWindow()->size();
    // The point is the top-left corner in Qt's downward coordinates, but the bottom-left is
    // stored. With a screen 800 high and a window 200 high, top 40 is stored as 800 - 40 - 200 =
    // 560.
    pinned->moveWindowToPoint(QPoint(30, 40));
    EXPECT_EQ(pinned->gridWindow()->geometry(), QRect(QPoint(30, 40), size));
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.doubleForKey(SecondaryGridController::kOriginXKey), 30);
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_EQ(defaults.doubleForKey(SecondaryGridController::kOriginYKey), screenHeight - 40 - size.height());
}

// The main grid makes way; the pin stays lit while the pinned grid shows, and the grid is released
// once it closes.
TEST_F(SecondaryGridControllerTest, TheToggleShowsItThenClosesAndReleasesIt)
{
    controller().prepareGrid();
    controller().openGrid();
    controller().toggleDropBarSecondaryPinned();
    // A QPointer turns null when its object is destroyed, so the release can be checked at the end
    // without touching a dangling pointer.
    QPointer<SecondaryGridController> pinned = controller().secondaryGridController();
    ASSERT_NE(pinned, nullptr);
    EXPECT_TRUE(controller().isSecondaryGridVisible());
    EXPECT_FALSE(controller().isGridOpen());
    EXPECT_TRUE(controller().gridLayout()->gridLockButton()->highlighted());
    EXPECT_TRUE(pinned->isGridOpen());

    controller().showDropBarSecondaryPinned();
    EXPECT_EQ(controller().secondaryGridController(), pinned) << "a second show changes nothing";

    controller().toggleDropBarSecondaryPinned();
    EXPECT_EQ(controller().secondaryGridController(), nullptr);
    EXPECT_FALSE(controller().gridLayout()->gridLockButton()->highlighted());
    // The controller has already let go of the grid, but deleteLater() needs an event loop, and
    // none runs here, so the deferred delete is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pinned.isNull());
}

// Only the Drop Bar item and the stacks, at the pinned grid's own columns; every build of the main
// grid builds it again, and edit mode reaches both.
TEST_F(SecondaryGridControllerTest, EveryBuildOfTheMainGridRebuildsItWithTheDropBarAlone)
{
    // An ordinary action for the main grid, which must not turn up among the pinned grid's layers.
    addAction("Action");
    controller().prepareGrid();
    controller().showDropBarSecondaryPinned();
    SecondaryGridController* pinned = controller().secondaryGridController();
    ASSERT_EQ(pinned->gridLayout()->editableActionLayers().size(), 1);
    EXPECT_EQ(pinned->gridLayout()->editableActionLayers().constFirst()->gridAction()->aId(), GridAction::kDropBarId);
    const int oneColumn = pinned->gridWindow()->width();
    const QRect before = pinned->gridWindow()->geometry();

    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(
        "DropBars", QVariantList {textStack("one"), textStack("two"), textStack("three")}));
    controller().prepareGrid();
    const QList<IconLayer*> layers = pinned->gridLayout()->editableActionLayers();
    ASSERT_EQ(layers.size(), 4);
    for (IconLayer* layer : layers)
        EXPECT_EQ(layer->gridAction()->category(), GridAction::kSpecialItemsCategory);
    // A column for each of the four items.
    EXPECT_EQ(pinned->gridLayout()->shape().numCols, 4);
    // The width is 55 plus the columns, so one column is what remains of the one-column window. If
    // that was 155 wide, a column is 100 and four columns make 455.
    const int columnWidth = oneColumn - 55;
    EXPECT_EQ(pinned->gridWindow()->dragWindowFrame().width(), 55 + 4 * columnWidth);
    EXPECT_EQ(pinned->gridWindow()->dragWindowFrame().bottomLeft(), before.bottomLeft())
        << "it grows from its bottom-left corner";

    // Stacks do not wobble in edit mode; they show their delete buttons.
    controller().enterGridEditMode();
    // The same button is checked again after edit mode ends, so leaving the mode has to hide it
    // and not destroy it.
    const Layer* deleteButton = layers.constLast()->utilitiesLayer()->deleteButton();
    ASSERT_NE(deleteButton, nullptr);
    EXPECT_FALSE(deleteButton->isHidden());
    controller().exitGridEditMode();
    EXPECT_TRUE(deleteButton->isHidden());
}

} // namespace
