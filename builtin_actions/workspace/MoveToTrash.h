#pragma once

#include "engine/builtin/BuiltInAction.h"

// Moves dropped items to the Trash without asking; a click only shows the Trash.
class MoveToTrash : public BuiltInAction
{
public:
    void handleClick() override;
    void handleDraggedURLs(const QList<QUrl>& urls) override;
};
