#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The command-line tool that lists, runs and shows the user's shortcuts (quillbin-shortcuts, or
// whatever the "ShortcutsToolPath" setting names).
namespace ShortcutsTool {

inline const QString kToolPathKey = QStringLiteral("ShortcutsToolPath");

// The setting, else quillbin-shortcuts beside the application.
QString toolPath();
// The names "list" prints, one a line and untrimmed; empty when the tool fails or its output is not
// UTF-8. Waits for the tool on the calling thread.
QStringList installedShortcutNames();
// "run NAME", and for dropped items "--input-path" with their paths (even when there are none).
QStringList runArguments(const QString& name, const std::optional<QStringList>& inputPaths);
// Starts "view NAME", which shows the shortcut to the user; false when the tool could not start.
bool viewShortcut(const QString& name);

} // namespace ShortcutsTool
