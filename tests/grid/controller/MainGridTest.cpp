#include "grid/controller/MainGrid.h"

#include "GridControllerFixture.h"

#include <functional>

namespace {

// A request that the grid's shared parts and the shell send to the main grid, and whether the
// application's grid shows it carried out.
struct SharedRequestCase
{
    const char* name;
    std::function<void(MainGrid&)> request;
    std::function<bool(GridController&)> carriedOut;
};

} // namespace

class MainGridTest : public GridControllerFixture
{
protected:
    MainGridTest()
    {
        addAction(QStringLiteral("Shared Grid Action"));
        controller().prepareGrid();
    }
};

class MainGridRequestTest : public MainGridTest, public ::testing::WithParamInterface<SharedRequestCase>
{
};

// While the controller lives, what reaches the shared main grid reaches it; once it is gone the
// shared grid is one that exists not, holds nothing and never opens.
TEST_P(MainGridRequestTest, ARequestToTheSharedGridReachesTheControllerOnlyWhileItLives)
{
    const SharedRequestCase& c = GetParam();
    ASSERT_TRUE(MainGrid::shared().exists());
    c.request(MainGrid::shared());
    EXPECT_TRUE(c.carriedOut(controller()));

    m_controller.reset();
    MainGrid& none = MainGrid::shared();
    c.request(none);
    EXPECT_FALSE(none.exists());
    EXPECT_FALSE(none.isGridOpen());
    EXPECT_FALSE(none.isSecondaryGridVisible());
    EXPECT_EQ(none.gridLayout(), nullptr);
    EXPECT_EQ(none.existingGridWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Requests,
    MainGridRequestTest,
    ::testing::Values(SharedRequestCase {"Open", [](MainGrid& grid) { grid.openGrid(); },
                                         [](GridController& controller) {
                                             return controller.isGridOpen();
                                         }},
                      SharedRequestCase {"ToggleAtTheNormalPace",
                                         [](MainGrid& grid) { grid.toggleGrid(GridAnimationPace::Normal); },
                                         [](GridController& controller) {
                                             return controller.isGridOpen();
                                         }},
                      SharedRequestCase {"PinTheDropBar", [](MainGrid& grid) { grid.showDropBarSecondaryPinned(); },
                                         [](GridController& controller) {
                                             return controller.isSecondaryGridVisible();
                                         }}),
    [](const ::testing::TestParamInfo<SharedRequestCase>& info) { return std::string(info.param.name); });

// A controller made while another lives is the shared one until it ends; the first one is again.
TEST_F(MainGridTest, ALaterControllerIsSharedUntilItEnds)
{
    auto later = std::make_unique<GridController>(nullptr, nullptr);
    EXPECT_EQ(&MainGrid::shared(), static_cast<MainGrid*>(later.get()));
    later.reset();
    EXPECT_EQ(&MainGrid::shared(), static_cast<MainGrid*>(&controller()));
}
