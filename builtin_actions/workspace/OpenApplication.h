#pragma once

#include "engine/builtin/BuiltInAction.h"

// Launches the application of the grid item's desktop entry (its "path" option), or opens dropped
// files with it, all in one launch.
class OpenApplication : public BuiltInAction
{
public:
    // The desktop entry file, "~" made the home folder; empty when the item has none.
    QString applicationPath() const;

    void handleClick() override;
    // Finishes once the desktop has handed the files over.
    void handleDraggedURLs(const QList<QUrl>& urls) override;
};
