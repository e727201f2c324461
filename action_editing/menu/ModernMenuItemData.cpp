/*
 * Fills in the rows of the add-action menu. The constructor moves its arguments into place, and
 * the two factories call it with fixed flags for rows that only divide the list.
 */
#include "ModernMenuItemData.h"

ModernMenuItemData::ModernMenuItemData(QString title,
                                       QImage icon,
                                       Action action,
                                       QObject* target,
                                       ActionFilePtr representedObject,
                                       bool isSection,
                                       bool isSeparator,
                                       bool isEnabled)
    : m_title(std::move(title))
    , m_icon(std::move(icon))
    , m_action(std::move(action))
    , m_target(target)
    , m_representedObject(std::move(representedObject))
    , m_isSection(isSection)
    , m_isSeparator(isSeparator)
    , m_isEnabled(isEnabled)
{
}

std::shared_ptr<ModernMenuItemData> ModernMenuItemData::separator()
{
    // The flags are section, separator, enabled, in that order. The row counts as enabled, but
    // isChoosable refuses it for being a separator.
    return std::make_shared<ModernMenuItemData>(QString(), QImage(), Action(), nullptr, nullptr, false, true, true);
}

std::shared_ptr<ModernMenuItemData> ModernMenuItemData::sectionWithTitle(const QString& title)
{
    // Here the section flag is what keeps the row from being chosen.
    return std::make_shared<ModernMenuItemData>(title, QImage(), Action(), nullptr, nullptr, true, false, true);
}
