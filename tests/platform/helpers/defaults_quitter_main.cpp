#include "platform/os/UserDefaults.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

// Changes the settings file named on the command line, quits the event loop at once and leaves
// without destroying anything, as a process that ends right after quitting would: only what runs
// when the application quits can have written the change. The change is large, so that its write
// is still under way when the event loop ends.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: defaults_quitter SETTINGS-FILE\n", stderr);
        return 2;
    }
    auto* defaults = new UserDefaults(QString::fromLocal8Bit(argv[1]));
    if (!defaults->setValue(QStringLiteral("Bulk"), QVariantList(200000, QStringLiteral("entry")))
        || !defaults->setValue(QStringLiteral("LastChange"), QStringLiteral("before quitting")))
        return 3;
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    std::_Exit(0);
}
