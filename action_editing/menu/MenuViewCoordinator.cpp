/*
 * Turns key presses into a highlighted row, a scroll target or a choice. handleKey() sends the
 * arrows to move() and the choosing keys to selectActiveItem(); both test rows with isNavigable(),
 * so the owner must keep items and isOptionKeyDown current. The two index setters emit only on a
 * real change.
 */
#include "MenuViewCoordinator.h"

void MenuViewCoordinator::setKeyboardActiveItemIndex(std::optional<int> index)
{
    if (index == m_keyboardActiveItemIndex)
        return;
    m_keyboardActiveItemIndex = index;
    emit keyboardActiveItemIndexChanged(index);
}

void MenuViewCoordinator::setScrollToId(std::optional<int> index)
{
    if (index == m_scrollToId)
        return;
    m_scrollToId = index;
    emit scrollToIdChanged(index);
}

void MenuViewCoordinator::reset()
{
    setKeyboardActiveItemIndex(std::nullopt);
    setScrollToId(std::nullopt);
    m_activePopoverItem.reset();
}

bool MenuViewCoordinator::isNavigable(const ModernMenuItemData& item) const
{
    return !item.isHiddenRow(isOptionKeyDown) && item.isChoosable();
}

void MenuViewCoordinator::handleKey(int key, const QString& text)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        selectActiveItem();
        break;
    case Qt::Key_Space:
        if (text == QLatin1String(" "))
            selectActiveItem();
        break;
    case Qt::Key_Down:
        move(1);
        break;
    case Qt::Key_Up:
        move(-1);
        break;
    default:
        break;
    }
}

void MenuViewCoordinator::selectActiveItem()
{
    // The highlight survives a replacement of items, so the index may now lie past the end or on a
    // row that can no longer be chosen.
    if (!m_keyboardActiveItemIndex || *m_keyboardActiveItemIndex < 0 || *m_keyboardActiveItemIndex >= items.size())
        return;
    const ModernMenuItemPtr item = items.at(*m_keyboardActiveItemIndex);
    if (isNavigable(*item))
        onItemSelected(item);
}

void MenuViewCoordinator::move(int step)
{
    onHidePopover();
    QList<int> navigable;
    for (int index = 0; index < items.size(); ++index) {
        if (isNavigable(*items.at(index)))
            navigable.append(index);
    }
    const std::optional<int> previous = m_keyboardActiveItemIndex;
    if (navigable.isEmpty()) {
        setKeyboardActiveItemIndex(std::nullopt);
        return;
    }
    // With rows 1, 2 and 5 navigable, Down from 5 gives (2 + 1 + 3) % 3 = 0, row 1, and Up from 1
    // gives (0 - 1 + 3) % 3 = 2, row 5; adding the size keeps the remainder from going negative.
    // Without a usable highlight, Down starts at the first row and Up at the last.
    const qsizetype found = previous ? navigable.indexOf(*previous) : -1;
    qsizetype position;
    if (found < 0)
        position = step > 0 ? 0 : navigable.size() - 1;
    else
        position = (found + step + navigable.size()) % navigable.size();
    const int index = navigable.at(position);
    setKeyboardActiveItemIndex(index);
    setScrollToId(index);
    // When the only reachable row is already highlighted, the index stays the same and no
    // navigation is announced.
    if (previous != index) {
        m_keyboardNavigatedSignal = QUuid::createUuid();
        emit keyboardNavigated();
    }
}
