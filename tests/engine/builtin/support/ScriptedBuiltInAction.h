#pragma once

#include "engine/builtin/BuiltInAction.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <atomic>
#include <functional>

// A built-in action whose run the test writes: every entry records what it was given and then calls
// the test's function, which may hand the reports to a work thread.
class ScriptedBuiltInAction : public BuiltInAction
{
public:
    using Entry = std::function<void(ScriptedBuiltInAction& action)>;

    explicit ScriptedBuiltInAction(Entry entry);

    void handleClick() override;
    void handleDraggedURLs(const QList<QUrl>& urls) override;
    void testConnection(const QVariantMap& variables) override;
    void cancel() override;

    // Runs the work on a thread of the global pool; the work holds the action while it runs.
    void runOnWorkerThread(std::function<void(ScriptedBuiltInAction& action)> work);

    bool clicked = false;
    QList<QUrl> droppedURLs;
    QVariantMap testVariables;
    int cancels = 0;
    std::atomic<bool> workedOffMainThread = false;

private:
    Entry m_entry;
};

// Registers ScriptedBuiltInAction as the class a row of the built-in table names, while it lives.
class ScopedBuiltInClass
{
public:
    ScopedBuiltInClass(const QString& className, ScriptedBuiltInAction::Entry entry);
    ~ScopedBuiltInClass();

private:
    QString m_className;
};
