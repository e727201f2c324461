#include "grid/dropbar/DropbarStacks.h"
#include "platform/os/PropertyList.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any Drop Bar list the settings file can hold, given as a property list: reading every stack and
// item as the grid and the command line do must neither crash nor trip a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QVariant> parsed
        = PropertyList::fromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!parsed)
        return 0;
    const QVariantList dropbars = parsed->toList();
    for (qsizetype index = 0; index < dropbars.size(); ++index) {
        const QVariantMap stack = dropbars.at(index).toMap();
        for (const QVariant& item : DropbarStacks::items(stack))
            (void)DropbarStacks::isFileItem(item);
        (void)DropbarStacks::isTextStack(stack);
        (void)DropbarStacks::isLocked(stack);
        (void)DropbarStacks::hasName(stack);
        (void)DropbarStacks::id(stack);
        (void)DropbarStacks::displayName(stack);
        (void)DropbarStacks::snippets(stack);
        (void)DropbarStacks::resolvableFileUrls(stack);
        (void)DropbarStacks::hasMissingSource(stack);
        // The first element stands for the Drop Bar itself and is never found; any other is found at
        // its own place or at an earlier one of the same uuid.
        const QString uuid = DropbarStacks::uuid(stack);
        const qsizetype found = DropbarStacks::indexWithUuid(dropbars, uuid);
        if (index > 0 && !uuid.isEmpty() && (found < 1 || found > index))
            __builtin_trap();
    }
    return 0;
}
