#include "GridSurface.h"

namespace {

// Nothing on screen: what the menus and status lines meet before the shell made the grid.
class NoGridSurface final : public GridSurface
{
public:
    bool isGridOpen() const override { return false; }
    GridWindow* gridWindow() override { return nullptr; }
    GridWindow* existingGridWindow() const override { return nullptr; }
    GridLayout* gridLayout() const override { return nullptr; }
    ManagingGridController* secondaryGridController() const override { return nullptr; }
};

} // namespace

std::unique_ptr<GridSurface> GridSurface::makeShared()
{
    return std::make_unique<NoGridSurface>();
}
