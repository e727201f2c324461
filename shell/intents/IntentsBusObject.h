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
// when it cannot (no such grid action, or no text). A request that met an alert on the way (an action
// a click cannot run) fails with the alert's text instead, so that the caller learns why at once. An
// action id of 0 stands for none chosen.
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
    // The request's answer, or a failure with the text of an alert it met.
    int answer(const std::function<int()>& request);

    GridActionIntents m_intents;
};
