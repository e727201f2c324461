#include "LaunchFixture.h"
#include "grid/controller/GridController.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>

#include <functional>
#include <gtest/gtest.h>
#include <optional>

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

// Closes every menu as it shows, having told what it saw then.
class MenuWatch : public QObject
{
public:
    explicit MenuWatch(std::function<void()> shown)
        : m_shown(std::move(shown))
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && event->type() == QEvent::Show) {
            m_shown();
            QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_shown;
};

// Clicks on the tray item that come before it has shown, so before the rest of the launch has run:
// each finishes the launch at once and acts only once the launch and the work it queued are done.
class EarlyClickTest : public LaunchFixture
{
protected:
    AppDelegate& beginLaunchNotingWhenTheGridIsPrepared()
    {
        AppDelegate& delegate = beginLaunch([this](AppDelegate& delegate) {
            EngineHooks::shared().grid.prepareGrid.set(
                [this, &delegate] { m_gridOpenWhenPrepared = delegate.gridController()->isGridOpen(); });
        });
        EXPECT_FALSE(delegate.hasFinishedLaunching());
        EXPECT_FALSE(calls().contains("hot keys"));
        return delegate;
    }

    std::optional<bool> m_gridOpenWhenPrepared;
};

TEST_F(EarlyClickTest, ALeftClickOpensTheGridOnlyOnceItIsPrepared)
{
    AppDelegate& delegate = beginLaunchNotingWhenTheGridIsPrepared();
    GridController& grid = *delegate.gridController();

    delegate.statusItemClicked();
    EXPECT_TRUE(calls().contains("hot keys"));
    EXPECT_FALSE(grid.isGridOpen());
    ASSERT_TRUE(waitFor([&] { return grid.isGridOpen(); }));
    EXPECT_TRUE(delegate.hasFinishedLaunching());
    EXPECT_EQ(m_gridOpenWhenPrepared, false);
    grid.closeGrid();
}

// The menu runs an event loop of its own: none of the launch's work is left to run inside it.
TEST_F(EarlyClickTest, ARightClickOpensTheMenuOnlyOnceTheLaunchIsDone)
{
    AppDelegate& delegate = beginLaunchNotingWhenTheGridIsPrepared();
    std::optional<bool> launchDoneAtMenu;
    std::optional<bool> gridPreparedAtMenu;
    const MenuWatch watch([&] {
        launchDoneAtMenu = delegate.hasFinishedLaunching();
        gridPreparedAtMenu = m_gridOpenWhenPrepared.has_value();
    });

    delegate.statusItemRightClicked(QPoint(100, 10));
    EXPECT_TRUE(calls().contains("hot keys"));
    EXPECT_FALSE(launchDoneAtMenu.has_value());
    ASSERT_TRUE(waitFor([&] { return launchDoneAtMenu.has_value(); }));
    EXPECT_TRUE(*launchDoneAtMenu);
    EXPECT_EQ(gridPreparedAtMenu, true);
}

} // namespace
