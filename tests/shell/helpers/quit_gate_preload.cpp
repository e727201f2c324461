#include <QDBusConnection>
#include <QFile>
#include <QString>
#include <QThread>

#include <dlfcn.h>

// Loaded into the application with LD_PRELOAD to make it slow to quit: once it has stopped taking the
// arguments of later starts (its object for them leaves the bus) while it still owns its name, it
// creates "<folder>/reached" and holds on until "<folder>/open" exists, the folder being
// $QUILLBIN_TEST_QUIT_GATE. Loaded without that variable, it changes nothing.
namespace {

using Unregister = void (*)(QDBusConnection*, const QString&, QDBusConnection::UnregisterMode);

void holdWhileClosed(const QString& folder)
{
    QFile reached(folder + QStringLiteral("/reached"));
    reached.open(QIODevice::WriteOnly);
    reached.close();
    // Bounded, so that a test that never opens it cannot leave the application behind.
    for (int waited = 0; waited < 120000 && !QFile::exists(folder + QStringLiteral("/open")); waited += 10)
        QThread::msleep(10);
}

} // namespace

void QDBusConnection::unregisterObject(const QString& path, UnregisterMode mode)
{
    static const auto real = reinterpret_cast<Unregister>(
        dlsym(RTLD_NEXT, "_ZN15QDBusConnection16unregisterObjectERK7QStringNS_14UnregisterModeE"));
    real(this, path, mode);
    const QString folder = qEnvironmentVariable("QUILLBIN_TEST_QUIT_GATE");
    if (!folder.isEmpty() && path == QLatin1String("/com/velmora/Quillbin"))
        holdWhileClosed(folder);
}
