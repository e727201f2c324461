/*
 * Checks that a living GridController is what the shared MainGrid, GridSwitch, GridPreview and
 * GridSurface lead to, and that these turn into empty grids once it is gone. The parameterised
 * test sends a request through a shared instance, looks for its effect on the fixture's own
 * controller, then destroys the controller and sends the same request again. A second test covers
 * two controllers alive at once, where the shared instances must follow the later one and
 * afterwards return to the first.
 */
#include "grid/controller/MainGrid.h"

#include "GridControllerFixture.h"
#include "grid/controller/GridPreview.h"
#include "grid/controller/GridSurface.h"
#include "grid/controller/GridSwitch.h"

#include <functional>

namespace {

// A request that the grid's shared parts and the shell send to the main grid through the shared
// instance they reach, and whether the application's grid shows it carried out.
struct SharedRequestCase
{
    // Used as the test's name suffix, so letters and digits only, and no name twice.
    const char* name;
    // What the grid is before the request; nothing when empty.
    std::function<void(GridController&)> before;
    // Takes no controller, so that it has to go through a shared instance, and so that it can run
    // again after the controller has been destroyed.
    std::function<void()> request;
    // Asks the controller directly, not through a shared instance, which proves that the request
    // arrived at this very object.
    std::function<bool(GridController&)> carriedOut;
};

} // namespace

class MainGridTest : public GridControllerFixture
{
protected:
    MainGridTest()
    {
        // Stored before the grid is prepared, so that preparing it finds an action in the
        // database. The base class has loaded the database and made the controller by now.
        addAction(QStringLiteral("Shared Grid Action"));
        controller().prepareGrid();
    }
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test beside the fixture's.
class MainGridRequestTest : public MainGridTest, public ::testing::WithParamInterface<SharedRequestCase>
{
};

// While the controller lives, what reaches the shared main grid, switch or preview reaches it; once it
// is gone each of them, and the shared surface, is a grid that exists not, holds nothing and never
// opens.
TEST_P(MainGridRequestTest, ARequestToTheSharedGridReachesTheControllerOnlyWhileItLives)
{
    const SharedRequestCase& c = GetParam();
    // These preconditions stop the test at once: without a registered, prepared grid the request
    // would prove nothing.
    ASSERT_TRUE(GridSwitch::shared().exists());
    ASSERT_TRUE(GridPreview::shared().exists());
    ASSERT_TRUE(GridSwitch::shared().gridInitialized());
    // Calling an empty std::function throws, so rows without a preparation are skipped here.
    if (c.before)
        c.before(controller());
    c.request();
    EXPECT_TRUE(c.carriedOut(controller()));

    // Destroyed early, ahead of the fixture's destructor, whose own reset() then finds an empty
    // pointer and does nothing.
    m_controller.reset();
    // The request must now pass without effect. The checks below come after it, so an opening kept
    // by the shared instance would show in them.
    c.request();
    MainGrid& none = MainGrid::shared();
    EXPECT_FALSE(none.isGridOpen());
    EXPECT_FALSE(none.isSecondaryGridVisible());
    EXPECT_EQ(none.gridLayout(), nullptr);
    GridSwitch& noSwitch = GridSwitch::shared();
    EXPECT_FALSE(noSwitch.exists());
    EXPECT_FALSE(noSwitch.isGridOpen());
    EXPECT_FALSE(noSwitch.gridInitialized());
    GridPreview& noPreview = GridPreview::shared();
    EXPECT_FALSE(noPreview.exists());
    EXPECT_EQ(noPreview.minGridIconSize(), 0);
    GridSurface& noSurface = GridSurface::shared();
    EXPECT_FALSE(noSurface.isGridOpen());
    EXPECT_EQ(noSurface.gridLayout(), nullptr);
    EXPECT_EQ(noSurface.existingGridWindow(), nullptr);
    EXPECT_EQ(noSurface.secondaryGridController(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Requests,
    MainGridRequestTest,
    ::testing::Values(SharedRequestCase {"OpenTheMainGrid",
                                         {},
                                         [] { MainGrid::shared().openGrid(); },
                                         [](GridController& controller) {
                                             return controller.isGridOpen();
                                         }},
                      SharedRequestCase {"Open",
                                         {},
                                         [] { GridSwitch::shared().openGrid(); },
                                         [](GridController& controller) {
                                             return controller.isGridOpen();
                                         }},
                      SharedRequestCase {"Close", [](GridController& controller) { controller.openGrid(); },
                                         [] { GridSwitch::shared().closeGrid(); },
                                         [](GridController& controller) {
                                             // The row opens the grid beforehand; on a closed grid
                                             // this would hold even if the request went nowhere.
                                             return !controller.isGridOpen();
                                         }},
                      SharedRequestCase {"ToggleAtTheNormalPace",
                                         {},
                                         [] { GridSwitch::shared().toggleGrid(GridAnimationPace::Normal); },
                                         [](GridController& controller) {
                                             // A toggle shows as an opening here because nothing
                                             // has opened the grid before it.
                                             return controller.isGridOpen();
                                         }},
                      SharedRequestCase {"RebuildWithFade",
                                         {},
                                         [] { GridSwitch::shared().reloadGridWithFade(); },
                                         [](GridController& controller) {
                                             // No virtual time passes between request and check,
                                             // so this sees the fading rebuild under way, not its
                                             // result.
                                             return controller.reloadingWithFade();
                                         }},
                      SharedRequestCase {"PinTheDropBar",
                                         {},
                                         [] { GridSwitch::shared().showDropBarSecondaryPinned(); },
                                         [](GridController& controller) {
                                             return controller.isSecondaryGridVisible();
                                         }},
                      SharedRequestCase {"UnpinTheDropBar",
                                         [](GridController& controller) { controller.showDropBarSecondaryPinned(); },
                                         [] { GridSwitch::shared().closeDropBarSecondaryPinned(); },
                                         [](GridController& controller) {
                                             // Pinned beforehand for the same reason as the row
                                             // that closes: the absence must be the request's
                                             // doing.
                                             return !controller.isSecondaryGridVisible();
                                         }},
                      SharedRequestCase {"PreviewAnIconSize",
                                         {},
                                         [] { GridPreview::shared().previewIconSize(100); },
                                         [](GridController& controller) {
                                             return controller.isGridOpen() && controller.resizingFromSlider();
                                         }},
                      SharedRequestCase {"EndTheIconSizePreview",
                                         [](GridController& controller) { controller.previewIconSize(100); },
                                         [] { GridPreview::shared().endIconSizePreview(); },
                                         [](GridController& controller) {
                                             // The preview started beforehand sets both, as the
                                             // row above shows, so both have to be cleared again.
                                             return !controller.isGridOpen() && !controller.resizingFromSlider();
                                         }}),
    [](const ::testing::TestParamInfo<SharedRequestCase>& info) { return std::string(info.param.name); });

// A controller made while another lives is the shared one until it ends; the first one is again.
TEST_F(MainGridTest, ALaterControllerIsSharedUntilItEnds)
{
    // Made while the fixture's controller is alive, with no Services activation, since only the
    // identity of the shared objects is compared.
    auto later = std::make_unique<GridController>(nullptr, nullptr);
    // The cast gives the address of the base in question, which may differ from the controller's
    // own when a class has several bases.
    EXPECT_EQ(&MainGrid::shared(), static_cast<MainGrid*>(later.get()));
    EXPECT_EQ(&GridSwitch::shared(), static_cast<GridSwitch*>(later.get()));
    EXPECT_EQ(&GridPreview::shared(), static_cast<GridPreview*>(later.get()));
    EXPECT_EQ(&GridSurface::shared(), static_cast<GridSurface*>(later.get()));
    // Ends the later controller while the first still lives, so the shared instances have one to
    // go back to and must not become the empty grids.
    later.reset();
    EXPECT_EQ(&MainGrid::shared(), static_cast<MainGrid*>(&controller()));
    EXPECT_EQ(&GridSwitch::shared(), static_cast<GridSwitch*>(&controller()));
    EXPECT_EQ(&GridPreview::shared(), static_cast<GridPreview*>(&controller()));
    EXPECT_EQ(&GridSurface::shared(), static_cast<GridSurface*>(&controller()));
}
