#pragma once

#include "action_editing/menu/MenuViewCoordinator.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class ActionPopupMenuItemView;
class MenuChevronBand;
class QScrollArea;

// The list of the add-action menu: one row per item, highlighted under the pointer or by the
// keyboard, scrolling with chevron bands at the edges while more rows lie beyond them. The list
// follows the pointer for all its rows, so pressing on one row and releasing on another chooses the
// second, as in a menu. After the pointer or the keyboard rests on a row for kPopoverDelay it asks for
// the row's description beside it. The controller makes a new list whenever the rows, the appearance
// or Alt change; nothing of an old list acts after it is gone.
class ModernActionMenuView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPopoverDelayMilliseconds = 250;
    static constexpr int kKeyboardNavigationMilliseconds = 200;
    static constexpr int kScrollStepMilliseconds = 15;
    static constexpr int kScrollStep = 4;
    static constexpr int kChevronBandHeight = 22;

    struct Callbacks
    {
        std::function<void(const ModernMenuItemPtr& item)> onItemSelected;
        std::function<void()> onClose;
        // rowFrame: the row in the list's coordinates (from the top-left of its scrolling area, y down).
        std::function<void(const ModernMenuItemPtr& item, const QRectF& rowFrame)> onShowPopover;
        std::function<void()> onHidePopover;
    };

    ModernActionMenuView(ModernMenuItems items,
                         bool isDarkMode,
                         bool isOptionKeyDown,
                         Callbacks callbacks,
                         MenuViewCoordinator* coordinator,
                         QWidget* parent = nullptr);

    // The row of that index in the list's coordinates; empty for a row not drawn.
    QRectF itemFrame(int index) const;
    std::optional<int> highlightedIndex() const;
    bool showsTopChevron() const { return m_showTopChevron; }
    bool showsBottomChevron() const { return m_showBottomChevron; }
    // Reads the scroll position again: the chevrons and whether the list overflows.
    void updateChevrons();
    void handleChevronHover(int direction, bool hovering);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isEnabledItemRow(int index) const;
    std::optional<int> indexAt(const QPoint& listPoint) const;
    void trackPointer(const QPoint& listPoint);
    void handleItemHover(int index, bool inside);
    void handleTrackerHover(std::optional<int> index, bool inside);
    void handleTrackerClick(int index);
    void showPopoverAfterHover(int index);
    void showPopoverAfterKeyboard(int index);
    void handleKeyboardIndexChange(std::optional<int> index);
    void handleKeyboardNavigation();
    void handleScrollRequest(std::optional<int> index);
    void scrollStep(int direction);
    void updateHighlights();
    void layoutBands();

    ModernMenuItems m_items;
    bool m_isDarkMode;
    bool m_isOptionKeyDown;
    Callbacks m_callbacks;
    QPointer<MenuViewCoordinator> m_coordinator;

    QScrollArea* m_scrollArea;
    QWidget* m_list;
    // By item index; null for the hidden row.
    QList<ActionPopupMenuItemView*> m_rows;
    MenuChevronBand* m_topBand;
    MenuChevronBand* m_bottomBand;

    std::optional<int> m_mouseHoverItemIndex;
    // The row under the pointer as last reported to the list.
    std::optional<int> m_lastHoveredIndex;
    QTimer m_hoverTimer;
    std::optional<int> m_hoverTimerIndex;
    QTimer m_keyboardPopoverTimer;
    std::optional<int> m_keyboardPopoverIndex;
    QTimer m_scrollTimer;
    int m_scrollDirection = 0;
    QTimer m_keyboardNavigationTimer;
    bool m_showTopChevron = false;
    bool m_showBottomChevron = false;
    bool m_hasOverflow = false;
};
