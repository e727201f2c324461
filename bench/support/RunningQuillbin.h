#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QVariantMap>

// What the benchmarks that measure the built application around it share: a session bus of their
// own, a grid database of a known size, and the application started on it until it serves the
// command line.
namespace RunningQuillbin {

// Starts dbus-daemon on a bus of its own and answers its address; empty when it did not start.
QString startPrivateBus(QProcess& daemon);

// The shipped initial database with `count` grid actions ("Action 1" ...) holding one option value
// each, in the support folder, and an empty icon cache. The settings are those of a user who has
// dismissed the upgrade promotion for good, so that no launch measured opens it.
bool writeGridWithoutIcons(const QString& supportFolder, int count);

// The same, and for each grid action a cached icon of iconSide pixels, one generated picture copied.
bool writeGrid(const QString& supportFolder, int count, int iconSide);

// The shipped initial database holding one grid action of the type, named `name`, with the option
// values, and the settings of writeGrid.
bool writeSingleAction(const QString& supportFolder,
                       const QString& name,
                       const QString& type,
                       const QVariantMap& options);

// The application's support folder: the one of $XDG_DATA_HOME.
QString supportFolder();

// writeGrid in the support folder, after removing whatever it held.
bool writeFreshGrid(int count, int iconSide);

// Adds grid actions numbered from `first` to `last` to the database of the support folder, as
// another program writing it while the application runs.
bool addGridActions(const QString& supportFolder, int first, int last);

// Starts the built Quillbin in the environment and waits until it serves the command line on the bus.
bool start(QProcess& quillbin, const QProcessEnvironment& environment, const QString& busAddress);

// Waits until the started application serves the command line on the bus: the launch ends with it,
// and before that qb would find no one to answer. False when it stops first or takes over a minute.
bool waitUntilServing(const QString& busAddress, const QProcess& quillbin);

// A private X server of 1280 by 1024 pixels; its display name, or empty when none could be started.
QString startXvfb(QProcess& server);

// The environment of this process for programs shown on that X display.
QProcessEnvironment onDisplay(const QString& display);

// xcompmgr in that environment, so that the screen shows windows as a composited desktop does; false
// when it did not start.
bool startCompositor(QProcess& compositor, const QProcessEnvironment& environment);

// openbox managing the windows of that environment's display, as a desktop's window manager does;
// false when it did not start.
bool startWindowManager(QProcess& manager, const QProcessEnvironment& environment);

// trayer as the system tray of that environment's display: a panel of kPanelHeight pixels on the top
// edge, its tray at the right, taking in tray icons as XEmbed windows; false when it did not start.
constexpr int kPanelHeight = 24;
bool startTrayHost(QProcess& host, const QProcessEnvironment& environment);

// Ends it with SIGTERM and waits.
void stop(QProcess& process);

} // namespace RunningQuillbin
