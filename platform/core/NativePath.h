#pragma once

#include <QString>

#include <filesystem>

// The path as the bytes the file system holds, for the standard library's file functions and system
// calls: encoded as Qt encodes file names, so it names the file that Qt names by the same text.
std::filesystem::path nativePath(const QString& path);
