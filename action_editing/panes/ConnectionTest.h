#pragma once

#include "engine/task/Task.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class ActionFile;
class QBoxLayout;
class QProgressBar;
class QPushButton;

// The Test Connection button of a login pane and the run it starts: a built-in action logs in through
// the built-in runner, a script action runs its script with the event "test_connection". The button
// stays disabled, with the spinner turning, until that run posts "QBTaskFinished" or "QBTaskShowedAlert"
// (a script's run names its task in the user info; a built-in test names none), and is enabled again
// 0.5 s later. The outcome is reported by the action's own alerts. It goes with its button; a run
// still going then ends on its own. Main thread only.
class ConnectionTest : public QObject
{
public:
    // The "Test Connection" button (outlet "testConnection") and its spinner ("spinner"), added to the
    // row; the pane starts the test when the button is clicked.
    static ConnectionTest* addToRow(QBoxLayout& row);
    ~ConnectionTest() override;

    QPushButton* button() const { return m_button; }

    // Disables the button and starts a test with these values, unless one is running.
    void start(const std::shared_ptr<const ActionFile>& actionFile, const QVariantMap& variables);
    bool isTesting() const { return m_testing; }

private:
    ConnectionTest(QPushButton* button, QProgressBar* spinner);
    void testFinished(const QVariantMap& userInfo);
    void reEnable();
    void setRunning(bool running);

    QPointer<QPushButton> m_button;
    QPointer<QProgressBar> m_spinner;
    // The script run of the current test; none for a built-in action.
    TaskPtr m_task;
    bool m_testing = false;
};
