#include "GlobalDragPasteboard.h"

#include "engine/dispatch/DragAcceptance.h"

QStringList GlobalDragPasteboard::excludedTypes()
{
    // A panel's private drag inside a design suite, which only looks like files.
    return {QStringLiteral("com.adobe.cep.dnd.pasteboardtype")};
}

bool GlobalDragPasteboard::isUsable() const
{
    const bool filesOrText = DragAcceptance::typesMeet(m_types, DragAcceptance::validFileDragTypes())
        || DragAcceptance::typesMeet(m_types, DragAcceptance::validTextDragTypes());
    return filesOrText && !DragAcceptance::typesMeet(m_types, excludedTypes());
}
