/*
 * Turns calls from the session bus into work for ServiceHandler. Each slot checks the caller, then
 * the arguments, wraps the input as a pasteboard selection through QMimeData, and turns a failure
 * to start into an error reply.
 */
#include "ServicesBusObject.h"

#include "engine/dispatch/DragPasteboard.h"
#include "platform/gui/AlertWatch.h"
#include "shell/services/ServiceHandler.h"

#include <QMimeData>
#include <QUrl>

namespace {

DragPasteboard textSelection(const QString& text)
{
    QMimeData selection;
    selection.setText(text);
    return DragPasteboard::withMimeData(selection);
}

} // namespace

ServicesBusObject::ServicesBusObject(ServiceHandler& serviceHandler, QObject* parent)
    : UserBusObject(parent)
    , m_serviceHandler(serviceHandler)
{
}

void ServicesBusObject::RunActionOnFiles(const QStringList& paths)
{
    // The order matters: && stops at a refused caller, whose paths are then not even examined.
    if (!acceptCaller() || !acceptArguments(refusalOfPaths(paths)))
        return;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    QMimeData selection;
    selection.setUrls(urls);
    // Must exist before runAction, which reports a selection it cannot use by an alert and returns
    // nothing.
    const AlertWatch alerts;
    m_serviceHandler.runAction(DragPasteboard::withMimeData(selection));
    failedWithAlert(alerts);
}

void ServicesBusObject::RunActionOnText(const QString& text)
{
    if (!acceptCaller() || !acceptArguments(refusalOfText(text)))
        return;
    const AlertWatch alerts;
    m_serviceHandler.runAction(textSelection(text));
    failedWithAlert(alerts);
}

void ServicesBusObject::ShortenURL(const QString& text)
{
    if (!acceptCaller() || !acceptArguments(refusalOfText(text)))
        return;
    // No alert watch is needed here, as shortenURL returns the reason itself.
    if (const std::optional<QString> failure = m_serviceHandler.shortenURL(textSelection(text)))
        fail(*failure);
}
