#pragma once

// What the pieces that only ask whether the main grid is open, close it or rebuild it see of it (the
// grid's events window, for one), so that they depend on nothing else of the grid. MainGrid is one.
class GridSwitch
{
public:
    virtual bool isGridOpen() const = 0;
    // Also on a closed grid: a Services request is ended and the Drop Bar selection cleared anyway.
    virtual void closeGrid() = 0;
    // Rebuilds the grid from the grid database and the Drop Bar.
    virtual void prepareGrid() = 0;

protected:
    ~GridSwitch() = default;
};
