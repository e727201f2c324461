#pragma once

#include "engine/builtin/BuiltInAction.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

// Runs the user's shortcut named by the grid item's "shortcut_name" option through the shortcuts
// tool, with the dropped items as its input. A shortcut that is no longer installed fails before
// anything runs; one that fails shows the tool's error text.
class RunShortcut : public BuiltInAction
{
public:
    static inline const QString kShortcutNameKey = QStringLiteral("shortcut_name");

    void handleClick() override;
    void handleDraggedURLs(const QList<QUrl>& urls) override;

    // What a failed run's error output shows: without a leading "Error: " and without line breaks at
    // either end; nothing when it is empty or not UTF-8.
    static std::optional<QString> failureText(const QByteArray& errorOutput);

private:
    void run(const std::optional<QStringList>& inputPaths);
    void runShortcut(const QString& name, const std::optional<QStringList>& inputPaths);
    void shortcutEnded(const QString& name, bool succeeded, const QByteArray& errorOutput);
};
