/*
 * Words the notification for a start that was not taken and holds the caller until the
 * notification call is answered. notAnswered and refused choose the text; both end in show, which
 * waits in a local event loop.
 */
#include "StartNotTakenNotice.h"

#include "platform/core/Logging.h"
#include "platform/os/DesktopNotifications.h"
#include "shell/instance/ApplicationArguments.h"

#include <QEventLoop>
#include <QFileInfo>

namespace StartNotTakenNotice {

namespace {

// What the start was given, as the user named it: file names and addresses.
QString named(const QStringList& arguments)
{
    // A path is cut to its last part and a URL stays whole, so /tmp/a.json and /tmp/b.json read
    // "a.json, b.json".
    QStringList names;
    for (const QString& argument : arguments)
        names.append(ApplicationArguments::isURL(argument) ? argument : QFileInfo(argument).fileName());
    return names.join(QStringLiteral(", "));
}

void show(const QDBusConnection& bus, const QString& title, const QString& body)
{
    DesktopNotifications notifications(bus);
    QEventLoop loop;
    bool answered = false;
    DesktopNotifications::Notification notification;
    notification.title = title;
    notification.body = body;
    notifications.notify(
        notification, [&loop, &answered](uint, const QString& error) {
            if (!error.isEmpty())
                qCWarning(lcShell).noquote()
                    << QStringLiteral("Cannot tell the user that the start was not taken: %1").arg(error);
            // The flag is needed besides quit(): when the callback runs inside notify, the loop
            // has not started and quit() has no effect, so exec() would then wait for an answer
            // that has already come.
            answered = true;
            loop.quit();
        });
    // Without a bus the answer comes before the call returns.
    if (!answered)
        loop.exec();
}

} // namespace

void notAnswered(const QDBusConnection& bus, const QStringList& arguments, const QString& notKeptReason)
{
    const QString title = QStringLiteral("Quillbin is not responding");
    // Tested first because a reopen has no arguments to name: the other texts would begin with an
    // empty string.
    if (arguments.isEmpty())
        show(bus, title, QStringLiteral("Quillbin did not answer when it was opened again."));
    else if (notKeptReason.isEmpty())
        show(bus, title, QStringLiteral("%1 will be opened when Quillbin responds again.").arg(named(arguments)));
    else
        show(bus, title,
             QStringLiteral("%1 could not be kept for when Quillbin responds again: %2")
                 .arg(named(arguments), notKeptReason));
}

void refused(const QDBusConnection& bus, const QString& reason)
{
    show(bus, QStringLiteral("Quillbin did not open what it was given"), reason);
}

} // namespace StartNotTakenNotice
