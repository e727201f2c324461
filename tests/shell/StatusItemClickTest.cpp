#include "LaunchFixture.h"
#include "grid/controller/GridController.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct WaitingWindow
{
    const char* name;
    bool raised;
};

class StatusItemClickTest : public LaunchFixture, public ::testing::WithParamInterface<WaitingWindow>
{
};

// A settings, configuration or About window left open behind another application is what a click
// on the tray item brings back; any other window does not hold the grid back.
TEST_P(StatusItemClickTest, ALeftClickBringsBackAWaitingWindowInsteadOfOpeningTheGrid)
{
    AppDelegate& delegate = launch();
    GridController& grid = *delegate.gridController();
    grid.prepareGrid();
    QWidget window;
    window.setObjectName(GetParam().name);
    window.show();
    // Another application is in front: none of ours is active.
    QApplication::setActiveWindow(nullptr);
    ASSERT_FALSE(window.isActiveWindow());

    delegate.statusItemClicked();
    if (GetParam().raised) {
        EXPECT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
        EXPECT_FALSE(grid.isGridOpen());
        // In front now, it no longer waits: the next click opens the grid.
        delegate.statusItemClicked();
    }
    EXPECT_TRUE(grid.isGridOpen());
    grid.closeGrid();
}

INSTANTIATE_TEST_SUITE_P(Windows,
                         StatusItemClickTest,
                         ::testing::Values(WaitingWindow {"SettingsWindow", true},
                                           WaitingWindow {"ActionConfigWindow", true},
                                           WaitingWindow {"AboutWindow", true},
                                           WaitingWindow {"DebugConsoleWindow", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
