#pragma once

#include "action_editing/menu/MenuViewCoordinator.h"
#include "action_editing/menu/ModernMenuItemData.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>

class AltKeyPoller;
class GlobalPointerMonitor;
class MenuPopover;
class ModernActionMenuView;
class PopoverWindowController;
class QScreen;

// The add-action menu's popup: a window of its own above the grid (not a QMenu) with the list of rows,
// the description beside the row that the pointer or the keyboard rests on, the keyboard, and the
// rules for closing. While it is open, a click in any other window of the application closes it and
// goes no further, a click in another application closes it, Escape closes it and every other key
// moves or chooses; the window never takes the focus from the grid. For kClosingGuardMilliseconds
// after it closes it does not open again, so the click on "+" that closed it does not reopen it.
//
// The delegate is told once when the menu closes, and when Alt changes while the menu is open so that
// it can build the rows again. Main thread only.
class ModernActionMenuController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kClosingGuardMilliseconds = 200;
    static constexpr qreal kCornerRadius = 12;

    // What the menu tells whoever opened it; an empty call is skipped.
    struct Delegate
    {
        std::function<void()> menuDidClose;
        std::function<void()> altKeyChanged;
    };

    ModernActionMenuController();
    ~ModernActionMenuController() override;

    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    bool isDarkMode() const { return m_isDarkMode; }
    void setIsDarkMode(bool dark);
    bool isMenuVisible() const;

    const ModernMenuItems& items() const { return m_items; }
    void setMenuItems(ModernMenuItems items);
    void clearItems();

    // Opens the menu with its top-left corner near the point (global coordinates) on that screen (the
    // grid's; the primary screen when null), or closes it when it is open.
    void showMenuAtPoint(const QPointF& point, QScreen* screen);
    void hideMenu();
    // Closes the menu and then sends the item's action to its target, if the target still exists.
    void selectItem(const ModernMenuItemPtr& item);

    // The menu's width and height for the rows now.
    int menuWidth() const;
    int menuHeight() const;

    MenuViewCoordinator& menuViewCoordinator() { return m_coordinator; }
    PopoverWindowController& popoverController() { return *m_popoverController; }
    MenuPopover* menuWindow() const { return m_menuWindow.get(); }
    ModernActionMenuView* menuView() const;
    bool isClosingMenu() const { return m_isClosingMenu; }
    bool isOptionKeyDown() const { return m_isOptionKeyDown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenuWindow();
    void positionMenuWindow(const QPointF& point);
    void updateMenuView();
    ModernActionMenuView* newMenuView();
    void giveCoordinatorItems();
    void closeMenu();
    void optionKeyChanged(bool held);
    void handleGlobalButtonPress();
    QScreen* capScreen() const;

    std::unique_ptr<MenuPopover> m_menuWindow;
    QPointer<ModernActionMenuView> m_view;
    ModernMenuItems m_items;
    std::unique_ptr<PopoverWindowController> m_popoverController;
    std::unique_ptr<AltKeyPoller> m_altKeyPoller;
    std::unique_ptr<GlobalPointerMonitor> m_pointerMonitor;
    bool m_monitoring = false;
    bool m_isOptionKeyDown = false;
    MenuViewCoordinator m_coordinator;
    Delegate m_delegate;
    QPointer<QScreen> m_screen;
    bool m_isClosingMenu = false;
    bool m_isDarkMode = false;
};
