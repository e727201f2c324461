#pragma once

#include <QWidget>

class QAction;

// One row of the add-action menu: the action's icon at the left and its title beside it, on a rounded
// highlight while the row is highlighted; a separator action without text draws a thin line, one with
// text a section title in capitals. Put alone in a menu through a QWidgetAction, the row follows the
// pointer itself and a click closes the menu and triggers the action; in a list that tracks the
// pointer for all its rows (setFollowsPointer(false)), the list says which row is highlighted.
class ActionPopupMenuItemView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kItemHeight = 36;
    static constexpr int kSeparatorHeight = 5;
    // A section title: its 11-point text and 6 above and below. Fixed, so that a menu's height can be
    // known from the kinds of its rows before they are laid out.
    static constexpr int kSectionHeight = 26;
    static constexpr int kIconSide = 32;

    // The menu's width: wider for the translations whose action names run long.
    static int preferredActionMenuWidth();
    static int preferredActionMenuWidth(const QStringList& uiLanguages);

    // The view is as wide as preferredActionMenuWidth(), and as high as its kind of row.
    explicit ActionPopupMenuItemView(QAction* action, QWidget* parent = nullptr);

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    void setFollowsPointer(bool follows) { m_followsPointer = follows; }
    // Light text on a dark menu.
    void setDark(bool dark);
    // Where the title is drawn.
    QRect titleRect() const;

    // The highlight of a chosen row, which white text reads well on in light and dark menus.
    static QColor selectedMenuColor(bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool isSection() const;
    QFont sectionFont() const;
    QColor textColor() const;

    QAction* m_action;
    bool m_highlighted = false;
    bool m_followsPointer = true;
    bool m_dark = false;
};
