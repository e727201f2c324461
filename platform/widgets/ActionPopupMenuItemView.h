#pragma once

#include <QWidget>

class QAction;

// The look of one entry of the add-action menu: the action's icon at the left and its title beside
// it, on the selection colour while the pointer is over it. Clicking it closes the menu and triggers
// the entry's action. Put in a menu through a QWidgetAction whose action it draws.
class ActionPopupMenuItemView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeightWithImage = 35;
    static constexpr int kHeightWithoutImage = 25;

    // The menu's width: wider for the translations whose action names run long.
    static int preferredActionMenuWidth();
    static int preferredActionMenuWidth(const QStringList& uiLanguages);

    // The view is as wide as preferredActionMenuWidth(), and as high as an entry with or without an image.
    explicit ActionPopupMenuItemView(QAction* action, QWidget* parent = nullptr);

    bool isHighlighted() const { return m_highlighted; }
    // Where the title is drawn.
    QRect titleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int imageWidth() const;

    QAction* m_action;
    bool m_highlighted = false;
};
