// Watches the pointer's buttons over the whole X display, as the grid does to close on a click
// elsewhere. Prints "monitoring yes" or "monitoring no" first, then "pressed" for every button press
// anywhere; each line "down?" read on standard input is answered "down yes" or "down no".
#include "platform/widgets/GlobalPointerMonitor.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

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

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t length = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (length <= 0) {
            QCoreApplication::quit();
            return;
        }
        for (int question = QByteArray(buffer, length).count('\n'); question > 0; --question)
            std::printf("down %s\n", monitor.anyButtonDown() ? "yes" : "no");
        std::fflush(stdout);
    });
    return app.exec();
}
