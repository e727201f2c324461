#include "TransparentWindow.h"

#include "platform/widgets/WindowLevels.h"

#include <QEvent>

TransparentWindow::TransparentWindow(const QRect& contentRect, SelfPlacedWindow::Keyboard keyboard, QWidget* parent)
    : QWidget(parent,
              SelfPlacedWindow::flags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                      | Qt::NoDropShadowWindowHint))
    , m_keyboard(keyboard)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(false);
    setGeometry(contentRect);
    WindowLevels::shared().setLevel(this, WindowLevel::MainMenu);
}

bool TransparentWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WinIdChange)
        SelfPlacedWindow::setWindowType(this, m_keyboard);
    return QWidget::event(event);
}
