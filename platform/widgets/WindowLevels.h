#pragma once

#include "platform/core/SharedInstance.h"
#include "platform/widgets/WindowLevel.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// The application's windows that stay above all others, each at its level. X11 stacks such windows
// in the order they were last raised, so giving one a level raises every shown window again from the
// lowest level to the highest; windows of one level keep the order in which they got it. Main thread
// only.
class WindowLevels : public SharedInstance<WindowLevels>
{
public:
    // Also makes the window stay on top; a window that is destroyed is forgotten.
    void setLevel(QWidget* window, WindowLevel level);
    WindowLevel level(const QWidget* window) const;
    // Raises the shown windows in level order.
    void raiseInOrder();

private:
    struct Entry
    {
        QPointer<QWidget> window;
        WindowLevel level;
    };
    QList<Entry> m_entries;
};
