#pragma once

#include "grid/controller/GridAnimationPace.h"
#include "platform/core/SharedInstance.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class GridLayout;
class GridServicesActivation;
class GridWindow;
class ManagingGridController;
class ScreenTopDragWindowController;

// The application's main grid as its parts, the Drop Bar and the tray item reach it: its window and
// icons, the pinned Drop Bar grid beside it, and the states its parts consult. Those that only open,
// close or rebuild it see a GridSwitch instead, the settings a GridPreview, the menus and status lines
// a GridSurface. GridController is the one implementation and lends itself as the shared instance
// while it lives; before the shell made it (and in tests that make none) the shared instance is a grid
// that never opens, holds nothing and ignores every request. Main thread only.
class MainGrid : public SharedInstance<MainGrid>
{
public:
    static inline const QString kGridIconSizeKey = QStringLiteral("GridIconSize");
    static inline const QString kSpecialActionsHiddenKey = QStringLiteral("SpecialActionsHidden");
    static inline const QString kServiceKeyOverlaysKey = QStringLiteral("ServiceKeyOverlays");
    static inline const QString kServiceKeyOverlaysPositionKey = QStringLiteral("ServiceKeyOverlaysPosition");
    static constexpr std::chrono::milliseconds kResizeDuration {250};
    // The window follows a collapsing or expanding special-actions section more briskly.
    static constexpr std::chrono::milliseconds kSectionToggleResizeDuration {150};

    // The grid of a program without one.
    static std::unique_ptr<MainGrid> makeShared();

    virtual ~MainGrid() = default;

    virtual bool isGridOpen() const = 0;
    virtual void openGrid(GridAnimationPace pace = GridAnimationPace::FollowShift) = 0;
    virtual void closeGrid() = 0;
    // Runs something that may open or close the grid (an item's run), every opening and closing of it
    // at the normal pace.
    virtual void runAtNormalPace(const std::function<void()>& run) = 0;
    virtual void updateGridFrameWithAnimation(bool animate) = 0;

    // The grid's window, made when first asked for.
    virtual GridWindow* gridWindow() = 0;
    // The icons, dividers and toolbar of the last build; null before the first.
    virtual GridLayout* gridLayout() const = 0;
    // Disabled looks and badges of every icon, from the model; not during a Services request.
    virtual void updateLayersDisabledAndUtilities() = 0;
    virtual bool isDarkMode() const = 0;

    // The pinned Drop Bar grid: null while the Drop Bar is not pinned.
    virtual ManagingGridController* secondaryGridController() const = 0;
    virtual bool isSecondaryGridVisible() const = 0;
    // The pinned grid closed: it is released once the event that closed it has been handled.
    virtual void secondaryDropBarPinnedClosed() = 0;

    virtual bool inGridEditMode() const = 0;
    virtual void hideServicesKeyLabels() = 0;
    virtual bool specialActionsSectionHidden() const = 0;
    virtual void toggleSpecialActionsSection() = 0;
    virtual bool activatedViaServices() const = 0;
    // Null when nothing opens the grid for Services.
    virtual GridServicesActivation* servicesActivation() const = 0;

    // Another program's drag is under way; the icons' looks follow it.
    virtual bool globalDragInProgress() const = 0;
    virtual void setGlobalDragInProgress(bool inProgress) = 0;
    // The strip at the top of the screen opened the grid for a drag; null when there is no strip.
    virtual bool gridOpenedFromScreenTopDrag() const = 0;
    virtual void setGridOpenedFromScreenTopDrag(bool opened) = 0;
    virtual ScreenTopDragWindowController* screenTopDragWindowController() const = 0;

    // An icon is on its way out: no item menu opens until the rebuild.
    virtual void setActionMenusDisabled(bool disabled) = 0;
};
