// Watches for drags in other programs on the whole X display, as the drag strip does. Prints
// "monitoring yes" or "monitoring no" first, then "started TYPES" (the types it learned, joined by
// commas) for every drag it sees begin.
#include "platform/widgets/GlobalDragMonitor.h"
#include "support/StandardInputLines.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    GlobalDragMonitor monitor;
    std::printf("monitoring %s\n", monitor.isMonitoring() ? "yes" : "no");
    std::fflush(stdout);
    QObject::connect(&monitor, &GlobalDragMonitor::dragStarted, [](const QStringList& types) {
        std::printf("started %s\n", qPrintable(types.join(QLatin1Char(','))));
        std::fflush(stdout);
    });
    StandardInputLines input([](const QByteArray&) {});
    return app.exec();
}
