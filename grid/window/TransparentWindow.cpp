#include "TransparentWindow.h"

#include "platform/widgets/WindowLevels.h"

TransparentWindow::TransparentWindow(const QRect& contentRect, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(false);
    setGeometry(contentRect);
    WindowLevels::shared().setLevel(this, WindowLevel::MainMenu);
}
