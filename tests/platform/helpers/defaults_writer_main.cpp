#include "DefaultsWriterRecord.h"
#include "platform/os/UserDefaults.h"

#include <QCoreApplication>

#include <cstdio>

// Stores ever larger counters in the settings file named on the command line until it is killed,
// printing each counter once it is written. It starts from the counter it finds, so a series of
// writers continues where the killed one stopped.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: defaults_writer SETTINGS-FILE\n", stderr);
        return 2;
    }
    UserDefaults defaults(QString::fromLocal8Bit(argv[1]));
    if (!defaults.isHealthy()) {
        std::puts("unhealthy");
        return 3;
    }
    qint64 counter = defaults.dictionaryForKey("Record").value("Counter").toLongLong();
    std::printf("ready %lld\n", static_cast<long long>(counter));
    std::fflush(stdout);
    for (;;) {
        ++counter;
        if (!defaults.setValue("Record", defaultsWriterRecord(counter)) || !defaults.synchronize())
            return 4;
        std::printf("%lld\n", static_cast<long long>(counter));
        std::fflush(stdout);
    }
}
