#include "GridEventsWindow.h"

#include "engine/timing/DelayScheduler.h"
#include "grid/controller/GridSwitch.h"
#include "grid/window/GridWindow.h"
#include "grid/window/TransparentWindow.h"
#include "platform/widgets/EmbeddedTrayIcon.h"
#include "platform/widgets/GlobalPointerMonitor.h"

#include <QApplication>
#include <QCursor>

using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds kMouseButtonRecheckDelay = 100ms;
// The add-action popup floats beside the grid and belongs to it.
constexpr const char* kMenuPopoverClass = "MenuPopover";

} // namespace

GridEventsWindow::GridEventsWindow(GridWindow* gridWindow,
                                   GlobalPointerMonitor* pointerMonitor,
                                   GridSwitch& mainGrid,
                                   QObject* parent)
    : QObject(parent)
    , m_gridWindow(gridWindow)
    , m_pointerMonitor(pointerMonitor)
    , m_mainGrid(mainGrid)
{
    connect(gridWindow, &GridWindow::focusLost, this, &GridEventsWindow::resignMainWindow);
    if (pointerMonitor)
        connect(pointerMonitor, &GlobalPointerMonitor::buttonPressed, this, &GridEventsWindow::handleGlobalButtonPress);
}

void GridEventsWindow::setIgnoresMouseEvents(bool ignores)
{
    if (m_gridWindow)
        m_gridWindow->setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
}

bool GridEventsWindow::ignoresMouseEvents() const
{
    return m_gridWindow && m_gridWindow->testAttribute(Qt::WA_TransparentForMouseEvents);
}

void GridEventsWindow::resignMainWindow()
{
    // The add-action menu, which window systems may let take the focus, belongs to the open grid.
    const QWidget* active = QApplication::activeWindow();
    if (active && active->inherits(kMenuPopoverClass))
        return;
    if (!m_isSecondaryGrid)
        checkMouseButton();
}

void GridEventsWindow::checkMouseButton()
{
    const bool buttonDown
        = QApplication::mouseButtons() != Qt::NoButton || (m_pointerMonitor && m_pointerMonitor->anyButtonDown());
    if (buttonDown) {
        DelayScheduler::shared().schedule(kMouseButtonRecheckDelay, this, [this] { checkMouseButton(); });
        return;
    }
    if (m_mainGrid.isGridOpen() && otherVisibleWindows().isEmpty())
        m_mainGrid.closeGrid();
}

QList<QWidget*> GridEventsWindow::otherVisibleWindows()
{
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::ToolTip || qobject_cast<TransparentWindow*>(window)
            || window->inherits(kMenuPopoverClass) || EmbeddedTrayIcon::isTrayItemWindow(window))
            continue;
        windows.append(window);
    }
    return windows;
}

// A click on the desktop or in an application that never took the focus from the grid.
void GridEventsWindow::handleGlobalButtonPress()
{
    if (m_isSecondaryGrid || !m_gridWindow || !m_gridWindow->isVisible())
        return;
    if (m_pointerMonitor->isPointerOver(*m_gridWindow))
        return;
    // The add-action menu opens over the grid and may reach past it: a click there belongs to the menu.
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    if (under && under->window()->inherits(kMenuPopoverClass))
        return;
    resignMainWindow();
}
