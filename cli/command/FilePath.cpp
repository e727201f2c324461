#include "FilePath.h"

#include "cli/text/Utf8Text.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Names from the system are taken as UTF-8, each invalid sequence read as a replacement character,
// the same way as the arguments.
std::string systemText(const char* text)
{
    return Utf8Text::withReplacements(text ? text : "");
}

// An unset or empty HOME stands for the root folder.
std::string homePath()
{
    const std::string home = systemText(std::getenv("HOME"));
    return home.empty() ? std::string("/") : home;
}

// Empty when the current folder cannot be named (it was removed, or its path is too long).
std::string currentPath()
{
    char name[PATH_MAX + 1];
    return systemText(::getcwd(name, PATH_MAX));
}

std::string expandTilde(const std::string& argument)
{
    if (!argument.starts_with('~'))
        return argument;
    const std::size_t slash = argument.find('/');
    const std::string user = argument.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    const std::string rest = slash == std::string::npos ? std::string() : argument.substr(slash);
    if (user.empty())
        return homePath() + rest;
    const passwd* entry = ::getpwnam(user.c_str());
    return entry ? systemText(entry->pw_dir) + rest : argument;
}

bool exists(const std::string& path)
{
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

} // namespace

std::string FilePath::resolve(const std::string& argument)
{
    // An empty argument would otherwise name the current folder.
    if (argument.empty())
        return argument;
    const std::string expanded = expandTilde(argument);
    const std::string absolute = expanded.starts_with('/') ? expanded : currentPath() + '/' + expanded;
    const std::string path = clean(absolute);
    return exists(path) ? path : argument;
}

std::string FilePath::clean(std::string_view absolutePath)
{
    std::vector<std::string_view> segments;
    std::string_view rest = absolutePath;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment.empty() || segment == ".")
            continue;
        if (segment == ".." && !segments.empty() && segments.back() != "..")
            segments.pop_back();
        else
            segments.push_back(segment);
    }
    if (segments.empty())
        return "/";
    std::string cleaned;
    for (const std::string_view segment : segments) {
        cleaned += '/';
        cleaned += segment;
    }
    return cleaned;
}
