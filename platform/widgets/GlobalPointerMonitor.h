#pragma once

#include <QObject>

#include <memory>

struct xcb_connection_t;
class QSocketNotifier;
class QWidget;

// Sees the pointer's buttons wherever the pointer is, in other applications' windows and on the
// desktop too, so that the grid can close on a click anywhere else even when no window of ours had
// the focus to lose. Over X11 it listens to the XInput raw button events of the root window on a
// connection of its own; on other window systems it sees nothing and says that no button is down.
class GlobalPointerMonitor : public QObject
{
    Q_OBJECT
public:
    explicit GlobalPointerMonitor(QObject* parent = nullptr);
    ~GlobalPointerMonitor() override;

    // False on a window system it cannot watch.
    bool isMonitoring() const { return m_connection != nullptr; }
    // Whether a pointer button is held now, anywhere on the display.
    bool anyButtonDown() const;
    // Whether the pointer is over the shown window now, as the X server has it: Qt learns of a window's
    // new place and size only when it comes to the server's word of it, which may be after a click. Off
    // X11, what Qt knows.
    bool isPointerOver(const QWidget& window) const;

signals:
    // A button went down anywhere on the display, our own windows included.
    void buttonPressed();

private:
    void readEvents();

    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
