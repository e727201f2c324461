#include "TaskRuns.h"

#include "engine/EngineHooks.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionFile.h"
#include "engine/database/GridDatabase.h"
#include "engine/task/Task.h"
#include "engine/task/TasksController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/UserDefaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace TaskRuns {

namespace {

constexpr int kWaitMilliseconds = 30000;

} // namespace

void prepareEngine()
{
    UserDefaults::standardUserDefaults().registerDefaults(
        {{"PlaySounds", false}, {"NotificationsEnabled", false}, {"KeepTaskDescriptionFiles", false}});
    GridDatabase::sharedGridDatabase().loadDatabase();
    EngineHooks::shared().grid.closeGrid.set([] {});
    EngineHooks::shared().library.checkForUpdatesToResolveConsoleError.set([](const std::shared_ptr<ActionFile>&) {});
}

void waitUntil(const std::function<bool()>& condition, const char* what)
{
    const QDeadlineTimer deadline(kWaitMilliseconds);
    // Wakes the wait below when nothing else does. processEvents() with a time limit never sleeps: it
    // would spin a processor that the script's process needs, as the application's event loop never does.
    QTimer wakeUp;
    wakeUp.start(100);
    while (!condition()) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "gave up waiting for %s\n", what);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // processEvents() leaves deleteLater() to a running event loop, which the application has and
        // the benchmark has not: without this every ended runner would stay, watching its pipe.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

double timedTaskRun(const GridActionPtr& gridAction)
{
    QObject observer;
    bool handled = false;
    QElapsedTimer timer;
    double elapsed = 0;
    NotificationCenter::defaultCenter().addObserver(&observer, NotificationNames::kTaskFinished,
                                                    [&](const QString&, const QVariantMap&) {
                                                        elapsed = double(timer.nsecsElapsed()) / 1e6;
                                                        handled = true;
                                                    });
    TaskPtr task = Task::create();
    task->setGridAction(gridAction);
    task->setEvent(QStringLiteral("clicked"));
    timer.start();
    TasksController::sharedTasksController().runTask(task);
    waitUntil([&] { return handled; }, "the run's end");
    waitUntil([] { return !TasksController::sharedTasksController().hasTasks(); }, "the task's removal");
    NotificationCenter::defaultCenter().removeObserver(&observer);
    return elapsed;
}

} // namespace TaskRuns
