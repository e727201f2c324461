#pragma once

#include <QObject>
#include <QRectF>

#include <chrono>
#include <memory>

class GlobalDragMonitor;
class MainGrid;
class ScreenTopDragWindow;
class TrayItemFrameSource;

// The strip under the tray item while another program drags files or text: the drag reaches the
// grid by way of it. A new drag anywhere on the display shows the strip unless the grid is open, and
// marks a drag from elsewhere as under way (MainGrid::globalDragInProgress), which the grid's
// looks follow even with the strip turned off ("ScreenTopDragEnabled"). The drag reaching the strip
// opens the grid; leaving it for somewhere other than the grid closes the grid again 0.8 s later.
// Releasing the button ends it all, and the grid controller hides the strip when the grid opens. It
// sees the drags of X11 programs, those under XWayland included; a native Wayland program's drag is
// told to no other program.
// Main thread only.
class ScreenTopDragWindowController : public QObject
{
    Q_OBJECT
public:
    static inline const QString kScreenTopDragEnabledKey = QStringLiteral("ScreenTopDragEnabled");
    static constexpr std::chrono::milliseconds kOrderOutDelay {200};
    static constexpr std::chrono::milliseconds kHideGridAfterDragExitedDelay {800};

    ScreenTopDragWindowController(MainGrid& gridController, const TrayItemFrameSource& itemFrameSource);
    ~ScreenTopDragWindowController() override;

    void showDragWindow();
    void hideDragWindow();
    // The end of the button press: also at the end of a reorder or Drop Bar drag.
    void mouseUp();
    // In a Wayland session: its native programs' drags never reach the X server, so only X11
    // programs' drags show the strip, which the settings say.
    static bool seesOnlyX11Drags();
    bool isShowingDragWindow() const;
    bool isMouseOverDragArea() const;
    // Where the strip stands for the pointer's screen, in the grid's geometry space.
    QRectF dragWindowFrame() const;
    ScreenTopDragWindow* window() const { return m_window.get(); }

private:
    void dragStarted();
    void dragEnteredStrip();
    void dragExitedStrip();
    void hideGridAfterDragExited();
    void setGlobalDragInProgress(bool inProgress);

    MainGrid& m_gridController;
    const TrayItemFrameSource& m_itemFrameSource;
    std::unique_ptr<ScreenTopDragWindow> m_window;
    std::unique_ptr<GlobalDragMonitor> m_monitor;
};
