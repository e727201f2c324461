#pragma once

#include "action_editing/menu/ModernMenuItemData.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

// The keyboard and popover state that the add-action menu's controller and its list share: which row
// is highlighted, which row the list should scroll to, and which row's popover shows. Up and Down move
// over the rows that can be reached, wrapping at both ends; Return, Enter and Space choose. Each change
// is announced so that the list follows it. Main thread only.
class MenuViewCoordinator : public QObject
{
    Q_OBJECT

public:
    std::optional<int> keyboardActiveItemIndex() const { return m_keyboardActiveItemIndex; }
    void setKeyboardActiveItemIndex(std::optional<int> index);
    std::optional<int> scrollToId() const { return m_scrollToId; }
    void setScrollToId(std::optional<int> index);
    QUuid keyboardNavigatedSignal() const { return m_keyboardNavigatedSignal; }
    ModernMenuItemPtr activePopoverItem() const { return m_activePopoverItem; }
    void setActivePopoverItem(ModernMenuItemPtr item) { m_activePopoverItem = std::move(item); }

    ModernMenuItems items;
    bool isOptionKeyDown = false;
    std::function<void(const ModernMenuItemPtr& item)> onItemSelected = [](const ModernMenuItemPtr&) {
    };
    std::function<void()> onHidePopover = [] {
    };

    // A new showing starts with no highlighted row, no scroll target and no popover.
    void reset();
    // Only a choosable row, and the hidden "Develop Action..." row only while Alt is held.
    bool isNavigable(const ModernMenuItemData& item) const;
    // text: what the key types, if anything; Space chooses only when it is exactly one space.
    void handleKey(int key, const QString& text);
    void selectActiveItem();

signals:
    void keyboardActiveItemIndexChanged(std::optional<int> index);
    void scrollToIdChanged(std::optional<int> index);
    void keyboardNavigated();

private:
    void move(int step);

    std::optional<int> m_keyboardActiveItemIndex;
    std::optional<int> m_scrollToId;
    QUuid m_keyboardNavigatedSignal = QUuid::createUuid();
    ModernMenuItemPtr m_activePopoverItem;
};
