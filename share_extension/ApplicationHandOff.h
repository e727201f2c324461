#pragma once

#include <QString>

// How the share helper tells Quillbin to read the list it wrote. The running application is reached
// over the session bus by the name it owns, which needs no handler of "quillbin:" URLs (the programs
// of a build folder have none); when none runs, the desktop's handler of those URLs is asked to open
// the URL, which starts Quillbin on it.
namespace ApplicationHandOff {

// False, with *error saying why, when Quillbin could be reached neither way.
bool open(const QString& url, QString* error);

} // namespace ApplicationHandOff
