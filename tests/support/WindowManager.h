#pragma once

#include <QProcess>
#include <QTemporaryDir>

class TestDisplay;

// openbox managing a test display of the test's own, as a desktop's window manager does: a click
// gives the clicked window the keyboard focus, and a focused window that goes hands it back to the
// window focused before. It ends with the object. Only ever on a TestDisplay: on the display the
// tests share it would take over the windows of every test running beside this one.
class WindowManager
{
public:
    explicit WindowManager(const TestDisplay& display);
    ~WindowManager();

    // False after a failure the test has already been told of.
    bool isRunning() const { return m_running; }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    bool m_running = false;
};
