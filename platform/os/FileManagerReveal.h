#pragma once

#include <QDBusConnection>
#include <QStringList>

#include <functional>

// Showing files to the user in the desktop's file manager.
namespace FileManagerReveal {

// Asks the file manager (org.freedesktop.FileManager1) for a window with the items selected; when no
// file manager answers, the folder holding the first item opens with the default application
// instead. Returns at once: the answer comes later on the main thread, and when neither could show
// the items, `failed`, when given, is told why.
void showItems(const QStringList& paths,
               const QDBusConnection& bus = QDBusConnection::sessionBus(),
               std::function<void(const QString& error)> failed = {});

} // namespace FileManagerReveal
