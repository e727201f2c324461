#pragma once

#include "support/QuillbinProcess.h"

#include <QString>
#include <QStringList>

// The built Quillbin, started on the offscreen platform with this test's HOME and XDG folders on a
// given bus, and stopped as a session ends it.
class ApplicationUnderTest
{
public:
    explicit ApplicationUnderTest(const QString& busAddress);

    // Starts it, with the arguments the desktop gives it (files, addresses), and waits until it
    // serves the command line and has finished its launch; false when it did not come up.
    bool start(const QStringList& arguments = {});
    // Runs it on that X display instead of offscreen.
    void useX11Display(const QString& display) { m_process.useX11Display(display); }
    // Sets a variable of its environment, such as QT_SCALE_FACTOR; an empty value leaves it out.
    void setEnvironmentVariable(const QString& name, const QString& value)
    {
        m_process.setEnvironmentVariable(name, value);
    }
    // Leaves the bus without a notification server, as on a desktop that runs none.
    void withoutNotificationServer() { m_process.withoutNotificationServer(); }
    bool isRunning() const { return m_process.isRunning(); }
    // Ends it with SIGTERM; true when it quit cleanly, having written what it still held.
    bool stop();
    // Waits until it has quit on its own; true when it quit cleanly.
    bool waitForQuit();
    // Ends it with SIGKILL, as a crash or a power cut does, and waits until it is gone.
    bool crash();
    QString log();
    // A warning or error holding this text is part of the test's scenario.
    void allowWarning(const QString& text);

private:
    QuillbinProcess m_process;
    QString m_busAddress;
};
