#pragma once

#include "platform/core/Hook.h"

#include <QPoint>

// What the grid asks of the application shell above it, filled by the shell before launch finishes.
// Reached as GridHooks::shared().statusItem.clicked() and the like.
struct GridHooks
{
    // The tray item's clicks belong to the application: they may raise a window instead of the grid.
    struct StatusItem
    {
        Hook<void()> clicked {"grid.statusItem.clicked"};
        // At the point on the screen where the menu opens.
        Hook<void(QPoint position)> rightClicked {"grid.statusItem.rightClicked"};
    };

    static GridHooks& shared();

    StatusItem statusItem;
};
