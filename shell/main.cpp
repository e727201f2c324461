#include "platform/core/ApplicationQuit.h"
#include "platform/gui/ImageDecodingLimit.h"
#include "platform/os/UnixSignalWatcher.h"
#include "platform/widgets/WidgetPresenters.h"
#include "shell/AppDelegate.h"
#include "shell/WindowSystemChoice.h"
#include "shell/cmdline/CmdLineTaskHandler.h"
#include "shell/instance/ApplicationArguments.h"
#include "shell/instance/ApplicationInstance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <malloc.h>

int main(int argc, char** argv)
{
    // glibc gives each thread that allocates an arena of its own, up to eight per core, which suits
    // busy servers; the few threads here that allocate at all share two, and keep less memory.
    mallopt(M_ARENA_MAX, 2);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<QString> information = ApplicationArguments::informationRequested(arguments)) {
        std::fputs(information->toLocal8Bit().constData(), stdout);
        return 0;
    }

    if (!WindowSystemChoice::chooseX11())
        return 1;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillbin"));
    QApplication::setOrganizationDomain(QStringLiteral("velmora.com"));
    QApplication::setQuitOnLastWindowClosed(false);
    ImageDecodingLimit::apply();
    WidgetPresenters::install();

    // Served before the name is claimed, so that a tool that finds the name owned is answered.
    auto cmdLineTaskHandler = std::make_unique<CmdLineTaskHandler>(QDBusConnection::sessionBus());
    cmdLineTaskHandler->setup();

    // A start while Quillbin already runs hands its files to the running one and ends here.
    ApplicationInstance instance(QDBusConnection::sessionBus());
    const ApplicationInstance::Role role = instance.claim(QApplication::arguments().mid(1), QDir::currentPath());
    if (role == ApplicationInstance::Role::Forwarded)
        return 0;
    if (role == ApplicationInstance::Role::ForwardFailed)
        return 1;

    UnixSignalWatcher signalWatcher({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&signalWatcher, &UnixSignalWatcher::signalReceived, &app, &quitApplication);

    AppDelegate delegate(std::move(cmdLineTaskHandler));
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return app.exec();
}
