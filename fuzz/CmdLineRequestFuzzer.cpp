#include "platform/os/PropertyList.h"
#include "shell/cmdline/CmdLineRequestFields.h"
#include "shell/cmdline/DropBarStackLookup.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any request a command-line client can send, and any Drop Bar list the settings can hold, given as a
// property list of two entries, "request" and "dropbars": reading every field by every type, and
// looking up a stack by the request's index, must neither crash nor trip a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QVariant> parsed
        = PropertyList::fromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!parsed)
        return 0;
    const QVariantMap input = parsed->toMap();
    const QVariantMap values = input.value(QStringLiteral("request")).toMap();
    const CmdLineRequestFields fields(values);
    if (fields.boundsError())
        return 0;
    std::optional<StackIndex> index;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        (void)fields.text(it.key());
        (void)fields.boolean(it.key());
        (void)fields.texts(it.key());
        if (const std::optional<StackIndex> integer = fields.integer(it.key()))
            index = integer;
    }
    if (!index)
        return 0;
    const DropBarStackLookup::Result found
        = DropBarStackLookup::stackAtIndex(input.value(QStringLiteral("dropbars")).toList(), *index);
    if (found.stack.has_value() == !found.error.isEmpty())
        __builtin_trap();
    if (found.stack)
        (void)DropBarStackLookup::holdsOnlyTextItems(*found.stack);
    return 0;
}
