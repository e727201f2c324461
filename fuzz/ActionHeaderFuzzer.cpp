#include "engine/catalogue/ActionHeaderReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes as the script of an action: reading its header and everything the catalogue and the
// drop handling then ask of the record must neither crash nor trip a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray contents = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool userScript : {false, true}) {
        const ActionFilePtr actionFile = ActionHeaderReader::parseScript(contents, userScript);
        if (!actionFile)
            continue;
        const QString problems = ActionHeaderReader::validationErrors(*actionFile);
        if (actionFile->metaDataNotFound() && problems.isEmpty())
            __builtin_trap();
        (void)actionFile->handles();
        (void)actionFile->handlesString();
        (void)actionFile->handlesClicked();
        (void)actionFile->handlesDragged();
        (void)actionFile->handlesTestConnection();
        (void)actionFile->handlesFilesDragType();
        (void)actionFile->handlesTextDragType();
        (void)actionFile->optionKeyModifierEnabled();
        (void)actionFile->commandKeyModifierEnabled();
        (void)actionFile->shiftKeyModifierEnabled();
        (void)actionFile->controlKeyModifierEnabled();
    }
    return 0;
}
