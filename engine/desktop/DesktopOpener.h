#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <functional>

// Opening things with the desktop's programs on the user's behalf. A desktop may lack the program
// asked for (no browser, no editor, no file manager), and the opener then fails after the request
// has gone: an alert says why and names what could not be opened, so that the user can open it by
// other means. Main thread only.
namespace DesktopOpener {

// A web address, file or folder, with the desktop's default application. The completion, when
// given, learns once the opener has ended whether it was opened (after any alert).
void openAddress(const QString& address, std::function<void(bool opened)> completion = {});
// An action's script in the default editor; the alert gives the script's path.
void editScript(const QString& path);
// Items in the file manager, selected; the alert names the first.
void showInFileManager(const QStringList& paths, const QDBusConnection& bus = QDBusConnection::sessionBus());

} // namespace DesktopOpener
