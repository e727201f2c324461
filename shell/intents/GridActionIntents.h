#pragma once

#include "engine/dispatch/EventsHandler.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The four automation requests: run a grid action as if it were clicked, run it on files or on a
// text, and add files to the Drop Bar. Each answers as soon as its work has started; how the run ends
// is reported by the run itself (its progress row, alert or notification). Main thread only.
class GridActionIntents : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSuccess = 4;
    static constexpr int kFailure = 5;

    // What an action parameter can be given: the grid actions whose action takes that input.
    enum class Input { Click, Files, Text };

    struct ActionOption
    {
        qint64 actionId;
        QString name; // identifier and title alike: two actions of one name differ only by id
    };

    explicit GridActionIntents(QObject* parent = nullptr);

    // The grid actions, in grid order, that take the input; Drop Bar stacks are never among them.
    static QList<ActionOption> actionOptions(Input input);

    // An action id of 0 or less stands for no action chosen. A grid action that is gone answers
    // failure, also for a click; one that a click cannot run answers failure after an alert that says why.
    int runGridAction(qint64 actionId);
    // An empty file list runs the action with no items.
    int runGridActionWithFiles(qint64 actionId, const QStringList& paths);
    // An empty text answers failure and runs nothing.
    int runGridActionWithText(qint64 actionId, const QString& text);
    // An empty list adds nothing and answers success.
    int addFilesToDropBar(const QStringList& paths);

private:
    static GridActionPtr gridActionWithId(qint64 actionId);
    // Why a click would not run the grid action; nothing when it would.
    static std::optional<QString> whyNotRunOnClick(const GridAction& gridAction);

    EventsHandler m_eventsHandler;
};
