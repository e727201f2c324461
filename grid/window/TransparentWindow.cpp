/*
 * Fixes the flags, attributes and level of the window at construction, and sets its window type
 * whenever the native window's id changes.
 */
#include "TransparentWindow.h"

#include "platform/widgets/WindowLevels.h"

#include <QEvent>

namespace {

Qt::WindowFlags placementFlags(TransparentWindow::Placement placement)
{
    const Qt::WindowFlags flags
        = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    return placement == TransparentWindow::Placement::ByWindowManager ? flags : SelfPlacedWindow::flags(flags);
}

} // namespace

TransparentWindow::TransparentWindow(const QRect& contentRect, Placement placement, QWidget* parent)
    : QWidget(parent, placementFlags(placement))
    , m_placement(placement)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(false);
    setGeometry(contentRect);
    WindowLevels::shared().setLevel(this, WindowLevel::MainMenu);
}

bool TransparentWindow::event(QEvent* event)
{
    // The type is set on the native window, which Qt may replace, for instance after a change of
    // flags or parent, so setting it once in the constructor would not last. ByWindowManager comes
    // through here too, as Leaves.
    if (event->type() == QEvent::WinIdChange)
        SelfPlacedWindow::setWindowType(this,
                                        m_placement == Placement::TakingKeyboard ? SelfPlacedWindow::Keyboard::Takes
                                                                                 : SelfPlacedWindow::Keyboard::Leaves);
    return QWidget::event(event);
}
