#pragma once

#include <QPoint>

class MainGrid;
class GridLayout;
class GridWindow;
class Layer;

// What the parts of one grid (its events view, its reorder drag) ask of the controller of that grid,
// the main one or the pinned Drop Bar grid's, so that the same parts serve both. Whatever belongs to
// the main grid alone (edit mode, key labels, Services requests, the special-actions section) they
// ask of mainGridController().
class ManagingGridController
{
public:
    virtual MainGrid& mainGridController() = 0;
    virtual bool isSecondaryGrid() const = 0;
    // The icons of the last build; null before the first.
    virtual GridLayout* gridLayout() const = 0;
    virtual GridWindow* gridWindow() = 0;
    virtual Layer* gridBackground() const = 0;
    virtual bool isGridOpen() const = 0;
    virtual void closeGrid() = 0;
    virtual bool actionMenusDisabled() const = 0;
    virtual void updateLayersDisabledAndUtilities() = 0;
    // Moves a movable grid's window, its top-left corner to that global point in Qt's coordinates; a
    // grid whose window stays where the grid places it ignores it.
    virtual void moveWindowToPoint(const QPoint& topLeft) { Q_UNUSED(topLeft) }

protected:
    ~ManagingGridController() = default;
};
