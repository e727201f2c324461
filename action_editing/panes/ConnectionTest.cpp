/*
 * Runs one login test at a time and keeps its button and spinner in step with it. start() launches
 * either a built-in run or a script task, and the end arrives later as a notification, which
 * testFinished matches to the current run. After a short delay reEnable clears the state, and only
 * then can another test begin.
 */
#include "ConnectionTest.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "engine/NotificationNames.h"
#include "engine/builtin/BuiltInActionRunner.h"
#include "engine/task/TasksController.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/AlertHelper.h"

#include <QBoxLayout>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>

namespace {

constexpr std::chrono::milliseconds kReEnableDelay {500};

} // namespace

ConnectionTest* ConnectionTest::addToRow(QBoxLayout& row)
{
    auto* button = new QPushButton(OptionsPaneText::tr("Test Connection"));
    button->setObjectName(QStringLiteral("testConnection"));
    auto* spinner = new QProgressBar;
    spinner->setObjectName(QStringLiteral("spinner"));
    // An empty range makes the bar show a moving busy indicator instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(80);
    row.addWidget(button);
    row.addWidget(spinner);
    return new ConnectionTest(button, spinner);
}

// The button is the parent, so Qt deletes this object along with it.
ConnectionTest::ConnectionTest(QPushButton* button, QProgressBar* spinner)
    : QObject(button)
    , m_button(button)
    , m_spinner(spinner)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const auto finished = [this](const QString&, const QVariantMap& userInfo) {
        testFinished(userInfo);
    };
    center.addObserver(this, NotificationNames::kTaskFinished, finished);
    center.addObserver(this, NotificationNames::kTaskShowedAlert, finished);
    setRunning(false);
}

ConnectionTest::~ConnectionTest()
{
    // The registered handlers capture this object, so they must not outlive it.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ConnectionTest::start(const std::shared_ptr<const ActionFile>& actionFile, const QVariantMap& variables)
{
    if (!actionFile)
        return;
    setRunning(true);
    if (m_testing)
        return;
    // Set before anything runs, because testFinished drops notifications that arrive while no test
    // is marked as going.
    m_testing = true;
    if (actionFile->isBuiltInAction()) {
        // testFinished recognises a built-in run by the null task, so none may be left here.
        m_task.reset();
        BuiltInActionRunner::shared().runActionWithTestConnectionWithActionFile(*actionFile, variables);
        return;
    }
    m_task = Task::create();
    m_task->setActionFile(std::const_pointer_cast<ActionFile>(actionFile));
    m_task->setVariables(variables);
    m_task->setEvent(QStringLiteral("test_connection"));
    TasksController::sharedTasksController().runTask(m_task);
    // A test holds no keyring item, so its run has either started or been refused by now; a refused
    // run posts nothing, and the user would wait on a disabled button.
    if (!TasksController::sharedTasksController().tasks().contains(m_task)) {
        // The reason is read from the task before the pointer to it is dropped.
        AlertHelper::showCriticalAlertWithTitle(OptionsPaneText::tr("Connection test could not start"),
                                                m_task->refusalReason());
        m_task.reset();
        reEnable();
    }
}

void ConnectionTest::testFinished(const QVariantMap& userInfo)
{
    // A notification without a task yields a null pointer, which equals m_task only during a
    // built-in test. During a script test just the notification carrying that very task passes, so
    // other tasks that finish meanwhile are ignored.
    if (!m_testing || userInfo.value(QStringLiteral("task")).value<TaskPtr>() != m_task)
        return;
    if (m_spinner)
        m_spinner->hide();
    // m_testing stays true during the delay, so start() launches nothing until reEnable has run.
    DelayScheduler::shared().schedule(kReEnableDelay, this, [this] { reEnable(); });
}

void ConnectionTest::reEnable()
{
    m_testing = false;
    m_task.reset();
    setRunning(false);
}

void ConnectionTest::setRunning(bool running)
{
    if (m_button)
        m_button->setEnabled(!running);
    if (m_spinner)
        m_spinner->setVisible(running);
}
