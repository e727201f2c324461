#pragma once

#include "shell/intents/GridActionIntents.h"
#include "shell/services/UserBusObject.h"

#include <QDBusArgument>
#include <QList>
#include <QMetaType>

#include <functional>

// One entry of an action option list on the bus: (x actionId, s name).
struct IntentActionOption
{
    qlonglong actionId = 0;
    QString name;
};
Q_DECLARE_METATYPE(IntentActionOption)
QDBusArgument& operator<<(QDBusArgument& argument, const IntentActionOption& option);
const QDBusArgument& operator>>(const QDBusArgument& argument, IntentActionOption& option);

// The automation requests on the session bus, callable with gdbus or busctl. The option lists name
// the grid actions each run request takes; the run requests answer 4 once the work has started and 5
// when it cannot (no such grid action, no text, or an alert on the way, such as an action a click
// cannot run, which tells the user why; callers rely on those two codes). An action id of 0 stands for
// none chosen.
class IntentsBusObject : public UserBusObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.velmora.Quillbin.Intents")

public:
    explicit IntentsBusObject(QObject* parent = nullptr);

public slots:
    QList<IntentActionOption> RunGridActionOptions();
    QList<IntentActionOption> RunGridActionWithFilesOptions();
    QList<IntentActionOption> RunGridActionWithTextOptions();
    int RunGridAction(qlonglong actionId);
    int RunGridActionWithFiles(qlonglong actionId, const QStringList& paths);
    int RunGridActionWithText(qlonglong actionId, const QString& text);
    int AddFilesToDropBar(const QStringList& paths);

private:
    QList<IntentActionOption> optionsFor(GridActionIntents::Input input);
    // The request's answer, or a failure when it met an alert.
    int answer(const std::function<int()>& request);

    GridActionIntents m_intents;
};
