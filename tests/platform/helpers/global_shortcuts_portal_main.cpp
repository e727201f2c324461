// The desktop's global shortcuts portal as the bus starts it on demand, its .service file naming this
// program: it serves on the bus that started it, writes the first set of shortcuts bound in it to the
// file its argument names ("bound", then an "id|description|trigger" line for each), presses the
// first of them as a user would, and ends.
#include "support/FakeGlobalShortcutsPortal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString record = app.arguments().value(1);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::ActivationBus, QStringLiteral("starter"));
    FakeGlobalShortcutsPortal portal(bus);
    if (!portal.isRegistered())
        return 1;
    QObject::connect(&portal, &FakeGlobalShortcutsPortal::bound, &app, [&] {
        QFile file(record);
        if (!file.open(QIODevice::WriteOnly))
            QCoreApplication::exit(1);
        file.write("bound\n");
        for (const FakeGlobalShortcutsPortal::Binding& binding : portal.bindings())
            file.write(
                QStringLiteral("%1|%2|%3\n").arg(binding.id, binding.description, binding.preferredTrigger).toUtf8());
        file.close();
        if (!portal.bindings().isEmpty())
            portal.activate(portal.bindings().constFirst().id);
        // A call answered after the signal went out: the signal has left this process.
        bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
        QCoreApplication::exit(0);
    });
    return app.exec();
}
