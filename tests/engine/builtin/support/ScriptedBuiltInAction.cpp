/*
 * Plays a built-in action from a test's function: a click, drop or connection test stores its
 * input first, so the function can read it, while a cancel is only counted. A scoped registration
 * hands out such actions under a class name.
 */
#include "ScriptedBuiltInAction.h"

#include "engine/catalogue/BuiltInActionClasses.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

ScriptedBuiltInAction::ScriptedBuiltInAction(Entry entry)
    : m_entry(std::move(entry))
{
}

void ScriptedBuiltInAction::handleClick()
{
    clicked = true;
    m_entry(*this);
}

void ScriptedBuiltInAction::handleDraggedURLs(const QList<QUrl>& urls)
{
    droppedURLs = urls;
    m_entry(*this);
}

void ScriptedBuiltInAction::testConnection(const QVariantMap& variables)
{
    testVariables = variables;
    m_entry(*this);
}

void ScriptedBuiltInAction::cancel()
{
    ++cancels;
}

void ScriptedBuiltInAction::runOnWorkerThread(std::function<void(ScriptedBuiltInAction& action)> work)
{
    // Needs a shared pointer to own the action already, as shared_from_this throws otherwise.
    auto self = std::static_pointer_cast<ScriptedBuiltInAction>(shared_from_this());
    QThreadPool::globalInstance()->start([self, work = std::move(work)] {
        self->workedOffMainThread = QThread::currentThread() != QCoreApplication::instance()->thread();
        work(*self);
    });
}

ScopedBuiltInClass::ScopedBuiltInClass(const QString& className, ScriptedBuiltInAction::Entry entry)
    : m_className(className)
{
    BuiltInActionClasses::registerClass(className, [entry] { return std::make_unique<ScriptedBuiltInAction>(entry); });
}

ScopedBuiltInClass::~ScopedBuiltInClass()
{
    // Queued work may still use the test's locals, so the global pool is drained before the class
    // is replaced.
    QThreadPool::globalInstance()->waitForDone();
    BuiltInActionClasses::registerClass(m_className, {});
}
