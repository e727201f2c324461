#pragma once

#include "engine/catalogue/ActionInfo.h"

#include <QList>

#include <memory>

// The fixed table of the eight built-in actions, kept as data: one entry per action with its name,
// class, handled types and events, options pane, icon and description. Each holder (the catalogue, the
// runner) makes its own; the rows are built by the constructor and never change. A row's icon is drawn
// the first time it is asked for, at the size asked for, and kept for the life of the instance, so
// making a table draws nothing.
class BuiltInActions
{
public:
    BuiltInActions();

    // In table order: Open Application, Resize Images, Convert Images, Open URL, Move to Trash,
    // Run Shortcut, SFTP Upload, Run AppleScript.
    const QList<std::shared_ptr<ActionInfo>>& availableActions() const { return m_availableActions; }
    // The first row whose name equals the text exactly, or nothing.
    std::shared_ptr<ActionInfo> getActionWithName(const QString& name) const;

private:
    QList<std::shared_ptr<ActionInfo>> m_availableActions;
};
