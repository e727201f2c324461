#include "platform/os/DesktopEntry.h"

#include <QByteArray>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

// Any bytes as an application's desktop entry, which any package may install: reading its name and
// icon must neither crash nor trip a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryFile file(QStringLiteral("XXXXXX.desktop"));
    if (!file.open() || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size) || !file.flush())
        return 0;
    if (const std::optional<DesktopEntry> entry = DesktopEntry::load(file.fileName()))
        if (entry->path() != file.fileName())
            __builtin_trap();
    return 0;
}
