#pragma once

#include <QString>

// Where the application's read-only files are: share/quillbin and lib/quillbin beside the bin/ folder
// that holds the executable, in the build tree as in an installed copy. QUILLBIN_SHARE_DIR and
// QUILLBIN_MODULE_DIR point them elsewhere for tests.
namespace ResourceLocations {

QString shareDirectory();
QString resourcesDirectory(); // share/quillbin/Resources
QString resourcePath(const QString& name); // a file in Resources, or empty when it is not there
QString moduleDirectory(); // lib/quillbin: the modules loaded when first needed

} // namespace ResourceLocations
