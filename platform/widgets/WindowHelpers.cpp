#include "WindowHelpers.h"

#include "platform/widgets/FramedWindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtMath>

namespace {

// More than the title bar and borders of the common window managers' themes take, in the screen's
// own pixels: a window manager draws its frame at its own scale, not at the one the application
// gives itself (QT_SCALE_FACTOR).
const QMargins kFrameAllowance(8, 40, 8, 8);

const QScreen* screenOf(const QWidget* window)
{
    if (const QWindow* handle = window->windowHandle(); handle && handle->screen())
        return handle->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

namespace WindowHelpers {

QMargins frameMargins(const QWidget* window)
{
    if (const QWindow* handle = window->windowHandle(); handle && window->isVisible()) {
        const QMargins framed = handle->frameMargins();
        if (!framed.isNull())
            return framed;
    }
    const QScreen* screen = screenOf(window);
    const qreal ratio = screen ? screen->devicePixelRatio() : 1;
    const auto scaled = [ratio](int pixels) {
        return qCeil(pixels / ratio);
    };
    return {scaled(kFrameAllowance.left()), scaled(kFrameAllowance.top()), scaled(kFrameAllowance.right()),
            scaled(kFrameAllowance.bottom())};
}

QRect clientArea(const QWidget* window)
{
    const QScreen* screen = screenOf(window);
    return screen ? screen->availableGeometry().marginsRemoved(frameMargins(window)) : QRect();
}

void fitToContent(QWidget* window)
{
    // Not adjustSize(), which keeps a window within two thirds of the screen.
    const QSize wanted = window->sizeHint().expandedTo(window->minimumSize());
    const QRect area = clientArea(window);
    window->resize(area.isEmpty() ? wanted : wanted.boundedTo(area.size()));
    if (window->size() != wanted)
        FramedWindowFit::fitOnceFramed(window, wanted);
}

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameMargins(window);
    // The size its content asks for, to be bounded before it shows. adjustSize() would keep a window
    // with a layout within two thirds of the screen, and a window that scrolls would then scroll on a
    // screen that has room for it.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) {
        if (window->sizeHint().isValid())
            fitToContent(window);
        else
            window->adjustSize();
    }
    const QSize fitting = window->size().boundedTo(area.marginsRemoved(frame).size());
    if (fitting != window->size()) {
        if (!window->isVisible())
            FramedWindowFit::fitOnceFramed(window, window->size());
        window->resize(fitting);
    }
    const QRect framed(QPoint(0, 0), window->size().grownBy(frame));
    window->move(area.center() - framed.center());
}

void bringToFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void showCentred(QWidget* window)
{
    centreOnScreen(window);
    bringToFront(window);
}

} // namespace WindowHelpers
