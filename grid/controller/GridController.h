#pragma once

#include "engine/gridaction/GridAction.h"
#include "grid/controller/GridAnimation.h"
#include "grid/controller/GridOpeningState.h"
#include "grid/controller/GridPreview.h"
#include "grid/controller/GridSurface.h"
#include "grid/controller/GridSwitch.h"
#include "grid/controller/MainGrid.h"
#include "grid/controller/ManagingGridController.h"
#include "grid/controller/SecondaryGridController.h"
#include "grid/controller/TrayItemFrameSource.h"
#include "grid/geometry/GridMetrics.h"
#include "grid/geometry/ScreenFrame.h"
#include "grid/layers/Layer.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <chrono>
#include <memory>
#include <optional>

class DetectMouseChangedScreen;
class EventsView;
class GlobalPointerMonitor;
class GridEventsWindow;
class GridLayout;
class GridServicesActivation;
class GridWindow;
class QScreen;
class ScreenTopDragWindowController;
struct QueryResult;

// The one owner of the main grid: it builds the grid from the grid database and the Drop Bar and
// builds it again after every change (in the application, the first build waits for the grid to show), opens it under
// the tray item and closes it, follows screen and appearance changes, and keeps the state flags that the grid's parts
// consult. While the user keeps the Drop Bar pinned it also owns the pinned Drop Bar grid, which it rebuilds, resizes
// and makes jiggle with the main grid. The shell makes the one instance at start-up, which lends itself as the
// shared MainGrid, GridSwitch, GridPreview and GridSurface while it lives. Main thread only.
class GridController : public QObject,
                       public MainGrid,
                       public GridSwitch,
                       public GridPreview,
                       public GridSurface,
                       public ManagingGridController,
                       private GridAnimation::Grid
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRebuildAfterScreenChange {1000};
    static constexpr std::chrono::milliseconds kReloadFadeDelay {100};
    static constexpr std::chrono::milliseconds kReloadFadeDuration {250};

    // servicesActivation may be null (nothing opens the grid for Services then); the item frame source
    // says where the tray item stands, the pointer's place when null.
    GridController(GridServicesActivation* servicesActivation,
                   std::unique_ptr<TrayItemFrameSource> itemFrameSource,
                   QObject* parent = nullptr);
    ~GridController() override;

    // Reads the grid database and the Drop Bar, then builds the grid's layers, unless the first build
    // waits for the grid to show.
    void prepareGrid();
    // Until the grid first shows, a build only reads what the grid holds; its icons and labels are
    // drawn when it first opens. A program that waits in the tray holds no grid nobody has seen.
    void deferFirstBuildUntilShown();
    // Makes the first build if it waited for this; the first opening then takes a few turns of the main
    // loop. Opening an open grid runs every step again.
    void openGrid(GridAnimationPace pace = GridAnimationPace::FollowShift) override;
    void closeGrid() override;
    void toggleGrid(GridAnimationPace pace = GridAnimationPace::FollowShift) override;
    void runAtNormalPace(const std::function<void()>& run) override;
    void reloadGridWithFade() override;
    void saveGridActionPositions();
    void didChangeScreenParameters();
    void themeChanged() override;

    // The pinned Drop Bar grid: made, built and opened when there is none (the main grid closes), else
    // left as it is.
    void showDropBarSecondaryPinned() override;
    void closeDropBarSecondaryPinned() override;
    void toggleDropBarSecondaryPinned();
    bool isSecondaryGridVisible() const override;
    void secondaryDropBarPinnedClosed() override;
    // Null while the Drop Bar is not pinned.
    SecondaryGridController* secondaryGridController() const override;

    // Sizes and places the grid window for that icon size, under the tray item and wholly on its
    // screen: where the window would not fit there, its icons are smaller.
    void setGridSize(int iconSize, bool animate);
    void updateGridFrameWithAnimation(bool animate) override;
    void setProgressAreaHeight(int height);
    int progressAreaHeight() const { return m_progressAreaHeight; }
    int minGridIconSize() const override;
    void previewIconSize(int iconSize) override;
    void endIconSizePreview() override;

    bool isDarkMode() const override;
    bool isDarkModeIgnoringDefault(bool ignoreDefault) const;
    bool activatedViaServices() const override;
    GridServicesActivation* servicesActivation() const override { return m_servicesActivation; }

    void enterGridEditMode();
    void exitGridEditMode();
    // At the end of an opening: Option held enters edit mode, else edit mode ends.
    void enterOrExitGridEditModeByOptionKey() override;
    void showServicesKeyLabels();
    // Disabled looks and badges of every icon, from the model; not during a Services request.
    void updateLayersDisabledAndUtilities() override;
    void toggleSpecialActionsSection() override;
    // Only when the grid was not opened for a Services request.
    void hideServicesKeyLabels() override;

    // The closing animation ended: the window leaves the screen, unless a Drop Bar drag still needs
    // it, in which case it stays and lets the pointer through.
    void closingAnimationEnded() override;
    void orderGridWindowOut() override;

    bool exists() const override { return true; }
    MainGrid& mainGridController() override { return *this; }
    bool isSecondaryGrid() const override { return false; }
    // Open, or on its way: a first opening taking its steps counts.
    bool isGridOpen() const override { return m_opening.isGridOpen(); }
    bool gridInitialized() const override { return m_gridInitialized; }
    bool inGridEditMode() const override { return m_inGridEditMode; }
    bool isShowingServiceKeyLabels() const { return m_isShowingServiceKeyLabels; }
    bool resizingFromSlider() const override { return m_resizingFromSlider; }
    bool reloadingWithFade() const { return m_reloadingWithFade; }
    bool specialActionsSectionHidden() const override { return m_specialActionsSectionHidden; }
    bool actionMenusDisabled() const override { return m_actionMenusDisabled; }
    void setActionMenusDisabled(bool disabled) override { m_actionMenusDisabled = disabled; }
    bool gridOpenedFromScreenTopDrag() const override { return m_gridOpenedFromScreenTopDrag; }
    void setGridOpenedFromScreenTopDrag(bool opened) override { m_gridOpenedFromScreenTopDrag = opened; }
    // Another program's drag is under way (GlobalDragPasteboard holds its types); the icons' looks follow it.
    bool globalDragInProgress() const override { return m_globalDragInProgress; }
    void setGlobalDragInProgress(bool inProgress) override;
    ScreenTopDragWindowController* screenTopDragWindowController() const override { return m_screenTopDrag.get(); }

    // The grid's window and what handles its events, made when first asked for.
    GridWindow* gridWindow() override;
    GridEventsWindow* gridEventsWindow();
    // The grid's window, or null while it was never needed.
    GridWindow* existingGridWindow() const override { return m_gridWindow.get(); }
    Layer* gridBackground() const override { return m_gridBackground; }
    // The icons, dividers and toolbar of the last build; null before the first.
    GridLayout* gridLayout() const override { return m_gridLayout.get(); }
    GridAnimation* gridAnimation() const { return m_gridAnimation.get(); }
    DetectMouseChangedScreen* detectMouseChangedScreen() const { return m_detectMouseChangedScreen.get(); }
    const GridShape& gridShape() const { return m_gridShape; }
    // The grid actions of the last build by stored category, in category order, and the Drop Bar's.
    const QList<QList<GridActionPtr>>& categoryActions() const { return m_categoryActions; }
    const QList<qint64>& lastLoadedActionIds() const { return m_lastLoadedActionIds; }

signals:
    // The grid was opened, once its window showed its first frame, or closed (the window leaves the
    // screen later, when its animation ends).
    void gridOpenChanged(bool open);

private:
    // openingFollows: an opening places the grid and refreshes its icons' looks right after.
    void buildGrid(bool openingFollows);
    // The build that waited for the grid to show, if one did.
    void buildDeferredGrid(bool openingFollows);
    bool isOpeningBegun() const override { return m_opening.isOpeningBegun(); }
    using FirstOpeningStep = GridOpeningState::FirstOpeningStep;
    // The first opening, of a grid whose build waited for it: a step on each turn of the main loop, from
    // that one on (the steps before it made already), unless an opening already takes its steps.
    void openGridAfterFirstBuild(GridAnimationPace pace, FirstOpeningStep firstStep);
    // A turn of the main loop for the step the opening state has scheduled.
    void scheduleFirstOpeningTurn();
    // The step of the turn that came, if the first opening still takes its steps, and a turn for the next.
    void takeFirstOpeningStep();
    // Places the built grid for the opening and refreshes its icons' looks.
    void placeGridForOpening();
    // Starts the opening's animation and shows the window.
    void startOpening(GridAnimationPace pace);
    // Shows the open grid's window; activate: raises and focuses it too, once its first frame is out.
    void showGridWindow(bool activate);
    void gridWindowFirstFrameShown();
    // What an opening leaves until its window's first frame: pointer input, keyboard focus and the
    // opening's announcement.
    void finishShowingGridWindow(bool activate);
    void readGridContents(const QueryResult& categories);
    void recordLastLoadedActionIds();
    // Fades the grid layer's content out or in, for a rebuild with fade.
    static void fadeGridLayer(Layer* gridLayer, qreal opacity);
    // The special-actions section was collapsed or expanded in place.
    void resizeForSpecialActionsSection(bool hidden);
    void raiseMinimumIconSize();
    // The tray item's frame and its panel's edge: where they stood when the grid opened, while the grid
    // is open.
    QRectF itemFrame() const;
    PanelEdge panelEdge() const;
    // The screen the window is placed on (ReferenceScreen) in the geometry space.
    ScreenFrame referenceScreenFrame() const;
    // The window of a grid of that size: its top part, where the grid is taller than the screen's room.
    QRect gridWindowFrameInQt(const QSize& size) const;
    void updateAnchorPoint();
    void updateGridLockButtonHighlight();
    void closeGridAtPace(GridAnimationPace pace);
    // The add-action menu belongs to one build of an open grid.
    void hideAddActionMenu();
    void addActionMenuDidClose();
    // The pace of the openings and closings now: the normal one during runAtNormalPace().
    GridAnimationPace pace(GridAnimationPace asked) const;

    // All ended at the end of the destructor, before the parts that may still ask for the main grid go.
    std::optional<MainGrid::Replacement> m_sharedInstance;
    std::optional<GridSwitch::Replacement> m_sharedSwitch;
    std::optional<GridPreview::Replacement> m_sharedPreview;
    std::optional<GridSurface::Replacement> m_sharedSurface;
    GridServicesActivation* m_servicesActivation;
    std::unique_ptr<TrayItemFrameSource> m_itemFrameSource;
    std::unique_ptr<GlobalPointerMonitor> m_pointerMonitor;
    // Made when first needed: a start need not open the grid, and the window's widgets would take
    // about a megabyte of memory from the start.
    std::unique_ptr<GridWindow> m_gridWindow;
    std::unique_ptr<GridEventsWindow> m_gridEventsWindow;
    std::unique_ptr<EventsView> m_eventsView;
    std::unique_ptr<DetectMouseChangedScreen> m_detectMouseChangedScreen;
    std::unique_ptr<GridAnimation> m_gridAnimation;
    std::unique_ptr<ScreenTopDragWindowController> m_screenTopDrag;
    QPointer<Layer> m_gridBackground;
    QPointer<Layer> m_gridLayer;
    std::unique_ptr<GridLayout> m_gridLayout;
    QPointer<SecondaryGridController> m_secondaryGridController;
    QPointer<QScreen> m_gridOpenedOnScreen;
    std::optional<QRectF> m_openedItemFrame;
    std::optional<PanelEdge> m_openedPanelEdge;

    GridShape m_gridShape;
    QList<qint64> m_categoryIds;
    QStringList m_categoryNames;
    QList<QList<GridActionPtr>> m_categoryActions;
    QList<GridActionPtr> m_dropBarGridActions;
    QList<qint64> m_lastLoadedActionIds;
    int m_progressAreaHeight = 0;

    // The first build, the opening and the first opening's steps, and the window's first frame.
    GridOpeningState m_opening;
    // Where the pointer was when the first opening was last asked for.
    QPoint m_firstOpeningPointer;
    // The icon cache's count of 512 px pictures decoded when the grid last closed.
    quint64 m_largePicturesDecodedAtClose = 0;
    bool m_gridOpenedFromScreenTopDrag = false;
    bool m_globalDragInProgress = false;
    bool m_inGridEditMode = false;
    bool m_isShowingServiceKeyLabels = false;
    bool m_runningAtNormalPace = false;
    bool m_resizingFromSlider = false;
    bool m_reloadingWithFade = false;
    bool m_actionMenusDisabled = false;
    bool m_specialActionsSectionHidden = false;
    bool m_isAnimatingSpecialActionsToggle = false;
    bool m_gridInitialized = false;
};
