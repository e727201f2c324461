#include "cli/ExitStatus.h"
#include "cli/StandardOutput.h"
#include "cli/bridge/BridgeClient.h"
#include "cli/command/QBCommand.h"

#include <QCoreApplication>
#include <QDBusConnection>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    const ParseOutcome outcome = QBCommand::parse(QCoreApplication::arguments().mid(1));
    switch (outcome.kind) {
    case ParseOutcome::Kind::Help:
        StandardOutput::print(outcome.text);
        return ExitSuccess;
    case ParseOutcome::Kind::Error:
        StandardOutput::printError(outcome.text);
        return ExitUsage;
    case ParseOutcome::Kind::Command:
        break;
    }
    if (outcome.command == QBCommand::helpCommand) {
        StandardOutput::printLine(QBCommand::usageText());
        return ExitSuccess;
    }

    BridgeClient client(QDBusConnection::sessionBus());
    QObject::connect(&client, &BridgeClient::finished, &app, &QCoreApplication::exit);
    client.submit(QBCommand::request(outcome));
    return QCoreApplication::exec();
}
