#pragma once

#include <QString>

// The name of every notification posted through NotificationCenter, declared once so that a poster and
// its observers cannot drift apart. The texts are kept as they are: tests and add-on tools listening
// on the hub know them by these spellings.
namespace NotificationNames {

// A task's run, its alerts and its progress, which the status item follows.
inline const QString kTaskFinished = QStringLiteral("QBTaskFinished");
inline const QString kTaskShowedAlert = QStringLiteral("QBTaskShowedAlert");
inline const QString kTaskShowExitStatus = QStringLiteral("QBTaskShowExitStatus");
inline const QString kTasksDeterminateUpdated = QStringLiteral("QBTasksDeterminateUpdated");
inline const QString kTasksStatusItemAnimationAdvance = QStringLiteral("QBTasksStatusItemAnimationAdvance");
inline const QString kTasksOverallProgressUpdated = QStringLiteral("QBTasksOverallProgressUpdated");
inline const QString kAllTasksCompleted = QStringLiteral("QBAllTasksCompleted");

// Configuration windows and their option panes.
inline const QString kActionConfigFinished = QStringLiteral("QBActionConfigFinished");
inline const QString kCloseActionConfigWindows = QStringLiteral("QBCloseActionConfigWindows");
inline const QString kActionOptionsChanged = QStringLiteral("QBActionOptionsChanged");

// The grid, its window and its edit mode.
// Posted when a build finds the smallest icon size changed, with it under "minSize".
inline const QString kGridMinIconSizeDidChange = QStringLiteral("QBGridMinIconSizeDidChangeNotification");
inline const QString kEnterGridEditMode = QStringLiteral("QBEnterGridEditMode");
inline const QString kExitGridEditMode = QStringLiteral("QBExitGridEditMode");
inline const QString kMouseChangedScreen = QStringLiteral("QBMouseChangedScreen");
inline const QString kGridWindowBackingPropertiesDidChange
    = QStringLiteral("GridWindowBackingPropertiesDidChangeNotification");

// Installing actions.
inline const QString kReloadUserActionsTable = QStringLiteral("QBReloadUserActionsTable");
inline const QString kActionSingleInstallCompleted = QStringLiteral("QBActionSingleInstallCompleted");
// Posted instead when a single install fails, so that whoever waits for it (an update run) ends.
inline const QString kActionSingleInstallAborted = QStringLiteral("QBActionSingleInstallAborted");

// The settings window.
inline const QString kSettingsWindowDidShow = QStringLiteral("QBSettingsWindowDidShowNotification");

} // namespace NotificationNames
