#pragma once

#include <QStringList>

#include <functional>

// The desktop's mail composer, started through xdg-email with an argument list (never a shell).
namespace MailComposer {

// Opens a new message with the files attached, one "--attach" per file, in order. The completion
// runs once on the main thread when xdg-email has ended: false when it is not installed, could not
// start or reported a failure.
void composeWithAttachments(const QStringList& paths, std::function<void(bool launched)> completion);

// Opens a new message whose body is the text; the completion as above.
void composeWithBody(const QString& body, std::function<void(bool launched)> completion);

} // namespace MailComposer
