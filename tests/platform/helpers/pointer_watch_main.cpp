// Watches the pointer's buttons over the whole X display, as the grid does to close on a click
// elsewhere. Prints "monitoring yes" or "monitoring no" first, then "pressed" for every button press
// anywhere; each line "down?" read on standard input is answered "down yes" or "down no".
#include "platform/widgets/GlobalPointerMonitor.h"
#include "support/StandardInputLines.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    GlobalPointerMonitor monitor;
    std::printf("monitoring %s\n", monitor.isMonitoring() ? "yes" : "no");
    std::fflush(stdout);
    QObject::connect(&monitor, &GlobalPointerMonitor::buttonPressed, [] {
        std::printf("pressed\n");
        std::fflush(stdout);
    });

    StandardInputLines input([&monitor](const QByteArray&) {
        std::printf("down %s\n", monitor.anyButtonDown() ? "yes" : "no");
        std::fflush(stdout);
    });
    return app.exec();
}
