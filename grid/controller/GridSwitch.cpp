#include "GridSwitch.h"

namespace {

// Nothing to open or close: what the shell's requests meet before the shell made the grid.
class NoGridSwitch final : public GridSwitch
{
public:
    bool exists() const override { return false; }
    bool isGridOpen() const override { return false; }
    bool gridInitialized() const override { return false; }
    void openGrid(GridAnimationPace) override { }
    void closeGrid() override { }
    void toggleGrid(GridAnimationPace) override { }
    void reloadGridWithFade() override { }
    void showDropBarSecondaryPinned() override { }
    void closeDropBarSecondaryPinned() override { }
};

} // namespace

std::unique_ptr<GridSwitch> GridSwitch::makeShared()
{
    return std::make_unique<NoGridSwitch>();
}
