#pragma once

#include <QStringList>

#include <memory>

class CmdLineRequest;

// The "add" request: the files that exist go to the Drop Bar, one stack per file or all in one stack,
// and the reply counts only what was stored. A file that vanished while its add waited in the queue
// is reported as missing like one that never existed; anything not stored fails the request.
namespace DropBarAddCommand {

void start(const std::shared_ptr<CmdLineRequest>& request, const QStringList& files, bool oneStack);

} // namespace DropBarAddCommand
