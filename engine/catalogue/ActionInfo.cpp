/*
 * Answers questions about one built-in action from its optional parts, taking enum values as plain
 * integers.
 */
#include "ActionInfo.h"

#include "engine/catalogue/LazyIcon.h"

QImage ActionInfo::icon(int side) const
{
    return m_icon ? m_icon->image(side) : QImage();
}

int ActionInfo::menuCategory() const
{
    Q_ASSERT(m_menuCategory.has_value());
    return static_cast<int>(m_menuCategory.value_or(MenuCategory::builtIn));
}

bool ActionInfo::canHandleEventTypeWithEventType(int eventType) const
{
    // Unset events fail the assertion, or answer false where assertions are compiled out. A list
    // that is set but empty passes and answers false.
    Q_ASSERT(m_events.has_value());
    if (!m_events)
        return false;
    for (EventType event : *m_events)
        if (static_cast<int>(event) == eventType)
            return true;
    return false;
}

bool ActionInfo::canHandleDragTypeWithDragType(int dragType) const
{
    Q_ASSERT(m_handles.has_value());
    if (!m_handles)
        return false;
    for (HandlesType handled : *m_handles)
        if (static_cast<int>(handled) == dragType)
            return true;
    return false;
}
