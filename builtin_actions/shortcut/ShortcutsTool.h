#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The command-line tool that lists, runs and shows the user's shortcuts (quillbin-shortcuts, or
// whatever the "ShortcutsToolPath" setting names).
namespace ShortcutsTool {

inline const QString kToolPathKey = QStringLiteral("ShortcutsToolPath");

// The setting, else quillbin-shortcuts beside the application.
QString toolPath();
// Starts "list" and hands the names it prints, one a line and untrimmed, to done once the tool has
// ended; empty when the tool fails to start, takes over 30 s or its output is not UTF-8. Nothing waits
// for the tool, whose path is a setting: done runs later, from the calling thread's event loop.
void listInstalledShortcutNames(std::function<void(const QStringList& names)> done);
// "run NAME", and for dropped items "--input-path" with their paths (even when there are none).
QStringList runArguments(const QString& name, const std::optional<QStringList>& inputPaths);
// Runs "view NAME", which shows the shortcut to the user, and tells the completion once it has
// ended: an empty text, or why the shortcut could not be shown (at once when the tool is not there).
void viewShortcut(const QString& name, std::function<void(const QString& error)> completion);

} // namespace ShortcutsTool
