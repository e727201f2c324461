#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>

class QWidget;

// Keeps the clicks made with Alt held for the application while Alt is held over one of its windows.
// Window managers bind Alt with a button to moving and resizing windows (openbox, Xfce, MATE and
// Cinnamon do by default) and grab those buttons on every window they frame, so such a click never
// reaches the window under the pointer; yet with Alt held the user deletes grid items and develops
// actions. A pointer grab of our own comes first: the server activates a window manager's grab only
// while nobody grabs the pointer. The grab reports every event over our own windows as it would
// without it, and the rest to the window, so it is held only while the pointer is over the window:
// an Alt-click or Alt-drag elsewhere still reaches the window manager and the program under it. It
// lasts while Alt is held and the window is shown; off X11 it does nothing.
class AltHeldPointerGrab : public QObject
{
    Q_OBJECT
public:
    explicit AltHeldPointerGrab(QWidget* window);
    ~AltHeldPointerGrab() override;

    // Reads Alt now: grabs while it is held with the pointer over the shown window, lets go otherwise,
    // and follows both while Alt is held. Called when an Alt key event reaches the window and when the
    // window has come on the screen.
    void refresh();
    // The window went or lost the keyboard: the grab ends whatever Alt does.
    void release();
    bool isHeld() const { return m_deviceId != 0; }

private:
    void follow();
    bool isPointerOverWindow() const;
    bool grab();
    void ungrab();

    QPointer<QWidget> m_window;
    // Reads Alt and the pointer while Alt is held: Alt's release and the pointer's leaving may come
    // to other windows, or to none while the grab holds the pointer.
    QTimer m_follower;
    // The pointer device grabbed; 0 when none is.
    uint16_t m_deviceId = 0;
};
