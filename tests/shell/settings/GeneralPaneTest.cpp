/*
 * Checks the General settings pane against the stored settings, the live grid and the session it
 * runs in. The first tests cover the size arithmetic alone. GeneralPaneTest then works the real
 * switches, slider and shortcut recorders, and checks both the stored value and the grid's
 * reaction, running the slider's closing delay by hand. GeneralPaneWaylandTest repeats the set-up
 * as a Wayland session on a private bus, where fake portals decide whether the hint lines show.
 * There the answers arrive over the bus, so the tests wait for them.
 */
#include "shell/settings/GeneralPane.h"

#include "SettingsFixture.h"
#include "engine/NotificationNames.h"
#include "grid/controller/GridController.h"
#include "grid/controller/SecondaryGridController.h"
#include "grid/geometry/GridMetrics.h"
#include "grid/hotkeys/HotKeyRegistration.h"
#include "grid/window/GridWindow.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/GlobalShortcutsPortal.h"
#include "platform/os/LoginItem.h"
#include "platform/os/UserDefaults.h"
#include "shell/settings/GridSizeRange.h"
#include "support/FakeGlobalShortcutsPortal.h"
#include "support/FakeSettingsPortal.h"
#include "support/PrivateSessionBus.h"
#include "support/SessionBusTest.h"
#include "support/WaitFor.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

// The badge is the share of the way from the smallest size to 150. For 95 over 40 that is 55 of
// 110, so 50; for 41 over 40 it is 1 of 110, or 0.9, which rounds to 1.
TEST(GridSizeRangeTable, TheBadgeRunsFromOneToAHundredPercent)
{
    const struct
    {
        double size;
        int minimum;
        int percent;
    } cases[] = {
        {40, 40, 1}, // the smallest size reads 1 %, never 0 %
        {95, 40, 50}, {150, 40, 100}, {41, 40, 1}, {96, 40, 51}, // 50.9 rounds up
        {64, 64, 1},  {107, 64, 50}, // 49.4... rounds down
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridSizeRange::percentage(c.size, c.minimum), c.percent) << c.size << " over " << c.minimum;
    EXPECT_EQ(GridSizeRange::badgeText(95, 40), "50%");
}

TEST(GridSizeRangeTable, ASizeIsClampedIntoTheSlidersRange)
{
    // A size below the minimum, even 0, becomes the minimum; one above the range, such as 400,
    // becomes 150; values on the edge or inside stay.
    EXPECT_EQ(GridSizeRange::clamped(0, 48), 48);
    EXPECT_EQ(GridSizeRange::clamped(48, 48), 48);
    EXPECT_EQ(GridSizeRange::clamped(80, 48), 80);
    EXPECT_EQ(GridSizeRange::clamped(400, 48), 150);
}

class GeneralPaneTest : public SettingsFixture
{
protected:
    // The grid is built before the settings are shown, as the pane's slider takes its smallest
    // size from the grid. The observer is added last, so posts made during the set-up are not
    // counted.
    GeneralPaneTest()
    {
        buildGrid();
        settings().showSettings();
        NotificationCenter::defaultCenter().addObserver(
            &m_observer, NotificationNames::kExitGridEditMode,
            [this](const QString&, const QVariantMap&) { ++m_exitEditModePosts; });
    }

    GridController& grid() { return *m_delegate->gridController(); }
    GeneralPane& pane() { return *window()->generalView(); }
    QSlider& slider() { return *control<QSlider>("gridSize"); }
    QString badge() { return control<QLabel>("gridSizeBadge")->text(); }

    // The user takes hold of the slider's handle, moves it to each value, and lets go.
    void drag(std::initializer_list<int> values)
    {
        // Qt signals a press and a release from setSliderDown, so the values between them reach
        // the pane as one drag and not as separate changes.
        slider().setSliderDown(true);
        for (int value : values)
            slider().setValue(value);
        slider().setSliderDown(false);
    }

    // Gives the observer its identity in the notification center; the count itself is kept by the
    // lambda.
    QObject m_observer;
    int m_exitEditModePosts = 0;
};

TEST_F(GeneralPaneTest, EachSwitchStoresItsSettingAndActsAtOnce)
{
    const QString autostart = LoginItem::autostartEntryPath();
    for (const QString key : {"GridAlwaysUseDarkMode", "AnimateGrid", "ServiceKeyOverlays", "LaunchAtLogin",
                              "NotificationsEnabled", "PlaySounds", "ScreenTopDragEnabled"}) {
        QCheckBox* box = control<QCheckBox>(key);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->isChecked(), UserDefaults::standardUserDefaults().boolForKey(key)) << key.toStdString();
        // Two clicks test both directions and leave each switch as it was found.
        for (int round = 0; round < 2; ++round) {
            box->click();
            EXPECT_EQ(setting(key).toBool(), box->isChecked()) << key.toStdString();
            if (key == "LaunchAtLogin") {
                EXPECT_EQ(QFileInfo::exists(autostart), box->isChecked()) << autostart.toStdString();
            }
            if (key == "GridAlwaysUseDarkMode") {
                EXPECT_EQ(grid().isDarkMode(), box->isChecked()) << "the grid takes the new look";
            }
        }
    }
}

TEST_F(GeneralPaneTest, TheBadgeShowsTheSizeBetweenTheGridsSmallestAndLargest)
{
    const int smallest = grid().minGridIconSize();
    // Without this the slider would have no range and the three cases below would not differ.
    ASSERT_LT(smallest, 150);
    EXPECT_EQ(slider().minimum(), smallest);
    EXPECT_EQ(slider().maximum(), 150);
    // The middle case rounds half sizes up. With a smallest size of 40 it is 191 / 2 = 95, which
    // is 55 of 110 and reads 50%.
    const struct
    {
        int size;
        QString badge;
    } cases[] = {{smallest, "1%"}, {(smallest + 150 + 1) / 2, "50%"}, {150, "100%"}};
    for (const auto& c : cases) {
        drag({c.size});
        EXPECT_EQ(badge(), c.badge) << c.size;
    }
}

// The slider and badge show the stored "GridIconSize" whenever the pane shows or the grid is built
// again, also when something other than the slider wrote it since the pane was made.
TEST_F(GeneralPaneTest, TheSliderShowsTheStoredSizeWrittenSinceThePaneWasMade)
{
    const int smallest = grid().minGridIconSize();
    // The larger stored size is smallest + 50, so at most 140. It stays inside the slider's range
    // and is shown unchanged.
    ASSERT_LE(smallest, 90);
    const struct
    {
        const char* name;
        int stored;
        std::function<void()> reshow;
    } rows[] = {{"settings opened again", smallest + 30,
                 [this] {
                     window()->close();
                     settings().showSettings();
                 }},
                {"grid built again", smallest + 50, [this] {
                     grid().prepareGrid();
                 }}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Writes the setting directly, past the slider, so the pane learns of it only when it is
        // shown or the grid is built again.
        ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue("GridIconSize", qint64(row.stored)));
        row.reshow();
        EXPECT_EQ(slider().value(), row.stored);
        EXPECT_EQ(badge(), GridSizeRange::badgeText(row.stored, smallest));
        // Moving the slider to the stored size must not be taken for a change by the user and
        // saved again.
        EXPECT_EQ(setting("GridIconSize").toLongLong(), row.stored) << "showing it wrote nothing";
    }
}

TEST_F(GeneralPaneTest, DraggingPreviewsTheSizeOnTheOpenGridWhichClosesAMomentAfterRelease)
{
    ASSERT_FALSE(grid().isGridOpen());
    // The press, the moves and the release are separate steps here instead of one drag call,
    // because the state is checked between them.
    slider().setSliderDown(true);
    slider().setValue(100);
    EXPECT_TRUE(grid().isGridOpen());
    EXPECT_TRUE(grid().resizingFromSlider());
    EXPECT_FALSE(grid().isShowingServiceKeyLabels());
    // The size is stored with each move, before the handle is let go.
    EXPECT_EQ(setting("GridIconSize").toLongLong(), 100);
    EXPECT_EQ(m_exitEditModePosts, 1) << "the slider ends edit mode";
    slider().setValue(120);
    EXPECT_EQ(setting("GridIconSize").toLongLong(), 120);
    slider().setSliderDown(false);

    // A new drag within the moment keeps the preview open across both.
    slider().setSliderDown(true);
    // The first release left one closing delay waiting. It still runs, but finds the slider held
    // again and leaves the grid open.
    EXPECT_EQ(m_scheduler.runScheduled(GeneralPane::kSliderFinishDelay), 1);
    EXPECT_TRUE(grid().isGridOpen());
    slider().setValue(110);
    slider().setSliderDown(false);

    // Only the second release's delay is left, and with the slider free it closes the preview.
    EXPECT_EQ(m_scheduler.runScheduled(GeneralPane::kSliderFinishDelay), 1);
    EXPECT_FALSE(grid().isGridOpen());
    EXPECT_FALSE(grid().resizingFromSlider());
    EXPECT_EQ(setting("GridIconSize").toLongLong(), 110);
}

TEST_F(GeneralPaneTest, WhileTheDropBarIsPinnedDraggingResizesItWithoutOpeningTheGrid)
{
    grid().showDropBarSecondaryPinned();
    ASSERT_TRUE(grid().isSecondaryGridVisible());
    // Taken relative to the slider's minimum, so that the size is valid whatever smallest size the
    // grid reports.
    const int size = slider().minimum() + 40;
    drag({size});
    EXPECT_FALSE(grid().isGridOpen());
    // The Drop Bar item alone takes one column.
    EXPECT_EQ(grid().secondaryGridController()->gridWindow()->width(), GridMetrics::gridWidth(size, 1));
    EXPECT_TRUE(grid().isSecondaryGridVisible());
}

TEST_F(GeneralPaneTest, TheShortcutRecordersStoreOneCombinationUnderTheShortcutNames)
{
    for (const QString name : {"ToggleGridShortcutU", "PopOutDropBarShortcut"}) {
        auto* recorder = control<QKeySequenceEdit>(name);
        ASSERT_TRUE(recorder);
        // Setting the sequence from code stands for the user's typing; the recorder has to store
        // it without any further step.
        recorder->setKeySequence(QKeySequence("Ctrl+Alt+G"));
        EXPECT_EQ(setting(name).toString(), "Ctrl+Alt+G") << name.toStdString();
        // A global shortcut is a single combination.
        recorder->setKeySequence(QKeySequence("Ctrl+K, Ctrl+L"));
        // Of two combinations in a row only the first is kept.
        EXPECT_EQ(setting(name).toString(), "Ctrl+K") << name.toStdString();
        recorder->clear();
        // Clearing stores an empty string over the old value, so the previous shortcut does not
        // come back.
        EXPECT_EQ(setting(name).toString(), "") << "cleared is no shortcut at all";
    }
}

// The lines under a row that say what the session cannot deliver: on X11 it delivers everything.
TEST_F(GeneralPaneTest, OnX11NoLineQualifiesTheShortcutsOrTheStrip)
{
    auto* shortcutsHint = control<QLabel>("globalShortcutsHint");
    ASSERT_TRUE(shortcutsHint);
    // The two hints differ: the shortcuts' label is always made and only hidden, since a portal's
    // answer can show it later, while the strip's label is not made at all on X11.
    EXPECT_FALSE(shortcutsHint->isVisibleTo(window()));
    EXPECT_FALSE(window()->findChild<QLabel*>("screenTopDragHint"));
}

// The pane in a Wayland session whose shortcuts the desktop's portal binds, on a bus of the test's own
// that starts no services, as on a desktop that installs no portal.
class GeneralPaneWaylandTest : public SettingsFixture
{
protected:
    // The variable must be set before the grid and the settings window are made, because they are
    // to find a Wayland session. The shared registration is replaced before buildGrid too, so that
    // its shortcuts go to the private bus.
    GeneralPaneWaylandTest()
    {
        qputenv("WAYLAND_DISPLAY", "wayland-quillbin-test");
        m_registration.emplace(HotKeyRegistration::replaceShared(std::make_unique<HotKeyRegistration>(
            std::make_unique<GlobalShortcutsPortal>(m_bus.connect("application")))));
        buildGrid();
    }

    // The environment belongs to the whole process, so the variable is removed for the tests that
    // expect X11.
    ~GeneralPaneWaylandTest() override { qunsetenv("WAYLAND_DISPLAY"); }

    // The action does nothing, as these tests care only about whether the desktop accepts the
    // shortcut.
    void registerShortcuts()
    {
        HotKeyRegistration::shared().registerShortcuts({{"ToggleGridShortcutU", "Show or hide the grid", [] {
                                                         }}});
    }

    // False both for a label that is hidden and for one that was never made. Visibility is asked
    // relative to the window, so the answer does not depend on the window itself being on screen.
    bool shown(const QString& hint)
    {
        const auto* label = control<QLabel>(hint);
        return label && label->isVisibleTo(window());
    }

    // The order matters: the bus is started with this folder's path, and members are destroyed
    // from the last to the first, so the replaced registration goes before its bus and the bus
    // before the folder.
    QTemporaryDir m_noServices;
    PrivateSessionBus m_bus {PrivateSessionBus::Access::ThisUser, {}, m_noServices.path()};
    std::optional<SharedInstance<HotKeyRegistration>::Replacement> m_registration;
};

TEST_F(GeneralPaneWaylandTest, ALineUnderTheStripsSwitchSaysItShowsForX11ProgramsOnly)
{
    settings().showSettings();
    EXPECT_TRUE(shown("screenTopDragHint"));
    EXPECT_EQ(control<QLabel>("screenTopDragHint")->text(),
              "In this Wayland session it shows only for drags from X11 programs.");
}

// The line under the shortcuts shows once the desktop has said it offers none, and goes when a portal
// that starts later takes the shortcuts.
TEST_F(GeneralPaneWaylandTest, ALineUnderTheShortcutsShowsWhileTheDesktopOffersNone)
{
    ASSERT_TRUE(busStarted(m_bus.address()));
    settings().showSettings();
    EXPECT_FALSE(shown("globalShortcutsHint")) << "nothing asked yet";
    registerShortcuts();
    EXPECT_FALSE(shown("globalShortcutsHint")) << "no answer yet";

    // The refusal comes back over the bus, and waiting lets it arrive. The checks above run before
    // that, while the question is still open.
    ASSERT_TRUE(waitFor([&] { return shown("globalShortcutsHint"); }));
    EXPECT_EQ(control<QLabel>("globalShortcutsHint")->text(),
              "The desktop binds no global shortcut for Quillbin: bind a key to \"qb open\" in its keyboard settings.");

    FakeGlobalShortcutsPortal portal(m_bus.connect("portal"));
    ASSERT_TRUE(portal.isRegistered());
    // The shortcuts are not registered again here. One bind on the new portal shows that the
    // earlier request was passed on to it when it appeared.
    EXPECT_TRUE(waitFor([&] { return portal.bindCount() == 1 && !shown("globalShortcutsHint"); }));
}

// A desktop that asks the user which shortcuts to bind, where the user bound none.
TEST_F(GeneralPaneWaylandTest, APortalThatBindsNoneOfTheShortcutsShowsTheLine)
{
    ASSERT_TRUE(busStarted(m_bus.address()));
    FakeGlobalShortcutsPortal portal(m_bus.connect("portal"));
    ASSERT_TRUE(portal.isRegistered());
    // Has to be set before the shortcuts are registered, so that the very first bind is answered
    // with none.
    portal.bindNone();
    settings().showSettings();
    registerShortcuts();
    EXPECT_TRUE(waitFor([&] { return shown("globalShortcutsHint"); }));
}

// A desktop whose portal has settings but no global shortcuts, as GNOME's on Debian 12, answers while
// the window is open.
TEST_F(GeneralPaneWaylandTest, APortalWithoutGlobalShortcutsShowsTheLineWhenItAnswers)
{
    ASSERT_TRUE(busStarted(m_bus.address()));
    // The portal is on the bus before the question is asked, so the answer comes from a running
    // portal that lacks this one interface, not from a missing portal.
    const FakeSettingsPortal settingsOnly(m_bus.connect("portal"), true);
    ASSERT_TRUE(settingsOnly.isRegistered());
    settings().showSettings();
    registerShortcuts();
    EXPECT_FALSE(shown("globalShortcutsHint")) << "no answer yet";
    EXPECT_TRUE(waitFor([&] { return shown("globalShortcutsHint"); }));
}

} // namespace
