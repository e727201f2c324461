#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>

// Tells Qt where the X server has one of the application's windows before Qt places another
// program's drag in it. XDND gives the pointer on the root window, and Qt finds the widget under it
// by where it believes the window stands: where it last asked the window to go, until the window
// manager says otherwise. The one in XWayland under a wlroots compositor (sway) answers a floating
// window's move by leaving it where the compositor centred it, without a word; Qt then offers the
// drag to the widget at the wrong place, or to none, and the window refuses a drop it would take.
class DragTargetGeometry : public QAbstractNativeEventFilter
{
public:
    // Watches the drags over the application's windows from then on; nothing off XWayland. Once is enough.
    static void install();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit DragTargetGeometry(uint32_t enterAtom, uint32_t positionAtom);

    uint32_t m_enterAtom;
    uint32_t m_positionAtom;
};
