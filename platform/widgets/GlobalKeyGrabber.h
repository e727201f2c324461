#pragma once

#include <QKeyCombination>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QSet>

#include <memory>

struct xcb_connection_t;
struct _XCBKeySymbols;
class QSocketNotifier;

// Keys that reach the application whichever window has the focus. Over X11 it grabs each key on the
// root window, on a connection of its own, once for every state of NumLock and CapsLock (the X server
// matches a grab's modifiers exactly, so a grab without them would miss every press made with NumLock
// on). A key held down reports one press and one release: the server is asked to send its
// auto-repeat as presses alone, which are filtered out. On other window systems it grabs nothing.
class GlobalKeyGrabber : public QObject
{
    Q_OBJECT
public:
    enum class GrabResult {
        Grabbed,
        // Another program holds the key with these modifiers.
        InUse,
        // No key of the keyboard makes that key, or the window system lets nobody grab keys.
        Unavailable,
    };

    explicit GlobalKeyGrabber(QObject* parent = nullptr);
    ~GlobalKeyGrabber() override;

    // False on a window system it cannot grab keys on.
    bool isGrabbing() const { return m_connection != nullptr; }
    // Grabs the key under an identifier of the caller's choosing; a key grabbed under the same
    // identifier before is let go first.
    GrabResult grab(int id, QKeyCombination key);
    void ungrab(int id);
    void ungrabAll();
    bool isGrabbed(int id) const { return m_grabs.contains(id); }

signals:
    void pressed(int id);
    // pointer: where the pointer was as the key came up, in Qt's global coordinates.
    void released(int id, QPoint pointer);

private:
    struct Grab
    {
        QList<quint8> keycodes;
        quint16 modifiers = 0;
    };

    quint16 ignoredModifierMask() const;
    QList<quint16> lockVariants(quint16 modifiers) const;
    void releaseGrab(const Grab& grab);
    void readEvents();
    int grabIdFor(quint8 keycode, quint16 state) const;
    int heldIdFor(quint8 keycode) const;

    xcb_connection_t* m_connection = nullptr;
    _XCBKeySymbols* m_keySymbols = nullptr;
    quint32 m_root = 0;
    quint16 m_numLockMask = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QMap<int, Grab> m_grabs;
    QSet<int> m_held;
};
