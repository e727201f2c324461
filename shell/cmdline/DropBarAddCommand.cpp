/*
 * Sorts the files of an add request into existing and missing ones, hands the existing ones to the
 * Drop Bar and answers once that work has ended. When no file exists, the reply goes out at once
 * and the Drop Bar is not touched. Otherwise a shared tally travels inside the callback given to
 * the controller, collects what was stored, and sends its reply through StoredChangeReply, so
 * success is reported only after the settings are written.
 */
#include "DropBarAddCommand.h"

#include "grid/dropbar/DropbarController.h"
#include "shell/cmdline/CmdLineRequest.h"
#include "shell/cmdline/StoredChangeReply.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QUrl>

namespace DropBarAddCommand {

namespace {

const QString kSeparator = QStringLiteral(", ");

// What the adds of one request have stored; the last of them to end answers the request.
class Tally
{
public:
    Tally(std::shared_ptr<CmdLineRequest> request, QStringList missing, qsizetype adds)
        : m_request(std::move(request))
        , m_missing(std::move(missing))
        , m_pendingAdds(adds)
    {
    }

    // Takes the outcome of one add: the number of files stored and the paths that were not. The
    // counter has no lock, so the calls must come from one thread, and there must be exactly as
    // many as the constructor was told, since the reply goes out when it reaches zero.
    void addEnded(qsizetype stored, const QStringList& notStored)
    {
        m_stored += stored;
        m_notStored += notStored;
        if (--m_pendingAdds == 0)
            answer();
    }

private:
    void answer()
    {
        // Existence is tested again here because time has passed since the add was queued. With
        // one file missing from the start and two unstored, of which one has vanished since, two
        // paths are reported missing and one refused.
        QStringList refused;
        for (const QString& path : std::as_const(m_notStored))
            (QFileInfo::exists(path) ? refused : m_missing).append(path);
        QStringList responses;
        if (!m_missing.isEmpty())
            responses.append(QStringLiteral("Error: The following files do not exist: ") + m_missing.join(kSeparator));
        if (!refused.isEmpty())
            responses.append(QStringLiteral("Error: Could not add the following files to Drop Bar: ")
                             + refused.join(kSeparator));
        if (m_stored > 0)
            responses.append(QStringLiteral("Successfully added %1 file%2 to Drop Bar")
                                 .arg(m_stored)
                                 .arg(m_stored == 1 ? QString() : QStringLiteral("s")));
        // One flush for the whole request, however many stacks its adds made.
        StoredChangeReply::send(m_request, responses, m_missing.isEmpty() && refused.isEmpty());
    }

    std::shared_ptr<CmdLineRequest> m_request;
    QStringList m_missing;
    QStringList m_notStored;
    qsizetype m_pendingAdds = 0;
    qsizetype m_stored = 0;
};

} // namespace

void start(const std::shared_ptr<CmdLineRequest>& request, const QStringList& files, bool oneStack)
{
    QStringList present;
    QList<QUrl> urls;
    QStringList missing;
    for (const QString& path : files) {
        const QFileInfo info(path);
        if (info.exists()) {
            present.append(path);
            urls.append(QUrl::fromLocalFile(info.absoluteFilePath()));
        } else {
            missing.append(path);
        }
    }
    // Nothing was changed in this case, so the reply need not wait for the settings to be written.
    if (urls.isEmpty()) {
        request->sendResponse(QStringLiteral("Error: The following files do not exist: ") + missing.join(kSeparator));
        request->sendFinish(false);
        return;
    }

    DropbarController& dropbar = DropbarController::sharedDropbarController();
    // Counted before the add is queued, since an add that cannot be made ends at once.
    const auto tally = std::make_shared<Tally>(request, missing, 1);
    // A single stack is stored whole or not at all: for four files the tally gets either 4 and no
    // paths, or 0 and all four.
    if (oneStack) {
        dropbar.addURLs(urls, [tally, present](bool stored) {
            tally->addEnded(stored ? present.size() : 0, stored ? QStringList() : present);
        });
        return;
    }
    // One add of a stack per file, stored in one write however many files there are.
    dropbar.addURLsAsSeparateStacks(urls, [tally, present, urls](const QList<QUrl>& notStored) {
        // The controller reports failures as URLs, while the reply names files as the request
        // spelt them. The lists `urls` and `present` were filled in step, so equal positions
        // belong together. The map stays empty when nothing failed, and for equal URLs the later
        // spelling is the one shown.
        QHash<QUrl, QString> pathOf;
        for (qsizetype index = 0; !notStored.isEmpty() && index < urls.size(); ++index)
            pathOf.insert(urls.at(index), present.at(index));
        QStringList paths;
        for (const QUrl& url : notStored)
            paths.append(pathOf.value(url));
        tally->addEnded(present.size() - paths.size(), paths);
    });
}

} // namespace DropBarAddCommand
