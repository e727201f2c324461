#include <QCoreApplication>
#include <QDBusError>

// The least a Qt command-line tool can cost: load QtCore and QtDBus, as qb does, make the application
// object and leave. Its start beside /bin/true is the part of qb's time that no change to qb can remove.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A use of QtDBus, so that the linker keeps the library even where it drops unused ones.
    return QDBusError().isValid() ? 1 : 0;
}
