#pragma once

#include <QDBusContext>
#include <QDBusError>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class AlertWatch;

// A D-Bus object that other programs call to make the application act: it serves only processes of
// the user who runs the application, and takes only bounded arguments. Another user's process may
// reach the session bus (root can) and must not make this user's application run anything.
class UserBusObject : public QObject, protected QDBusContext
{
    Q_OBJECT
public:
    static constexpr qsizetype kMaximumPaths = 10000;
    static constexpr qsizetype kMaximumPathBytes = 4096;
    static constexpr qsizetype kMaximumTextBytes = 4 * 1024 * 1024;

    using QObject::QObject;

    // Why the paths cannot be taken: too many, too long, empty, relative or holding a NUL.
    static std::optional<QString> refusalOfPaths(const QStringList& paths);
    static std::optional<QString> refusalOfText(const QString& text);

signals:
    // A call from this user came; told directly, before the call reads or does anything, so that what
    // this is connected to (the rest of the launch) has run by then.
    void callAccepted();

protected:
    // Whether the current call comes from this user; it is answered with an error when not, and
    // callAccepted is told when it is.
    bool acceptCaller();
    // Answers the current call with an error when there is a refusal; true when there was none.
    bool acceptArguments(const std::optional<QString>& refusal);
    // Answers the current call with a failure that carries the text of the first alert shown while it
    // was handled, so the caller learns why at once; true when there was one.
    bool failedWithAlert(const AlertWatch& alerts);
    // Answers the current call with a failure for this reason.
    void fail(const QString& reason);
};
