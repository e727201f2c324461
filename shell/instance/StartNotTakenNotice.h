#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

// Tells the user, through a desktop notification, that the running Quillbin did not take what a later
// start was given, and whether it was kept for when it answers again. A start ends right after, so this
// waits until the notification server has answered; when there is none, the log line is all there is.
namespace StartNotTakenNotice {

// The running instance did not answer: the arguments were kept (empty reason) or could not be.
void notAnswered(const QDBusConnection& bus, const QStringList& arguments, const QString& notKeptReason);
// The running instance answered with a refusal.
void refused(const QDBusConnection& bus, const QString& reason);

} // namespace StartNotTakenNotice
