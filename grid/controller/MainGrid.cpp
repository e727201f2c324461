/*
 * Supplies the main grid that callers get while there is no real one, so they can ask and command
 * it without first finding out whether it was made. Questions answer false and pointers come back
 * null, so a window or layout got from here still has to be checked before use. Setters keep
 * nothing: a flag set to true reads back as false. The one member that acts is runAtNormalPace().
 */
#include "MainGrid.h"

namespace {

// Nothing to open, show or change: what the grid's parts meet before the shell made the grid.
class NoMainGrid final : public MainGrid
{
public:
    bool isGridOpen() const override { return false; }
    void openGrid(GridAnimationPace) override { }
    void closeGrid() override { }
    // The function is the caller's own work, so it has to run without a grid too; dropping it
    // would lose that work.
    void runAtNormalPace(const std::function<void()>& run) override { run(); }
    void updateGridFrameWithAnimation(bool) override { }
    GridWindow* gridWindow() override { return nullptr; }
    GridLayout* gridLayout() const override { return nullptr; }
    void updateLayersDisabledAndUtilities() override { }
    bool isDarkMode() const override { return false; }
    ManagingGridController* secondaryGridController() const override { return nullptr; }
    bool isSecondaryGridVisible() const override { return false; }
    void secondaryDropBarPinnedClosed() override { }
    bool inGridEditMode() const override { return false; }
    void hideServicesKeyLabels() override { }
    bool specialActionsSectionHidden() const override { return false; }
    void toggleSpecialActionsSection() override { }
    bool activatedViaServices() const override { return false; }
    GridServicesActivation* servicesActivation() const override { return nullptr; }
    bool globalDragInProgress() const override { return false; }
    void setGlobalDragInProgress(bool) override { }
    bool gridOpenedFromScreenTopDrag() const override { return false; }
    void setGridOpenedFromScreenTopDrag(bool) override { }
    ScreenTopDragWindowController* screenTopDragWindowController() const override { return nullptr; }
    void setActionMenusDisabled(bool) override { }
};

} // namespace

std::unique_ptr<MainGrid> MainGrid::makeShared()
{
    return std::make_unique<NoMainGrid>();
}
