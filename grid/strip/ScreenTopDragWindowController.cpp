/*
 * Follows drags reported by the monitor and lets one open the grid through the strip. A drag's
 * start stores its types, and if they are usable it marks the drag as under way and shows the
 * strip. Entering the strip opens the grid, and leaving it schedules a check that may close the
 * grid again. The drag's end hides the strip and clears the mark. State is shared through the grid
 * controller's flags and the stored types, which other code can read too.
 */
#include "ScreenTopDragWindowController.h"

#include "engine/timing/DelayScheduler.h"
#include "grid/GridHooks.h"
#include "grid/controller/GridAppearance.h"
#include "grid/controller/MainGrid.h"
#include "grid/controller/TrayItemFrameSource.h"
#include "grid/geometry/GridPlacement.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/strip/GlobalDragPasteboard.h"
#include "grid/strip/ScreenTopDragWindow.h"
#include "grid/window/GridWindow.h"
#include "platform/core/Logging.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/DragTargetGeometry.h"
#include "platform/widgets/GlobalDragMonitor.h"
#include "platform/widgets/ScreenHelpers.h"
#include "platform/widgets/ServerWindowGeometry.h"
#include "platform/widgets/WindowLevels.h"

#include <QGuiApplication>
#include <QScreen>

ScreenTopDragWindowController::ScreenTopDragWindowController(MainGrid& gridController,
                                                             const TrayItemFrameSource& itemFrameSource)
    : m_gridController(gridController)
    , m_itemFrameSource(itemFrameSource)
    , m_window(std::make_unique<ScreenTopDragWindow>())
    , m_monitor(std::make_unique<GlobalDragMonitor>())
{
    // The types are stored first, because dragStarted judges the drag by them.
    connect(m_monitor.get(), &GlobalDragMonitor::dragStarted, this, [this](const QStringList& types) {
        GlobalDragPasteboard::shared().setTypes(types);
        dragStarted();
    });
    connect(m_monitor.get(), &GlobalDragMonitor::dragEnded, this, &ScreenTopDragWindowController::mouseUp);
    connect(m_window.get(), &ScreenTopDragWindow::dragEntered, this, &ScreenTopDragWindowController::dragEnteredStrip);
    connect(m_window.get(), &ScreenTopDragWindow::dragExited, this, &ScreenTopDragWindowController::dragExitedStrip);
    DragTargetGeometry::install();
}

// Defined here, where the window and monitor types are complete; the header only declares them,
// and unique_ptr needs the full types to delete them.
ScreenTopDragWindowController::~ScreenTopDragWindowController() = default;

bool ScreenTopDragWindowController::seesOnlyX11Drags()
{
    // Only the variable's presence counts, not its value.
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

bool ScreenTopDragWindowController::isShowingDragWindow() const
{
    return m_window->isShowing();
}

bool ScreenTopDragWindowController::isMouseOverDragArea() const
{
    return m_window->isMouseOverDragArea();
}

void ScreenTopDragWindowController::dragStarted()
{
    // A drag of anything else (a window, a colour) goes on without the strip, and without the flag.
    if (!GlobalDragPasteboard::shared().isUsable())
        return;
    showDragWindow();
}

QRectF ScreenTopDragWindowController::dragWindowFrame() const
{
    const QRectF item = m_itemFrameSource.frameOnScreen();
    QScreen* screen = ScreenHelpers::screenMouseIsOn();
    const YUpSpace space = YUpSpace::ofPrimaryScreen();
    // With no screen under the pointer, the tray item's own rectangle serves for both parts of the
    // screen frame.
    const ScreenFrame frame = screen ? space.screenFrame(screen) : ScreenFrame {item, item};
    return GridPlacement::dragStripFrame(QSizeF(ScreenTopDragWindow::kPictureSize), item, frame,
                                         m_itemFrameSource.panelEdge());
}

void ScreenTopDragWindowController::showDragWindow()
{
    // With the grid open there is nothing to reach by way of the strip, so the drag is not marked
    // as under way either.
    if (m_gridController.isGridOpen())
        return;
    setGlobalDragInProgress(true);
    if (!UserDefaults::standardUserDefaults().boolForKey(kScreenTopDragEnabledKey))
        return;
    m_window->setDark(GridAppearance::isDarkMode());
    // The frame is converted from y-up to Qt's coordinates, then widened to the smallest
    // whole-pixel rectangle that contains it.
    m_window->setGeometry(YUpSpace::ofPrimaryScreen().toQt(dragWindowFrame()).toAlignedRect());
    m_window->setShowing(true);
    m_window->show();
    WindowLevels::shared().setLevel(m_window.get(), WindowLevel::AboveStatus);
    m_window->raise();
}

void ScreenTopDragWindowController::hideDragWindow()
{
    m_window->setShowing(false);
    // The strip goes blank at once, but its window is withdrawn 200 ms later. If a new drag shows
    // the strip again within that time, the test finds it showing and leaves the window up.
    DelayScheduler::shared().schedule(kOrderOutDelay, m_window.get(), [window = m_window.get()] {
        if (!window->isShowing())
            window->hide();
    });
}

// May be called with no drag under way: the strip is hidden again and the unchanged flag ends the
// second step early.
void ScreenTopDragWindowController::mouseUp()
{
    hideDragWindow();
    setGlobalDragInProgress(false);
}

void ScreenTopDragWindowController::dragEnteredStrip()
{
    if (m_gridController.isGridOpen())
        return;
    // A drag in the application's first moments may come before the rest of its launch.
    GridHooks::shared().launch.finish();
    // Marks the grid as opened by the strip; hideGridAfterDragExited closes no grid without this
    // mark.
    m_gridController.setGridOpenedFromScreenTopDrag(true);
    m_gridController.openGrid();
}

void ScreenTopDragWindowController::dragExitedStrip()
{
    // The delay gives the pointer time to cross from the strip to the grid, which is looked at
    // only when it is over.
    DelayScheduler::shared().schedule(kHideGridAfterDragExitedDelay, this, [this] { hideGridAfterDragExited(); });
}

void ScreenTopDragWindowController::hideGridAfterDragExited()
{
    // The drag went on to the grid, came back to the strip, or the grid was opened otherwise meanwhile.
    if (!m_gridController.isGridOpen() || !m_gridController.gridOpenedFromScreenTopDrag() || isMouseOverDragArea())
        return;
    // The pointer's place counts only while the monitor still reports a drag.
    const bool overGrid = m_monitor->dragInProgress()
        && ServerWindowGeometry::of(*m_gridController.gridWindow()).contains(m_monitor->pointerPosition());
    if (!overGrid)
        m_gridController.closeGrid();
}

void ScreenTopDragWindowController::setGlobalDragInProgress(bool inProgress)
{
    // Lets only real changes through, so each start or end is logged and passed on once.
    if (m_gridController.globalDragInProgress() == inProgress)
        return;
    // Cleared before the grid controller is told, so whatever reacts to the end of the drag finds
    // no types left. At a start the types must already be stored, as the log line reads them.
    if (!inProgress)
        GlobalDragPasteboard::shared().clear();
    qCInfo(lcGrid).noquote() << (inProgress
                                     ? QStringLiteral("A drag from another program began: %1")
                                           .arg(GlobalDragPasteboard::shared().types().join(QStringLiteral(", ")))
                                     : QStringLiteral("A drag from another program ended"));
    m_gridController.setGlobalDragInProgress(inProgress);
}
