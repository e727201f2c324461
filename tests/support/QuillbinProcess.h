#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

class FakeNotificationServer;

// The built Quillbin run as a child process on the offscreen platform (or on an X display, for the
// tests that look at its windows), with this test's HOME and XDG folders and either a given session
// bus or none at all. What it logs is collected as it comes. A bus without a notification server gets
// one, as every desktop session has: the application tells the user through it that no tray shows
// its item, and a test that looks at notifications brings its own server before the start.
//
// When it is gone, every warning, error and fatal message in its log fails the running test, unless
// the test allowed it: a message the application did not mean to log (a Qt warning, a missing class,
// an unset hook) shows a defect even when the behaviour the test checks looks right. Allowed for
// every test are only the offscreen platform's notes on what it cannot do to a window.
class QuillbinProcess
{
public:
    // An empty bus address starts it with no session bus to find.
    explicit QuillbinProcess(const QString& busAddress);
    ~QuillbinProcess();

    // Another copy of Quillbin than the build's, such as an installed one.
    void setProgram(const QString& program);
    // An empty value leaves the variable out of its environment.
    void setEnvironmentVariable(const QString& name, const QString& value);
    void setWorkingDirectory(const QString& directory);
    // Runs it on that X display through xcb instead of offscreen: the display scripts/test starts,
    // composited, unless a test brings its own (TestDisplay).
    void useX11Display(const QString& display = qEnvironmentVariable("QUILLBIN_TEST_DISPLAY"));
    // Leaves its bus without a notification server, as on a desktop that runs none.
    void withoutNotificationServer() { m_servesNotifications = false; }
    // A warning or error whose text holds `text` is part of the test's scenario, not a failure.
    void allowWarning(const QString& text);
    bool start(const QStringList& arguments = {});

    bool isRunning() const;
    qint64 pid() const { return m_pid; }
    int exitCode() const { return m_process.exitCode(); }
    QString log();

    // Waits until the log holds the text, or the process has ended without it.
    bool waitForLog(const QString& text);
    bool waitForExit();
    // Ends it as the session does at logout; true when it quit cleanly.
    bool terminate();

private:
    // The warnings, errors and fatal messages of the log that no allowed text covers, each with
    // the lines that continue it.
    QStringList unexpectedWarnings();

    void serveNotifications();

    QProcess m_process;
    QProcessEnvironment m_environment;
    QString m_busAddress;
    QString m_notificationsConnection;
    std::unique_ptr<FakeNotificationServer> m_notifications;
    bool m_servesNotifications = true;
    QString m_log;
    QStringList m_allowedWarnings;
    qint64 m_pid = 0;
};
