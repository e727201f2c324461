#include "engine/catalogue/ActionHeaderReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes as the script of an action: reading its header, checking it and everything the catalogue
// and the drop handling then ask of it must neither crash nor trip a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray contents = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<ActionHeader> header = ActionHeaderReader::parseScript(contents);
    if (!header)
        return 0;
    const QString problems = ActionHeaderReader::validationErrors(*header);
    if (header->metaDataNotFound && problems.isEmpty())
        __builtin_trap();
    (void)header->handles();
    (void)header->handlesClicked();
    (void)header->handlesDragged();
    (void)header->handlesTestConnection();
    (void)header->handlesFilesDragType();
    (void)header->handlesTextDragType();
    (void)header->optionKeyModifierEnabled();
    (void)header->commandKeyModifierEnabled();
    (void)header->shiftKeyModifierEnabled();
    (void)header->controlKeyModifierEnabled();
    return 0;
}
