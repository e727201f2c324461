#pragma once

#include "grid/controller/ManagingGridController.h"
#include "grid/geometry/GridMetrics.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>

class EventsView;
class GridEventsWindow;
class GridLayout;
class GridSwitch;
class LayerButton;

// The pinned Drop Bar grid: the Drop Bar item and the stacks in a free-standing window of their own,
// which takes drops and clicks like the Drop Bar section of the main grid, stays open while the user
// works elsewhere, moves when its background is dragged and opens again where it was left (a place
// that no longer meets any screen gives way to the middle of the primary screen, 100 points up). It
// closes by its close button, Escape or Ctrl+W; the main GridController makes it, rebuilds and resizes
// it with the main grid and releases it when it closes. It has no animation, toolbar, key labels or
// special-actions section. Main thread only.
class SecondaryGridController : public QObject, public ManagingGridController
{
    Q_OBJECT
public:
    static inline const QString kOriginXKey = QStringLiteral("SecondaryGridOriginX");
    static inline const QString kOriginYKey = QStringLiteral("SecondaryGridOriginY");
    static inline const QString kEventsWindowTitle = QStringLiteral("SecondaryGridEventsWindow");
    static inline const QString kClosePicture = QStringLiteral("close-pinned");

    // The main grid, seen whole and as its switch, outlives it.
    SecondaryGridController(MainGrid& mainController, GridSwitch& mainSwitch, QObject* parent = nullptr);
    ~SecondaryGridController() override;

    // Builds the grid from the Drop Bar's grid actions, as the main grid's last build prepared them.
    void prepareGrid();
    // Places the window (where the user left it, else in the middle) and shows it; on an open grid it
    // only refreshes.
    void openGrid();
    // Hides the grid and tells the main controller, which releases this one.
    void closeGrid() override;
    // Resizes the window for the icon size "GridIconSize", keeping its bottom-left corner.
    void setGridSize(bool animate);
    void updateLayersDisabledAndUtilities() override;
    // Moves the window and stores its new place.
    void moveWindowToPoint(const QPoint& topLeft) override;
    // The pointer is over the grid, whichever window has the keyboard.
    bool isMouseOverEventsView() const;

    MainGrid& mainGridController() override { return m_mainController; }
    bool isSecondaryGrid() const override { return true; }
    GridLayout* gridLayout() const override { return m_gridLayout.get(); }
    GridWindow* gridWindow() override { return m_gridWindow.get(); }
    Layer* gridBackground() const override { return m_gridBackground; }
    bool isGridOpen() const override { return m_isGridOpen; }
    bool actionMenusDisabled() const override { return m_actionMenusDisabled; }
    bool gridInitialized() const { return m_gridInitialized; }
    GridEventsWindow* gridEventsWindow() const { return m_gridEventsWindow.get(); }
    EventsView* eventsView() const { return m_eventsView.get(); }
    LayerButton* closeButton() const;

private:
    void addCloseButton(Layer* layer);
    static int dividersExtraHeight();
    GridMetrics::HeightInput heightInput() const;
    // "GridIconSize", or smaller where the window would not fit on its screen.
    int iconSize() const;
    QSize calculateGridSize() const;
    QRect openingFrame(const QSize& size) const;

    MainGrid& m_mainController;
    std::unique_ptr<GridWindow> m_gridWindow;
    std::unique_ptr<GridEventsWindow> m_gridEventsWindow;
    std::unique_ptr<EventsView> m_eventsView;
    QPointer<Layer> m_gridBackground;
    QPointer<Layer> m_gridLayer;
    std::unique_ptr<GridLayout> m_gridLayout;
    QPointer<LayerButton> m_closeButton;
    QList<qint64> m_lastLoadedActionIds;
    bool m_isGridOpen = false;
    bool m_actionMenusDisabled = false;
    bool m_gridInitialized = false;
};
