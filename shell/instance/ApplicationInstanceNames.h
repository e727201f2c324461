#pragma once

// The D-Bus names under which the running application takes the files and URLs of later starts.
namespace ApplicationInstanceNames {
inline constexpr char service[] = "com.velmora.Quillbin";
inline constexpr char objectPath[] = "/com/velmora/Quillbin";
inline constexpr char interface[] = "com.velmora.Quillbin.Application";
inline constexpr char openMethod[] = "Open";
} // namespace ApplicationInstanceNames
