/*
 * Runs the hook that matches what the application was handed, on the caller's own stack and after
 * the log lines, so a request is already logged while its hook works.
 */
#include "ApplicationOpenHooks.h"

#include "platform/Logging.h"

ApplicationOpenHooks& ApplicationOpenHooks::shared()
{
    static ApplicationOpenHooks hooks;
    return hooks;
}

void ApplicationOpenHooks::callOpenFiles(const QStringList& paths) const
{
    for (const QString& path : paths)
        qCInfo(lcShell).noquote() << "Opening file" << path;
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (openFiles)
        openFiles(paths);
}

void ApplicationOpenHooks::callOpenURL(const QString& url) const
{
    qCInfo(lcShell).noquote() << "Opening URL" << url;
    if (openURL)
        openURL(url);
}

void ApplicationOpenHooks::callReopen() const
{
    qCInfo(lcShell) << "Reopening";
    if (reopen)
        reopen();
}
