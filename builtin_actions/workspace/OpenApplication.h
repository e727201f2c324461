#pragma once

#include "engine/builtin/BuiltInAction.h"

#include <optional>

// Launches the application of the grid item's desktop entry (its "path" option), or opens dropped
// files with it, all in one launch. A desktop entry that has gone fails the run, saying so.
class OpenApplication : public BuiltInAction
{
public:
    // The desktop entry file, "~" made the home folder; empty when the item has none.
    QString applicationPath() const;
    // Why the application cannot be started: no desktop entry chosen, or none at the path; nothing
    // when it is there.
    std::optional<QString> missingApplicationReason() const;

    void handleClick() override;
    // Finishes once the desktop has handed the files over, failing with the desktop's error.
    void handleDraggedURLs(const QList<QUrl>& urls) override;
};
