#pragma once

#include <QStringList>

#include <memory>

class CmdLineRequest;

// The reply to a request that changed the settings (the Drop Bar's stacks): it leaves only once the
// settings file holding the change is on disk, so a crash after the tool printed its success loses
// nothing the tool reported. The wait does not hold up the main thread, and a file that could not be
// written turns the reply into an error.
namespace StoredChangeReply {

// The responses, then a Finish with `success`.
void send(const std::shared_ptr<CmdLineRequest>& request, const QStringList& responses, bool success);
// One response; the Finish fails when it is an "Error: " reply.
void send(const std::shared_ptr<CmdLineRequest>& request, const QString& response);

} // namespace StoredChangeReply
