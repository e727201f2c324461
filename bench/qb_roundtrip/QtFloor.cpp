#include <QCoreApplication>
#include <QDBusError>

// The least a command-line tool built on Qt can cost: load QtCore and QtDBus, make the application
// object and leave. qb beside it shows what starting without Qt saves.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A use of QtDBus, so that the linker keeps the library even where it drops unused ones.
    return QDBusError().isValid() ? 1 : 0;
}
