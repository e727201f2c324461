/*
 * Sorts incoming URLs into the share hand-off, which is acted on at once, and add-on links, which
 * are gathered. downloadAction puts a link into m_waitingNames or m_refusedLinks and scheduleTurn
 * arranges one later turn for all that have come by then. That turn tells the refused links first,
 * then asks about the names. m_questionOpen keeps it to one question at a time, and the answer to
 * a question starts the next if more names have come meanwhile.
 */
#include "URLEventHandler.h"

#include "engine/timing/DelayScheduler.h"
#include "library/server/ActionServer.h"
#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"
#include "shell/ShellHooks.h"
#include "shell/opening/AddOnActionURL.h"
#include "shell/opening/SharedFilesList.h"
#include "shell/services/ServiceHandler.h"

#include <QMimeData>

#include <algorithm>
#include <utility>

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
    // Compares the URL's own length, as the spelt-out characters make shown longer than what was
    // taken from it.
    return url.size() > URLEventHandler::kLoggedCharacters ? shown + QStringLiteral("...") : shown;
}

// The first few entries, one a line, and a count of the rest.
QString listed(const QStringList& entries)
{
    // Twelve entries give ten bulleted lines and "and 2 more". The std::min is needed because
    // first() must not be asked for more than there are.
    QStringList lines;
    for (const QString& entry : entries.first(std::min(entries.size(), URLEventHandler::kListedNames)))
        lines.append(QStringLiteral("\u2022 ") + entry);
    if (entries.size() > URLEventHandler::kListedNames)
        lines.append(QStringLiteral("and %1 more").arg(entries.size() - URLEventHandler::kListedNames));
    return lines.join(QLatin1Char('\n'));
}

AlertHelper::Alert downloadQuestion(const QStringList& names)
{
    // The order is relied on by askToDownloadWaitingNames, which takes button 0 as consent and any
    // other answer as a refusal.
    const QStringList buttons = {QStringLiteral("Download"), QStringLiteral("Cancel")};
    if (names.size() == 1) {
        return {AlertHelper::Style::Informational,
                QStringLiteral("Download the action \u201c%1\u201d?").arg(names.front()),
                QStringLiteral("A link asks Quillbin to download the action \u201c%1\u201d from the action server "
                               "and install it. Install it only if you opened this link yourself and trust the "
                               "action.")
                    .arg(names.front()),
                buttons};
    }
    return {AlertHelper::Style::Informational, QStringLiteral("Download %1 actions?").arg(names.size()),
            QStringLiteral("Links ask Quillbin to download these actions from the action server and install "
                           "them:\n\n%1\n\nInstall them only if you opened these links yourself and trust the "
                           "actions.")
                .arg(listed(names)),
            buttons};
}

} // namespace

URLEventHandler::URLEventHandler(ServiceHandler& serviceHandler)
    : m_serviceHandler(serviceHandler)
{
}

void URLEventHandler::handleURLEvent(const QString& url)
{
    // Must come before the scheme test: this URL has the same prefix and would otherwise be asked
    // about as an action named "openviashare".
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
        m_refusedLinks.append(QStringLiteral("%1: %2").arg(loggable(url), refusal));
        scheduleTurn();
        return;
    }
    // Repeats are dropped only against names still waiting. A name in the question now open has
    // left this list, so asking for it again leads to another question.
    if (!m_waitingNames.contains(*name))
        m_waitingNames.append(*name);
    // While a question is open, the names wait for its answer and are asked about next.
    if (!m_questionOpen)
        scheduleTurn();
}

void URLEventHandler::scheduleTurn()
{
    if (m_questionScheduled)
        return;
    // Further links before the turn runs find the flag set and merely add to the lists, so fifty
    // links lead to one turn.
    m_questionScheduled = true;
    DelayScheduler::shared().schedule(std::chrono::milliseconds(0), this, [this] {
        // Cleared before anything is shown, so that a link coming from here on can schedule a turn
        // of its own.
        m_questionScheduled = false;
        tellRefusedLinks();
        askToDownloadWaitingNames();
    });
}

void URLEventHandler::tellRefusedLinks()
{
    if (m_refusedLinks.isEmpty())
        return;
    // Emptied before the alert is shown, so no link is told twice and later ones collect for the
    // next turn.
    const QStringList refused = std::exchange(m_refusedLinks, {});
    AlertHelper::showCriticalAlertWithTitle(
        refused.size() == 1 ? QStringLiteral("The link could not be followed")
                            : QStringLiteral("%1 links could not be followed").arg(refused.size()),
        QStringLiteral("These links do not name an action Quillbin can download:\n\n%1").arg(listed(refused)));
}

void URLEventHandler::askToDownloadWaitingNames()
{
    // A refused link schedules a turn even while a question is open; the names are then left for
    // the answer to pick up.
    if (m_waitingNames.isEmpty() || m_questionOpen)
        return;
    // Agreeing would only lead to this answer.
    if (!ActionServer::address()) {
        // The names are taken out here too, so they are not asked about later should a server be
        // set.
        const QStringList names = std::exchange(m_waitingNames, {});
        for (const QString& name : names)
            qCInfo(lcShell).noquote()
                << QStringLiteral("The add-on action %1 was not downloaded: no action server is set").arg(name);
        AlertHelper::showCriticalAlertWithTitle(
            names.size() == 1 ? QStringLiteral("%1 could not be downloaded").arg(names.front())
                              : QStringLiteral("%1 actions could not be downloaded").arg(names.size()),
            ActionServer::noServerMessage());
        return;
    }
    const QStringList names = std::exchange(m_waitingNames, {});
    m_questionOpen = true;
    // The callback keeps its own copy of the names, because m_waitingNames may hold others by the
    // time of the answer. It downloads exactly what the question was about.
    AlertHelper::open(downloadQuestion(names), [this, names](int pressed) {
        m_questionOpen = false;
        if (pressed != 0) {
            for (const QString& name : names)
                qCInfo(lcShell).noquote()
                    << QStringLiteral("The add-on action %1 was not downloaded: cancelled").arg(name);
        } else {
            for (const QString& name : names)
                ShellHooks::shared().opening.downloadAction(name);
        }
        // Works only because m_questionOpen was cleared above. If two more names came during the
        // question, they are now asked about together; with none waiting, the chain ends here.
        askToDownloadWaitingNames();
    });
}
