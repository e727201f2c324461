#pragma once

#include <string>
#include <string_view>

namespace FilePath {

// An argument that names an existing file or folder, relative to the current folder or after a
// leading tilde, becomes its absolute path; any other argument is passed on unchanged, so a text
// can stand in for files.
std::string resolve(const std::string& argument);

// The absolute path with its "." segments and repeated or trailing slashes removed and each ".."
// taken back with the segment before it. A ".." right under the root is kept as written; the system
// reads it as the root itself.
std::string clean(std::string_view absolutePath);

} // namespace FilePath
