#pragma once

#include "grid/controller/GridAnimationPace.h"
#include "platform/core/SharedInstance.h"

#include <memory>

// What the pieces that only open, close or rebuild the main grid, or ask whether it is open, see of it
// (the shell's requests, the hot key, the grid's events window), so that they depend on nothing else of
// the grid. GridController is the one implementation and lends itself as the shared instance while it
// lives; before the shell made it (and in tests that make none) the shared instance is a grid that
// never opens and ignores every request. Main thread only.
class GridSwitch : public SharedInstance<GridSwitch>
{
public:
    // The switch of a program without a grid.
    static std::unique_ptr<GridSwitch> makeShared();

    virtual ~GridSwitch() = default;

    // False for the grid of a program without one: nothing it is asked to do happens.
    virtual bool exists() const = 0;
    virtual bool isGridOpen() const = 0;
    // The last build has ended: the grid is read and ready to open, even while its drawing waits.
    virtual bool gridInitialized() const = 0;
    virtual void openGrid(GridAnimationPace pace = GridAnimationPace::FollowShift) = 0;
    // Also on a closed grid: a Services request is ended and the Drop Bar selection cleared anyway.
    virtual void closeGrid() = 0;
    virtual void toggleGrid(GridAnimationPace pace = GridAnimationPace::FollowShift) = 0;
    // Rebuilds the grid from the grid database and the Drop Bar, its icons fading out and in again.
    virtual void reloadGridWithFade() = 0;
    // The pinned Drop Bar grid beside it: made, built and opened when there is none (the main grid
    // closes), else left as it is; closed when there is one.
    virtual void showDropBarSecondaryPinned() = 0;
    virtual void closeDropBarSecondaryPinned() = 0;
};
