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
// Starts "view NAME", which shows the shortcut to the user; false when the tool could not start.
bool viewShortcut(const QString& name);

} // namespace ShortcutsTool
