#pragma once

#include <QString>

// How the panes show the folders and applications they store.
namespace PanePaths {

// The path with a leading "~" spelled out as the home folder; stored paths keep their tilde.
QString expandingTilde(const QString& path);
// What the desktop calls a folder or application: a desktop entry's name, else the file's name.
QString displayName(const QString& path);

} // namespace PanePaths
