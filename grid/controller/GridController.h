#pragma once

#include "engine/gridaction/GridAction.h"
#include "grid/controller/ManagingGridController.h"
#include "grid/controller/TrayItemFrameSource.h"
#include "grid/geometry/GridMetrics.h"
#include "grid/geometry/ScreenFrame.h"
#include "grid/layers/Layer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <chrono>
#include <memory>
#include <optional>

class DetectMouseChangedScreen;
class EventsView;
class GlobalPointerMonitor;
class GridAnimation;
class GridEventsWindow;
class GridLayout;
class GridServicesActivation;
class GridWindow;
class QScreen;
class ScreenTopDragWindowController;
class SecondaryGridController;
struct QueryResult;

// The one owner of the main grid: it builds the grid from the grid database and the Drop Bar and
// builds it again after every change (in the application, the first build waits for the grid to show), opens it under
// the tray item and closes it, follows screen and appearance changes, and keeps the state flags that the grid's parts
// consult. While the user keeps the Drop Bar pinned it also owns the pinned Drop Bar grid, which it rebuilds, resizes
// and makes jiggle with the main grid. The shell makes the one instance at start-up, which getGridController() returns
// from then on. Main thread only.
class GridController : public QObject, public ManagingGridController
{
    Q_OBJECT
public:
    static inline const QString kGridIconSizeKey = QStringLiteral("GridIconSize");
    static inline const QString kSpecialActionsHiddenKey = QStringLiteral("SpecialActionsHidden");
    static inline const QString kServiceKeyOverlaysKey = QStringLiteral("ServiceKeyOverlays");
    static inline const QString kServiceKeyOverlaysPositionKey = QStringLiteral("ServiceKeyOverlaysPosition");
    static inline const QString kMinIconSizeDidChangeNotification
        = QStringLiteral("QBGridMinIconSizeDidChangeNotification");
    static inline const QString kMinSizeKey = QStringLiteral("minSize");
    static inline const QString kCloseActionConfigWindowsNotification = QStringLiteral("QBCloseActionConfigWindows");
    static inline const QString kEnterGridEditModeNotification = QStringLiteral("QBEnterGridEditMode");
    static inline const QString kExitGridEditModeNotification = QStringLiteral("QBExitGridEditMode");

    static constexpr std::chrono::milliseconds kRebuildAfterScreenChange {1000};
    static constexpr std::chrono::milliseconds kReloadFadeDelay {100};
    static constexpr std::chrono::milliseconds kReloadFadeDuration {250};
    static constexpr std::chrono::milliseconds kResizeDuration {250};
    // The window follows a collapsing or expanding special-actions section more briskly.
    static constexpr std::chrono::milliseconds kSectionToggleResizeDuration {150};

    // servicesActivation may be null (nothing opens the grid for Services then); the item frame source
    // says where the tray item stands, the pointer's place when null.
    GridController(GridServicesActivation* servicesActivation,
                   std::unique_ptr<TrayItemFrameSource> itemFrameSource,
                   QObject* parent = nullptr);
    ~GridController() override;

    // The application's one grid controller, or null before the shell made it.
    static GridController* getGridController();

    // Reads the grid database and the Drop Bar, then builds the grid's layers, unless the first build
    // waits for the grid to show.
    void prepareGrid();
    // Until the grid first shows, a build only reads what the grid holds; its icons and labels are
    // drawn when it first opens. A program that waits in the tray holds no grid nobody has seen.
    void deferFirstBuildUntilShown();
    // Makes the first build if it waited for this; opening an open grid runs every step again.
    void openGrid();
    // Also on a closed grid: a Services request is ended and the Drop Bar selection cleared anyway.
    void closeGrid() override;
    void toggleGrid();
    void reloadGridWithFade();
    void saveGridActionPositions();
    void didChangeScreenParameters();
    void themeChanged();

    // The pinned Drop Bar grid: made, built and opened when there is none (the main grid closes), else
    // left as it is.
    void showDropBarSecondaryPinned();
    void closeDropBarSecondaryPinned();
    void toggleDropBarSecondaryPinned();
    bool isSecondaryGridVisible() const;
    // The pinned grid closed: it is released once the event that closed it has been handled.
    void secondaryDropBarPinnedClosed();
    // Null while the Drop Bar is not pinned.
    SecondaryGridController* secondaryGridController() const;

    // Sizes and places the grid window for that icon size, under the tray item and wholly on its
    // screen: where the window would not fit there, its icons are smaller.
    void setGridSize(int iconSize, bool animate);
    void updateGridFrameWithAnimation(bool animate);
    void setProgressAreaHeight(int height);
    int progressAreaHeight() const { return m_progressAreaHeight; }
    // The icon size of a grid 370 points wide with the current number of columns.
    int minGridIconSize() const;

    bool isDarkMode() const;
    bool isDarkModeIgnoringDefault(bool ignoreDefault) const;
    bool activatedViaServices() const;
    // Null when nothing opens the grid for Services.
    GridServicesActivation* servicesActivation() const { return m_servicesActivation; }

    void enterGridEditMode();
    void exitGridEditMode();
    // At the end of an opening: Option held enters edit mode, else edit mode ends.
    void enterOrExitGridEditModeByOptionKey();
    void showServicesKeyLabels();
    // Disabled looks and badges of every icon, from the model; not during a Services request.
    void updateLayersDisabledAndUtilities() override;
    void toggleSpecialActionsSection();
    // Only when the grid was not opened for a Services request.
    void hideServicesKeyLabels();

    // The closing animation ended: the window leaves the screen, unless a Drop Bar drag still needs
    // it, in which case it stays and lets the pointer through.
    void closingAnimationEnded();
    void orderGridWindowOut();

    GridController& mainGridController() override { return *this; }
    bool isSecondaryGrid() const override { return false; }
    bool isGridOpen() const override { return m_isGridOpen; }
    // The last build has ended: the grid is read and ready to open, even while its drawing waits.
    bool gridInitialized() const { return m_gridInitialized; }
    bool inGridEditMode() const { return m_inGridEditMode; }
    bool isShowingServiceKeyLabels() const { return m_isShowingServiceKeyLabels; }
    bool disableSlowAnimation() const { return m_disableSlowAnimation; }
    void setDisableSlowAnimation(bool disable) { m_disableSlowAnimation = disable; }
    bool resizingFromSlider() const { return m_resizingFromSlider; }
    void setResizingFromSlider(bool resizing) { m_resizingFromSlider = resizing; }
    bool reloadingWithFade() const { return m_reloadingWithFade; }
    bool specialActionsSectionHidden() const { return m_specialActionsSectionHidden; }
    bool actionMenusDisabled() const override { return m_actionMenusDisabled; }
    void setActionMenusDisabled(bool disabled) { m_actionMenusDisabled = disabled; }
    bool isActionDeletionInProgress() const { return m_isActionDeletionInProgress; }
    void setIsActionDeletionInProgress(bool inProgress) { m_isActionDeletionInProgress = inProgress; }
    bool gridOpenedFromScreenTopDrag() const { return m_gridOpenedFromScreenTopDrag; }
    void setGridOpenedFromScreenTopDrag(bool opened) { m_gridOpenedFromScreenTopDrag = opened; }
    // Another program's drag is under way (GlobalDragPasteboard holds its types); the icons' looks follow it.
    bool globalDragInProgress() const { return m_globalDragInProgress; }
    void setGlobalDragInProgress(bool inProgress);
    ScreenTopDragWindowController* screenTopDragWindowController() const { return m_screenTopDrag.get(); }

    // The grid's window and what handles its events, made when first asked for.
    GridWindow* gridWindow() override;
    GridEventsWindow* gridEventsWindow();
    // The grid's window, or null while it was never needed.
    GridWindow* existingGridWindow() const { return m_gridWindow.get(); }
    // Whether the view is this grid's, without making the window when it was never needed.
    bool isOwnEventsView(const EventsView* view) const { return view && view == m_eventsView.get(); }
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
    // The grid was opened or closed (the window leaves the screen later, when its animation ends).
    void gridOpenChanged(bool open);

private:
    // The build that waited for the grid to show, if one did.
    void buildDeferredGrid();
    void readGridContents(const QueryResult& categories);
    void recordLastLoadedActionIds();
    // Fades the grid layer's content out or in, for a rebuild with fade.
    static void fadeGridLayer(Layer* gridLayer, qreal opacity);
    // The special-actions section was collapsed or expanded in place.
    void resizeForSpecialActionsSection(bool hidden);
    void raiseMinimumIconSize();
    // The tray item's frame: where it stood when the grid opened, while the grid is open.
    QRectF itemFrame() const;
    // The screen the window is placed on (ReferenceScreen) in the geometry space.
    ScreenFrame referenceScreenFrame() const;
    QRect gridFrameInQt(const QSize& size) const;
    void updateAnchorPoint();
    void updateGridLockButtonHighlight();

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

    GridShape m_gridShape;
    QList<qint64> m_categoryIds;
    QStringList m_categoryNames;
    QList<QList<GridActionPtr>> m_categoryActions;
    QList<GridActionPtr> m_dropBarGridActions;
    QList<qint64> m_lastLoadedActionIds;
    int m_progressAreaHeight = 0;
    bool m_hasBuilt = false;
    bool m_firstBuildWaitsForShow = false;

    bool m_isGridOpen = false;
    bool m_gridOpenedFromScreenTopDrag = false;
    bool m_globalDragInProgress = false;
    bool m_inGridEditMode = false;
    bool m_isShowingServiceKeyLabels = false;
    bool m_disableSlowAnimation = false;
    bool m_resizingFromSlider = false;
    bool m_reloadingWithFade = false;
    bool m_actionMenusDisabled = false;
    bool m_specialActionsSectionHidden = false;
    bool m_isAnimatingSpecialActionsToggle = false;
    bool m_gridInitialized = false;
    bool m_isActionDeletionInProgress = false;
};
