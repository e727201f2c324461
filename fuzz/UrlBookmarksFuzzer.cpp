#include "engine/bookmarks/URLBookmarks.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes as the bookmark of a Drop Bar file, as the settings file holds it: resolving it must
// neither crash nor trip a sanitizer, and what it leads to is always a local file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QUrl url = URLBookmarks::urlFromBookmark(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!url.isEmpty() && !url.isLocalFile())
        __builtin_trap();
    return 0;
}
