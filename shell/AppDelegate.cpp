#include "AppDelegate.h"

#include "engine/console/DebugConsoleController.h"
#include "grid/dropbar/DropbarStartup.h"
#include "library/install/ActionLibraryStartup.h"
#include "platform/DirectoryLocations.h"
#include "platform/Logging.h"
#include "platform/ResourceLocations.h"
#include "platform/UserDefaults.h"

#include <csignal>

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
{
}

void AppDelegate::applicationDidFinishLaunching()
{
    setInitialDefaults();

    // A write to the standard input of a script that has already exited must fail quietly rather
    // than end the application.
    std::signal(SIGPIPE, SIG_IGN);

    DirectoryLocations::createFilePromiseDirectory();
    DirectoryLocations::createSavedTextDirectory();
    DropbarStartup::applicationDidFinishLaunching();
    ActionLibraryStartup::applicationDidFinishLaunching();
    // Created now so that every task, from the first, writes its output to the console.
    DebugConsoleController::sharedDebugConsoleController();
}

void AppDelegate::setInitialDefaults()
{
    const QString defaultsPath = ResourceLocations::resourcePath(QStringLiteral("DefaultUserDefaults.plist"));
    QString error = QStringLiteral("no such resource in %1").arg(ResourceLocations::resourcesDirectory());
    if (defaultsPath.isEmpty() || !UserDefaults::standardUserDefaults().registerDefaultsFromFile(defaultsPath, &error))
        qCWarning(lcShell).noquote()
            << QStringLiteral("Error reading file at DefaultUserDefaults.plist\n%1").arg(error);
}
