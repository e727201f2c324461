/*
 * Starts built-in actions through the shared runner and collects what they report. click() and
 * drop() return at once with a reply target that the run fills in later, so a test calls
 * waitForFinish() before reading it. The runner outlives each test, which is why the destructor
 * waits for it to become idle.
 */
#include "BuiltInRunFixture.h"

#include "builtin_actions/BuiltInActionsStartup.h"
#include "engine/builtin/BuiltInActionRunner.h"
#include "engine/catalogue/ActionFileParser.h"

BuiltInRunFixture::BuiltInRunFixture()
{
    BuiltInActionsStartup::applicationDidFinishLaunching();
    // The parser is shared too, so a list cached before this registration must not be used.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
}

BuiltInRunFixture::~BuiltInRunFixture()
{
    // Every run of a test ends within it, so none is left in the list for the next.
    dispatch.env.runUntil([] { return BuiltInActionRunner::shared().runningBuiltInActions().isEmpty(); }, 10000);
}

std::shared_ptr<RecordingReplyTarget> BuiltInRunFixture::click(const GridActionPtr& item)
{
    auto reply = std::make_shared<RecordingReplyTarget>();
    BuiltInActionRunner::shared().runActionWithClickWithGridAction(item, reply);
    return reply;
}

std::shared_ptr<RecordingReplyTarget> BuiltInRunFixture::drop(const GridActionPtr& item, const QStringList& paths)
{
    auto reply = std::make_shared<RecordingReplyTarget>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    BuiltInActionRunner::shared().runActionWithDragWithGridAction(item, urls, std::nullopt, reply);
    return reply;
}

bool BuiltInRunFixture::waitForFinish(const RecordingReplyTarget& reply)
{
    // A failed run counts as well: it adds false to the list, which is then no longer empty.
    return dispatch.env.runUntil([&reply] { return !reply.finishes.isEmpty(); });
}

QStringList BuiltInRunFixture::sentNotifications() const
{
    QStringList sent;
    for (const FakeNotificationServer::Call& call : dispatch.env.notificationServer->calls())
        sent.append(call.summary + QLatin1Char('|') + call.body);
    return sent;
}
