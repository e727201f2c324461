#pragma once

#include "action_editing/menu/ModernMenuItemData.h"

#include <QSize>
#include <QWidget>

#include <functional>

// What the description beside a row of the add-action menu shows: the row's icon and title, what the
// action does, and an "Add-on Action" tag for an action the user installed. A click on it calls
// tapped.
class PopoverContentView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 280;

    PopoverContentView(const ModernMenuItemPtr& item, bool isDarkMode, std::function<void()> tapped, QWidget* parent);

    // The action's own description (with "\n" as line breaks), else the develop rows' texts, else empty.
    static QString descriptionText(const ModernMenuItemData& item);
    // Its size without the arrow, before the screen limits its height.
    static QSize contentSize(const ModernMenuItemData& item);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_tapped;
};
