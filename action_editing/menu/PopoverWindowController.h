#pragma once

#include "action_editing/menu/ModernMenuItemData.h"

#include <QObject>
#include <QPointer>

#include <memory>

class MenuPopover;
class QWidget;

// The description beside a row of the add-action menu: a window with an arrow pointing at the row, on
// the menu's right or, without room there, its left, fading in and out over kFadeMilliseconds. A new
// description replaces the one shown at once; a fade-out that a new description overtakes leaves the
// new one alone. Main thread only.
class PopoverWindowController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFadeMilliseconds = 200;
    static constexpr qreal kCornerRadius = 12;

    ~PopoverWindowController() override;

    // rowFrame: the row in the menu list's coordinates, measured from the top of the menu window.
    void showPopover(const ModernMenuItemPtr& item, const QRectF& rowFrame, QWidget* menuWindow, bool isDarkMode);
    void hidePopover();

    ModernMenuItemPtr currentItem() const { return m_currentItem; }
    // The window while shown or fading out.
    MenuPopover* popoverWindow() const { return m_popoverWindow; }
    bool isHiding() const { return m_isHiding; }

private:
    void discardWindow();

    ModernMenuItemPtr m_currentItem;
    QPointer<MenuPopover> m_popoverWindow;
    bool m_isHiding = false;
};
