#pragma once

#include <QObject>
#include <QPointer>

class GlobalPointerMonitor;
class GridSwitch;
class GridWindow;

// The rules of a grid's input window, kept over the grid window itself (see GridWindow): taking the
// pointer or letting it pass, and closing the main grid when the user clicks anywhere else. A click
// elsewhere shows as the grid window losing the focus, or, when the grid never had it, as a button
// pressed outside its frame (GlobalPointerMonitor). The grid closes once the buttons are up, and only
// while no other window of the application is shown: an alert or a settings window keeps it open.
// The pinned grid's input never closes it. Main thread only.
class GridEventsWindow : public QObject
{
    Q_OBJECT
public:
    // The main grid's input: closes mainGrid, which outlives it. The monitor may be shared with others.
    GridEventsWindow(GridWindow* gridWindow,
                     GlobalPointerMonitor* pointerMonitor,
                     GridSwitch& mainGrid,
                     QObject* parent = nullptr);

    bool isSecondaryGrid() const { return m_isSecondaryGrid; }
    void setIsSecondaryGrid(bool secondary) { m_isSecondaryGrid = secondary; }

    // While it ignores them, pointer events pass through the grid window to what lies below.
    void setIgnoresMouseEvents(bool ignores);
    bool ignoresMouseEvents() const;

    // The input lost the main grid's attention: check, and close when nothing keeps it open.
    void resignMainWindow();
    // Waits for every button to be up, 0.1 s at a time, then closes an open main grid unless another
    // window of the application is shown.
    void checkMouseButton();
    // The application's visible windows other than the grid's own, the drag strip, the add-action
    // popup and the tray item.
    static QList<QWidget*> otherVisibleWindows();

private:
    void handleGlobalButtonPress();

    QPointer<GridWindow> m_gridWindow;
    QPointer<GlobalPointerMonitor> m_pointerMonitor;
    GridSwitch& m_mainGrid;
    bool m_isSecondaryGrid = false;
};
