#pragma once

#include <QDBusConnection>
#include <QStringList>

// Showing files to the user in the desktop's file manager.
namespace FileManagerReveal {

// Asks the file manager (org.freedesktop.FileManager1) for a window with the items selected; when no
// file manager answers, the folder holding the first item opens with the default application
// instead. Returns at once: the answer comes later on the main thread.
void showItems(const QStringList& paths, const QDBusConnection& bus = QDBusConnection::sessionBus());

} // namespace FileManagerReveal
