#include "URLEventHandler.h"

#include "platform/core/Logging.h"
#include "platform/widgets/AlertHelper.h"
#include "shell/ShellHooks.h"
#include "shell/opening/AddOnActionURL.h"
#include "shell/opening/SharedFilesList.h"
#include "shell/services/ServiceHandler.h"

#include <QMimeData>

namespace {

// The URL as a log line can hold it: shortened, and with its control characters spelt out so that
// it cannot start a line of its own.
QString loggable(const QString& url)
{
    QString shown;
    for (const QChar character : url.left(URLEventHandler::kLoggedCharacters)) {
        if (character.category() == QChar::Other_Control)
            shown += QStringLiteral("\\u%1").arg(character.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += character;
    }
    return url.size() > URLEventHandler::kLoggedCharacters ? shown + QStringLiteral("...") : shown;
}

} // namespace

URLEventHandler::URLEventHandler(ServiceHandler& serviceHandler)
    : m_serviceHandler(serviceHandler)
{
}

void URLEventHandler::handleURLEvent(const QString& url)
{
    if (url == kOpenViaShareURL) {
        openSharedFiles();
        return;
    }
    if (!url.startsWith(AddOnActionURL::kSchemePrefix)) {
        qCWarning(lcShell).noquote() << QStringLiteral("handleURLEvent received an invalid URL: %1").arg(loggable(url));
        return;
    }
    downloadAction(url);
}

void URLEventHandler::openSharedFiles()
{
    // A missing or unreadable list is a share that never finished: nothing to say, nothing to open.
    const QList<QUrl> files = SharedFilesList::read(SharedFilesList::path());
    if (files.isEmpty())
        return;
    QMimeData selection;
    selection.setUrls(files);
    m_serviceHandler.openGridWithPasteboard(DragPasteboard::withMimeData(selection));
    // Usage events never leave the machine: they are only written to the debug log.
    qCDebug(lcShell) << "Usage event \"Use Share menu to Activate Quillbin\"";
}

void URLEventHandler::downloadAction(const QString& url)
{
    QString refusal;
    const std::optional<QString> name = AddOnActionURL::actionName(url, &refusal);
    if (!name) {
        qCWarning(lcShell).noquote()
            << QStringLiteral("Refused the add-on action URL %1: %2").arg(loggable(url), refusal);
        return;
    }
    const AlertHelper::Alert confirmation {
        AlertHelper::Style::Informational,
        QStringLiteral("Download the action \u201c%1\u201d?").arg(*name),
        QStringLiteral("A link asks Quillbin to download the action \u201c%1\u201d from the action server and "
                       "install it. Install it only if you opened this link yourself and trust the action.")
            .arg(*name),
        {QStringLiteral("Download"), QStringLiteral("Cancel")},
    };
    AlertHelper::open(confirmation, [name = *name](int pressed) {
        if (pressed != 0) {
            qCInfo(lcShell).noquote() << QStringLiteral("The add-on action %1 was not downloaded: cancelled").arg(name);
            return;
        }
        ShellHooks::shared().opening.downloadAction(name);
    });
}
