#pragma once

#include "platform/core/SharedInstance.h"

#include <QString>

#include <memory>

// What the General settings pane sees of the main grid: the grid shows the pane's choices at once,
// its appearance and, while the icon size slider moves, its icon size. GridController is the one
// implementation and lends itself as the shared instance while it lives; before the shell made it (and
// in tests that make none) the shared instance is a grid that shows nothing. Main thread only.
class GridPreview : public SharedInstance<GridPreview>
{
public:
    // The key of NotificationNames::kGridMinIconSizeDidChange's smallest icon size.
    static inline const QString kMinSizeKey = QStringLiteral("minSize");

    // The preview of a program without a grid.
    static std::unique_ptr<GridPreview> makeShared();

    virtual ~GridPreview() = default;

    // False for the grid of a program without one: nothing it is asked to show happens.
    virtual bool exists() const = 0;
    // The appearance setting changed: the grid is built again in it.
    virtual void themeChanged() = 0;
    // The icon size of a grid 370 points wide with the current number of columns.
    virtual int minGridIconSize() const = 0;
    // Shows the grid at that icon size, resized at once and without the Services key labels; the main
    // grid opens for it unless the pinned Drop Bar grid shows the size itself. Until the preview ends,
    // the grid neither animates its openings nor takes the keyboard.
    virtual void previewIconSize(int iconSize) = 0;
    // The slider came to rest: the grid closes.
    virtual void endIconSizePreview() = 0;
};
