#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <cstdio>
#include <unistd.h>

// Owns the application's bus name on the given bus as another running copy would, and answers Open
// as its mode says: "vanish" quits without answering, "refuse" answers with an error, "accept"
// prints the arguments it was handed and answers.
//   previous_owner BUS_ADDRESS MODE
namespace {

class PreviousOwner : public QDBusVirtualObject
{
public:
    explicit PreviousOwner(const QString& mode)
        : m_mode(mode)
    {
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("Open"))
            return false;
        if (m_mode == QLatin1String("vanish"))
            ::_exit(0);
        if (m_mode == QLatin1String("refuse")) {
            connection.send(message.createErrorReply(QDBusError::LimitsExceeded, QStringLiteral("Refused")));
            return true;
        }
        const QStringList arguments = message.arguments().value(0).toStringList();
        std::printf("received %s\n", qPrintable(arguments.join(QLatin1Char('|'))));
        std::fflush(stdout);
        connection.send(message.createReply());
        return true;
    }

private:
    QString m_mode;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QDBusConnection connection
        = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("previous-owner"));
    PreviousOwner owner(QString::fromLocal8Bit(argv[2]));
    if (!connection.registerVirtualObject(QStringLiteral("/com/velmora/Quillbin"), &owner))
        return 1;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = connection.interface()->registerService(QStringLiteral("com.velmora.Quillbin"));
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
