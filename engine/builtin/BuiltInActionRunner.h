#pragma once

#include "engine/builtin/BuiltInAction.h"
#include "engine/catalogue/ActionFile.h"
#include "engine/catalogue/BuiltInActions.h"
#include "platform/core/SharedInstance.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

class CommandLineReplyTarget;
class GridAction;

// Starts the built-in actions: finds the grid item's row in the table of built-in actions, makes a
// new instance of the class the row names and keeps it in the running list, which holds it until
// 1.0 s after it finishes, then calls its entry. Several instances may run at once. An item without a
// catalogue entry, or whose row or class cannot be found, runs nothing; when the row is found, the
// user is told why as of a failed run. Main thread only.
class BuiltInActionRunner : public QObject, public SharedInstance<BuiltInActionRunner>
{
    Q_OBJECT
public:
    // The origin is the command-line request that started the run, if one did.
    void runActionWithClickWithGridAction(const std::shared_ptr<GridAction>& gridAction,
                                          std::shared_ptr<CommandLineReplyTarget> origin = nullptr);
    void runActionWithDragWithGridAction(const std::shared_ptr<GridAction>& gridAction,
                                         const QList<QUrl>& draggedURLs,
                                         const std::optional<QString>& keyModifier,
                                         std::shared_ptr<CommandLineReplyTarget> origin = nullptr);
    // No built-in action takes text: this closes the grid and ends the run as a failure that says so.
    void runActionWithDragWithGridAction(const std::shared_ptr<GridAction>& gridAction,
                                         const QString& draggedText,
                                         const std::optional<QString>& keyModifier);
    // The options pane's Test Connection; the grid stays as it is.
    void runActionWithTestConnectionWithActionFile(const ActionFile& actionFile, const QVariantMap& variables);

    // A new instance set up for a run, not yet in the running list; nothing when the row's class is
    // not registered, and then `failure`, when given, says so.
    BuiltInActionPtr getBuiltInActionWithActionInfo(const std::shared_ptr<ActionInfo>& actionInfo,
                                                    const std::shared_ptr<GridAction>& gridAction,
                                                    const std::optional<QString>& keyModifier,
                                                    QString* failure = nullptr) const;
    void removeFinishedBuiltInActionWithBuiltInAction(const BuiltInAction* builtInAction);

    const BuiltInActions& builtInActions() const { return m_builtInActions; }
    const QList<BuiltInActionPtr>& runningBuiltInActions() const { return m_runningBuiltInActions; }

private:
    friend class SharedInstance<BuiltInActionRunner>;
    BuiltInActionRunner() = default;

    // The registered instance for the item's catalogue entry, in the running list.
    BuiltInActionPtr startActionForGridAction(const std::shared_ptr<GridAction>& gridAction,
                                              const std::optional<QString>& keyModifier,
                                              std::shared_ptr<CommandLineReplyTarget> origin);
    BuiltInActionPtr startActionWithName(const QString& name,
                                         const std::shared_ptr<GridAction>& gridAction,
                                         const std::optional<QString>& keyModifier,
                                         QString* failure = nullptr);

    BuiltInActions m_builtInActions;
    QList<BuiltInActionPtr> m_runningBuiltInActions;
};
