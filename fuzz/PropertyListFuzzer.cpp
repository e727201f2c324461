#include "platform/os/PropertyList.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes as a settings file, in the XML or the binary form: reading must neither crash, nor trip a
// sanitizer, nor end the process in the property-list library; and what was read must be writable
// again, or a settings file that reads could never be saved once more.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QVariant> value = PropertyList::fromData(bytes);
    if (!value)
        return 0;
    const std::optional<QByteArray> xml = PropertyList::toXml(*value);
    if (!xml || !PropertyList::fromData(*xml))
        __builtin_trap();
    return 0;
}
