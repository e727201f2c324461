#include "GridControllerFixture.h"
#include "engine/NotificationNames.h"
#include "engine/database/GridDatabase.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/layers/Layer.h"
#include "grid/window/GridWindow.h"
#include "platform/os/UserDefaults.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <sqlite3.h>

namespace {

using namespace std::chrono_literals;

// Whether a window with the main grid's title has been made.
bool mainGridWindowMade()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* window) { return window->windowTitle() == GridWindow::kMainTitle; });
}

// A tray item at a fixed place that counts the questions about it: on X11 each is a round trip to the
// server.
class CountingItemFrameSource : public TrayItemFrameSource
{
public:
    QRectF frameOnScreen() const override
    {
        ++frameQuestions;
        return {600, 1000, 22, 22};
    }
    PanelEdge panelEdge() const override
    {
        ++edgeQuestions;
        return PanelEdge::Top;
    }

    mutable int frameQuestions = 0;
    mutable int edgeQuestions = 0;
};

class GridControllerTest : public GridControllerFixture
{
protected:
    // The controller made again over a tray item that counts the questions about it, with three actions.
    const CountingItemFrameSource& useCountingTrayItem()
    {
        auto source = std::make_unique<CountingItemFrameSource>();
        const CountingItemFrameSource& item = *source;
        m_controller.reset();
        m_controller = std::make_unique<GridController>(&m_services, std::move(source));
        for (const char* name : {"A", "B", "C"})
            addAction(name);
        return item;
    }
};

struct IconSizeCase
{
    const char* name;
    qint64 storedSize;
    bool raised;
};

class GridIconSizeTest : public GridControllerFixture, public ::testing::WithParamInterface<IconSizeCase>
{
};

TEST_P(GridIconSizeTest, EveryBuildRaisesTheIconSizeToTheMinimumAndAnnouncesTheMinimum)
{
    observe(NotificationNames::kGridMinIconSizeDidChange);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    ASSERT_TRUE(defaults.setValue(GridController::kGridIconSizeKey, GetParam().storedSize));

    controller().prepareGrid();

    // Three columns in a window 370 wide: 55 of margins and 15 beside each icon leave 90 per icon.
    const int minimum = controller().minGridIconSize();
    EXPECT_EQ(controller().gridShape().numCols, 3);
    EXPECT_EQ(minimum, 90);
    EXPECT_EQ(defaults.integerForKey(GridController::kGridIconSizeKey),
              GetParam().raised ? minimum : GetParam().storedSize);
    const QList<QVariantMap> posted = posts(NotificationNames::kGridMinIconSizeDidChange);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().value(GridController::kMinSizeKey).toInt(), minimum);
}

INSTANTIATE_TEST_SUITE_P(Sizes,
                         GridIconSizeTest,
                         ::testing::Values(IconSizeCase {"BelowTheMinimum", 20, true},
                                           IconSizeCase {"AtTheMinimum", 90, false},
                                           IconSizeCase {"AboveTheMinimum", 120, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridControllerTest, TheEngineRebuildsTheOpenGridWhenTheStoredActionsChange)
{
    const qint64 first = addAction("First");
    EngineHooks::shared().grid.prepareGrid();
    EXPECT_TRUE(controller().gridInitialized());
    EXPECT_TRUE(controller().lastLoadedActionIds().contains(first));

    controller().openGrid();
    advance(300ms);
    const qint64 second = addAction("Second");
    observe(NotificationNames::kCloseActionConfigWindows);
    EngineHooks::shared().grid.prepareGrid();

    EXPECT_TRUE(controller().lastLoadedActionIds().contains(second));
    EXPECT_EQ(posts(NotificationNames::kCloseActionConfigWindows).size(), 1);
    advance(300ms);
    EXPECT_TRUE(controller().isGridOpen());
    EXPECT_TRUE(controller().gridWindow()->isVisible());
    EXPECT_TRUE(m_alerts.alerts().empty());
}

TEST_F(GridControllerTest, ADatabaseLockedByAnotherProgramIsNotOfferedForRecreation)
{
    const QString path = GridDatabase::sharedGridDatabase().dbPath();
    GridDatabase::resetShared();
    auto patient = GridDatabase::replaceShared(std::make_unique<GridDatabase>(path, 20));
    ASSERT_TRUE(GridDatabase::sharedGridDatabase().loadDatabase());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE categories SET name = name;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    controller().prepareGrid();

    EXPECT_TRUE(m_alerts.alerts().empty());
    EXPECT_TRUE(controller().gridInitialized());
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(GridControllerTest, ADamagedDatabaseIsOfferedForRecreation)
{
    ASSERT_TRUE(GridDatabase::sharedGridDatabase().runQuery("DELETE FROM categories").ok());
    m_alerts.queueAnswer(0);

    controller().prepareGrid();

    ASSERT_EQ(m_alerts.alerts().size(), 1u);
    EXPECT_TRUE(controller().gridInitialized());
    EXPECT_EQ(controller().gridLayout(), nullptr);
    EXPECT_TRUE(controller().lastLoadedActionIds().isEmpty());
}

TEST_F(GridControllerTest, SavingPositionsNumbersEachCategoryInItsOrder)
{
    const QList<qint64> ids {addAction("A"), addAction("B"), addAction("C")};
    controller().prepareGrid();

    controller().saveGridActionPositions();

    for (qsizetype index = 0; index < ids.size(); ++index) {
        const GridActionPtr stored = GridDatabase::sharedGridDatabase().getGridActionWithId(ids.at(index));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->position(), index);
    }
}

TEST_F(GridControllerTest, AScreenChangeClosesTheGridAndRebuildsItASecondLater)
{
    controller().prepareGrid();
    controller().openGrid();
    observe(NotificationNames::kCloseActionConfigWindows);

    controller().didChangeScreenParameters();
    EXPECT_FALSE(controller().isGridOpen());
    advance(990ms);
    EXPECT_TRUE(posts(NotificationNames::kCloseActionConfigWindows).isEmpty());
    advance(10ms);
    EXPECT_EQ(posts(NotificationNames::kCloseActionConfigWindows).size(), 1);
}

TEST_F(GridControllerTest, OpeningBeforeTheFirstBuildDoesNothingAndClosingAlwaysEndsAServicesRequest)
{
    controller().openGrid();
    EXPECT_FALSE(controller().isGridOpen());
    EXPECT_FALSE(controller().gridWindow()->isVisible());

    m_services.activated = true;
    controller().closeGrid();
    EXPECT_EQ(m_services.completions, 1);
    EXPECT_FALSE(m_services.activated);
}

TEST_F(GridControllerTest, AFirstBuildWaitingToShowReadsTheGridAndDrawsItWhenTheGridFirstOpens)
{
    controller().deferFirstBuildUntilShown();
    const qint64 first = addAction("First");
    observe(NotificationNames::kGridMinIconSizeDidChange);
    EngineHooks::shared().grid.prepareGrid();

    EXPECT_TRUE(controller().gridInitialized());
    EXPECT_EQ(controller().gridLayout(), nullptr);
    EXPECT_EQ(controller().gridBackground(), nullptr);
    EXPECT_TRUE(controller().categoryActions().value(0).size() + controller().categoryActions().value(1).size() > 0);
    ASSERT_EQ(posts(NotificationNames::kGridMinIconSizeDidChange).size(), 1);
    EXPECT_EQ(posts(NotificationNames::kGridMinIconSizeDidChange).first().value(GridController::kMinSizeKey),
              controller().minGridIconSize());

    // Changes while it waits are read by the build the opening makes.
    const qint64 second = addAction("Second");
    EngineHooks::shared().grid.prepareGrid();
    EXPECT_EQ(controller().gridLayout(), nullptr);
    // Nor is its window made before then: its widgets would hold memory from the start.
    EXPECT_FALSE(mainGridWindowMade());
    controller().openGrid();
    advance(0ms);
    EXPECT_TRUE(mainGridWindowMade());
    ASSERT_NE(controller().gridLayout(), nullptr);
    EXPECT_TRUE(controller().lastLoadedActionIds().contains(first));
    EXPECT_TRUE(controller().lastLoadedActionIds().contains(second));
    EXPECT_TRUE(controller().isGridOpen());
    advance(300ms);
    EXPECT_TRUE(controller().gridWindow()->isVisible());

    // Once drawn, the grid is rebuilt at every change, open or closed.
    controller().closeGrid();
    advance(300ms);
    const qint64 third = addAction("Third");
    EngineHooks::shared().grid.prepareGrid();
    EXPECT_TRUE(controller().lastLoadedActionIds().contains(third));
}

// The hot key's first opening takes a turn of the main loop for each of its long steps, so that a large grid's
// build and its first frame are not one long wait: nothing is built in the key press's turn, the grid
// is placed on a turn after its build, and its window shows on a turn after that (the first frame's
// pictures come between). The grid counts as open from the request on. Later openings show at once.
TEST_F(GridControllerTest, TheFirstOpeningBuildsPlacesAndShowsTheGridOnTurnsOfTheirOwn)
{
    const CountingItemFrameSource& item = useCountingTrayItem();
    addAction("First");
    controller().deferFirstBuildUntilShown();
    EngineHooks::shared().grid.prepareGrid();
    const int framesBefore = item.frameQuestions;

    controller().toggleGrid();
    EXPECT_EQ(controller().gridLayout(), nullptr);
    EXPECT_FALSE(mainGridWindowMade());
    EXPECT_TRUE(controller().isGridOpen());
    int builtAt = 0;
    int placedAt = 0;
    int shownAt = 0;
    for (int turn = 1; turn <= 10 && shownAt == 0 && m_scheduler.fireNext(); ++turn) {
        if (builtAt == 0 && controller().gridLayout())
            builtAt = turn;
        if (placedAt == 0 && item.frameQuestions > framesBefore)
            placedAt = turn;
        if (builtAt != 0 && controller().gridWindow()->isVisible())
            shownAt = turn;
    }
    ASSERT_NE(builtAt, 0);
    EXPECT_GT(placedAt, builtAt);
    EXPECT_GT(shownAt, placedAt + 1);
    EXPECT_TRUE(controller().isGridOpen());

    controller().closeGrid();
    advance(300ms);
    ASSERT_FALSE(controller().gridWindow()->isVisible());
    controller().openGrid();
    EXPECT_TRUE(controller().gridWindow()->isVisible());
}

// The build a first opening makes leaves placing the grid to the opening: with a thousand icons each
// placement costs milliseconds of the build's turn, and on X11 each question about the tray item is a
// round trip. The opening places it as every later opening does.
TEST_F(GridControllerTest, TheFirstOpeningPlacesTheGridItBuildsOnceAsItsTrayItemStands)
{
    const CountingItemFrameSource& item = useCountingTrayItem();
    controller().deferFirstBuildUntilShown();
    EngineHooks::shared().grid.prepareGrid();
    advance(10ms);
    const int framesBefore = item.frameQuestions;
    const int edgesBefore = item.edgeQuestions;

    controller().openGrid();
    advance(0ms);

    EXPECT_EQ(item.frameQuestions - framesBefore, 1);
    EXPECT_EQ(item.edgeQuestions - edgesBefore, 1);
    advance(300ms);
    ASSERT_NE(controller().gridLayout(), nullptr);
    const QList<IconLayer*>& icons = controller().gridLayout()->editableActionLayers();
    ASSERT_EQ(icons.size(), 5);
    EXPECT_EQ(controller().gridWindow()->geometry(), QRect(426, 0, 370, 377));
    EXPECT_EQ(icons.constLast()->frame().toRect(), QRect(210, 185, 90, 90));
    controller().closeGrid();
    advance(300ms);
    controller().openGrid();
    advance(300ms);
    EXPECT_EQ(controller().gridWindow()->geometry(), QRect(426, 0, 370, 377));
    EXPECT_EQ(icons.constLast()->frame().toRect(), QRect(210, 185, 90, 90));
}

// A closing right after the opening was asked for leaves the window off the screen.
TEST_F(GridControllerTest, AGridClosedBeforeItsFirstWindowShowsStaysClosed)
{
    addAction("First");
    controller().deferFirstBuildUntilShown();
    EngineHooks::shared().grid.prepareGrid();

    controller().openGrid();
    controller().closeGrid();
    advance(300ms);
    EXPECT_FALSE(controller().isGridOpen());
    EXPECT_FALSE(controller().gridWindow()->isVisible());
}

// F3 again while the first opening is under way closes the grid, whichever step it had reached: no
// later step shows the window. The next F3 opens it.
class FirstOpeningClosedEarlyTest : public GridControllerTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(FirstOpeningClosedEarlyTest, AFirstOpeningToggledOffBeforeItsWindowShowsStaysClosed)
{
    addAction("First");
    controller().deferFirstBuildUntilShown();
    EngineHooks::shared().grid.prepareGrid();

    controller().toggleGrid();
    for (int turn = 0; turn < GetParam(); ++turn)
        m_scheduler.fireNext();
    ASSERT_FALSE(mainGridWindowMade() && controller().gridWindow()->isVisible());
    controller().toggleGrid();
    advance(300ms);
    EXPECT_FALSE(controller().isGridOpen());
    EXPECT_FALSE(mainGridWindowMade() && controller().gridWindow()->isVisible());

    controller().toggleGrid();
    advance(300ms);
    EXPECT_TRUE(controller().isGridOpen());
    EXPECT_TRUE(controller().gridWindow()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(EachTurn, FirstOpeningClosedEarlyTest, ::testing::Range(0, 5));

// What else may come while the hot key's first opening takes its steps (after its build's turn): each
// ends as the same request would on a grid opened already.
struct DuringFirstOpeningCase
{
    const char* name;
    std::function<void(GridController&)> request;
    std::function<void(GridController&)> check;
};

class DuringFirstOpeningTest : public GridControllerTest, public ::testing::WithParamInterface<DuringFirstOpeningCase>
{
};

TEST_P(DuringFirstOpeningTest, ARequestDuringTheFirstOpeningEndsAsOnAnOpenGrid)
{
    addAction("First");
    controller().deferFirstBuildUntilShown();
    EngineHooks::shared().grid.prepareGrid();
    controller().toggleGrid();
    m_scheduler.fireNext();
    ASSERT_NE(controller().gridLayout(), nullptr);

    GetParam().request(controller());
    advance(300ms);
    GetParam().check(controller());
}

INSTANTIATE_TEST_SUITE_P(
    Requests,
    DuringFirstOpeningTest,
    ::testing::Values(
        // The slider's size holds: no later step places the grid at the stored size.
        DuringFirstOpeningCase {"PreviewAnIconSize", [](GridController& grid) { grid.previewIconSize(80); },
                                [](GridController& grid) {
                                    EXPECT_TRUE(grid.isGridOpen());
                                    EXPECT_TRUE(grid.gridWindow()->isVisible());
                                    EXPECT_EQ(grid.gridLayout()->iconSize(), 80);
                                }},
        // The pinned Drop Bar takes the main grid's place: it never shows.
        DuringFirstOpeningCase {"PinTheDropBar", [](GridController& grid) { grid.showDropBarSecondaryPinned(); },
                                [](GridController& grid) {
                                    EXPECT_TRUE(grid.isSecondaryGridVisible());
                                    EXPECT_FALSE(grid.isGridOpen());
                                    EXPECT_FALSE(grid.gridWindow()->isVisible());
                                    grid.closeDropBarSecondaryPinned();
                                }},
        // A request to open rides on the steps.
        DuringFirstOpeningCase {"OpenAgain", [](GridController& grid) { grid.openGrid(); },
                                [](GridController& grid) {
                                    EXPECT_TRUE(grid.isGridOpen());
                                    EXPECT_TRUE(grid.gridWindow()->isVisible());
                                }}),
    [](const ::testing::TestParamInfo<DuringFirstOpeningCase>& info) { return std::string(info.param.name); });

// The window's first frame goes out before anything else of an opening: the announcement (the tray
// item's highlight) and the keyboard focus follow it.
TEST_F(GridControllerTest, AnOpeningIsAnnouncedAndFocusedOnceItsWindowShowedItsFirstFrame)
{
    addAction("First");
    EngineHooks::shared().grid.prepareGrid();
    QSignalSpy announced(&controller(), &GridController::gridOpenChanged);

    controller().openGrid();
    EXPECT_TRUE(controller().gridWindow()->isVisible());
    EXPECT_TRUE(announced.isEmpty());
    ASSERT_TRUE(waitFor([&] { return announced.size() == 1; }));
    EXPECT_TRUE(announced.first().first().toBool());
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == controller().gridWindow(); }));
}

// A grid closed before its window's first frame is announced closed, never open.
TEST_F(GridControllerTest, AGridClosedBeforeItsFirstFrameIsNeverAnnouncedOpen)
{
    addAction("First");
    EngineHooks::shared().grid.prepareGrid();
    QSignalSpy announced(&controller(), &GridController::gridOpenChanged);
    QSignalSpy firstFrame(controller().gridWindow(), &GridWindow::firstFrameShown);

    controller().openGrid();
    controller().closeGrid();
    ASSERT_TRUE(waitFor([&] { return firstFrame.size() == 1; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(announced.size(), 1);
    EXPECT_FALSE(announced.first().first().toBool());
}

// An opening asked for again after a closing, while the first one still takes its steps, rides on
// those steps and waits for the same first frame: the opening is announced once.
TEST_F(GridControllerTest, AnOpeningShownTwiceBeforeItsFirstFrameIsAnnouncedOnce)
{
    addAction("First");
    controller().deferFirstBuildUntilShown();
    EngineHooks::shared().grid.prepareGrid();
    QSignalSpy announced(&controller(), &GridController::gridOpenChanged);
    QSignalSpy firstFrame(controller().gridWindow(), &GridWindow::firstFrameShown);

    controller().openGrid();
    controller().closeGrid();
    controller().openGrid();
    advance(1ms);
    ASSERT_TRUE(waitFor([&] { return firstFrame.size() == 1; }));
    QCoreApplication::processEvents();
    advance(300ms);
    ASSERT_EQ(announced.size(), 2);
    EXPECT_FALSE(announced.at(0).first().toBool());
    EXPECT_TRUE(announced.at(1).first().toBool());
}

TEST_F(GridControllerTest, PinningTheDropBarBeforeTheGridFirstOpensDrawsTheGridFirst)
{
    controller().deferFirstBuildUntilShown();
    EngineHooks::shared().grid.prepareGrid();
    ASSERT_EQ(controller().gridLayout(), nullptr);

    controller().showDropBarSecondaryPinned();

    EXPECT_NE(controller().gridLayout(), nullptr);
    ASSERT_NE(controller().secondaryGridController(), nullptr);
    EXPECT_TRUE(controller().isSecondaryGridVisible());
    EXPECT_FALSE(controller().isGridOpen());
    controller().closeDropBarSecondaryPinned();
    advance(10ms);
}

TEST_F(GridControllerTest, TheGridWindowStandsWhereTheGeometrySaysForTheStoredActions)
{
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
        addAction(name);
    controller().prepareGrid();
    controller().openGrid();

    // Seven actions take five columns of the 64-point icons: 55 of margins and 79 per column.
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(GridController::kGridIconSizeKey), 64);
    EXPECT_EQ(controller().gridShape().numCols, 5);
    const QRect frame = controller().gridWindow()->geometry();
    EXPECT_EQ(frame.width(), 450);
    EXPECT_EQ(frame, controller().gridWindow()->dragWindowFrame());
    EXPECT_EQ(controller().gridWindow()->windowTitle(), "GridWindow");
}

TEST_F(GridControllerTest, AnOpeningAsksOnceWhereTheTrayItemStandsAndPlacesEverythingByThat)
{
    const CountingItemFrameSource& item = useCountingTrayItem();
    controller().prepareGrid();
    advance(10ms);
    const int framesBefore = item.frameQuestions;
    const int edgesBefore = item.edgeQuestions;

    controller().openGrid();
    controller().setProgressAreaHeight(40);
    advance(200ms);

    EXPECT_EQ(item.frameQuestions - framesBefore, 1);
    EXPECT_EQ(item.edgeQuestions - edgesBefore, 1);
    EXPECT_TRUE(controller().gridWindow()->isVisible());
}

// A rebuild with fade: the old content starts fading out, a tenth of a second later the new content
// is built invisible, and another tenth later it fades in over a quarter of a second.
TEST_F(GridControllerTest, ARebuildWithFadeFadesTheOldContentOutAndTheNewOneInATenthOfASecondLater)
{
    addAction("A");
    controller().prepareGrid();
    controller().openGrid();
    advance(500ms);
    const auto gridLayer = [this] {
        return controller().gridBackground()->childLayerNamed("GridLayer");
    };
    QPointer<Layer> old = gridLayer();

    controller().reloadGridWithFade();
    advance(60ms);
    ASSERT_TRUE(old);
    EXPECT_GT(old->opacity(), 0.0);
    EXPECT_LT(old->opacity(), 1.0);
    advance(50ms);
    EXPECT_FALSE(old);
    EXPECT_TRUE(controller().reloadingWithFade());
    EXPECT_EQ(gridLayer()->opacity(), 0.0);
    advance(100ms);
    EXPECT_FALSE(controller().reloadingWithFade());
    advance(110ms);
    EXPECT_GT(gridLayer()->opacity(), 0.0);
    EXPECT_LT(gridLayer()->opacity(), 1.0);
    advance(150ms);
    EXPECT_EQ(gridLayer()->opacity(), 1.0);
}

} // namespace
