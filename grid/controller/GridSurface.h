#pragma once

#include "platform/core/SharedInstance.h"

#include <memory>

class GridLayout;
class GridWindow;
class ManagingGridController;

// What the grid's menus, its status lines and the Drop Bar's typing see of the main grid: whether it is
// open, its window and the icons on it, and those of the pinned Drop Bar grid beside it. GridController
// is the one implementation and lends itself as the shared instance while it lives; before the shell
// made it (and in tests that make none) the shared instance is a grid that never opens and holds
// nothing. Main thread only.
class GridSurface : public SharedInstance<GridSurface>
{
public:
    // The surface of a program without a grid.
    static std::unique_ptr<GridSurface> makeShared();

    virtual ~GridSurface() = default;

    virtual bool isGridOpen() const = 0;
    // The grid's window, made when first asked for; existingGridWindow() never makes it.
    virtual GridWindow* gridWindow() = 0;
    virtual GridWindow* existingGridWindow() const = 0;
    // The icons, dividers and toolbar of the last build; null before the first.
    virtual GridLayout* gridLayout() const = 0;
    // The pinned Drop Bar grid: null while the Drop Bar is not pinned.
    virtual ManagingGridController* secondaryGridController() const = 0;
};
