#include "platform/UnixSignalWatcher.h"
#include "shell/AppDelegate.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    // Native on X11 and through XWayland: the grid's window placement and key grabs need X11.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillbin"));
    QApplication::setOrganizationDomain(QStringLiteral("velmora.com"));
    QApplication::setQuitOnLastWindowClosed(false);

    UnixSignalWatcher signalWatcher({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&signalWatcher, &UnixSignalWatcher::signalReceived, &app, &QCoreApplication::quit);

    AppDelegate delegate;
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return app.exec();
}
