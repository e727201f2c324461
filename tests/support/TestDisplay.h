#pragma once

#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

// An X display of the test's own, for tests that need a real window system without meeting the
// windows of the tests running beside them: an Xvfb server with one screen of the given size and
// xcompmgr compositing it, so that translucent windows are drawn translucent. Both end with the
// object. (Xvfb cannot be cut into several monitors: tests of several screens use the offscreen
// platform's screen configuration instead.)
class TestDisplay
{
public:
    // The screen a display has unless a test asks for another.
    static inline const QSize kScreenSize {1600, 1000};

    // The server arguments are added to Xvfb's own, such as "-extension" "XTEST" to leave one out.
    explicit TestDisplay(const QSize& screenSize = kScreenSize, const QStringList& serverArguments = {});
    ~TestDisplay();

    // False after a failure the test has already been told of.
    bool isRunning() const { return !m_name.isEmpty(); }
    // ":N", for DISPLAY.
    const QString& name() const { return m_name; }

    // Runs an X client (xdotool, xrandr, import) on this display; its standard output, or nothing
    // after a failure that is reported to the test.
    QByteArray run(const QString& program, const QStringList& arguments) const;
    // Moves the pointer, or clicks a button at a place (xdotool).
    bool movePointer(const QPoint& position) const;
    bool click(const QPoint& position) const;
    bool pressKey(const QString& key) const;
    // The title of the window that has the focus (xdotool); empty while none has it.
    QString activeWindowName() const;

private:
    bool start(const QSize& screenSize, const QStringList& serverArguments);

    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_compositor;
    QString m_name;
};
