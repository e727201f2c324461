#pragma once

#include <QString>

// An action's name becomes the name of its script or bundle in the user's Actions folder, so only a
// plain file name there will do: not empty, no "/" or NUL, and no leading "." (which keeps out "." and
// "..", and the hidden entries the catalogue skips). The Develop Action dialog and the installer both
// ask here, so a name one accepts the other installs.
namespace ActionNameRule {

bool isPlainFileName(const QString& name);

} // namespace ActionNameRule
