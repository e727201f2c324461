/*
 * Puts the grid-action requests on the session bus and turns whatever happens to them into return
 * values. Each request slot first asks acceptCaller(); those taking paths or text then check their
 * arguments, and only after that does the work reach m_intents, wrapped in answer(). The option
 * lists share optionsFor() and go out as structures through the two stream operators.
 */
#include "IntentsBusObject.h"

#include "platform/gui/AlertWatch.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& argument, const IntentActionOption& option)
{
    argument.beginStructure();
    // The order written here is the order on the wire, so operator>> has to read the same two
    // fields in the same sequence.
    argument << option.actionId << option.name;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, IntentActionOption& option)
{
    argument.beginStructure();
    argument >> option.actionId >> option.name;
    argument.endStructure();
    return argument;
}

IntentsBusObject::IntentsBusObject(QObject* parent)
    : UserBusObject(parent)
{
    // Qt D-Bus can marshal a custom type only once it is registered, and the list needs a
    // registration besides its element's.
    qDBusRegisterMetaType<IntentActionOption>();
    qDBusRegisterMetaType<QList<IntentActionOption>>();
}

QList<IntentActionOption> IntentsBusObject::optionsFor(GridActionIntents::Input input)
{
    // A refused caller gets an empty list, the same value as when there are no options.
    if (!acceptCaller())
        return {};
    QList<IntentActionOption> options;
    for (const GridActionIntents::ActionOption& option : GridActionIntents::actionOptions(input))
        options.append({option.actionId, option.name});
    return options;
}

QList<IntentActionOption> IntentsBusObject::RunGridActionOptions()
{
    return optionsFor(GridActionIntents::Input::Click);
}

QList<IntentActionOption> IntentsBusObject::RunGridActionWithFilesOptions()
{
    return optionsFor(GridActionIntents::Input::Files);
}

QList<IntentActionOption> IntentsBusObject::RunGridActionWithTextOptions()
{
    return optionsFor(GridActionIntents::Input::Text);
}

int IntentsBusObject::answer(const std::function<int()>& request)
{
    // Has to exist before request() runs to notice alerts raised during it. A request that returns
    // 4 but met an alert still answers kFailure.
    const AlertWatch alerts;
    const int code = request();
    return alerts.firstAlert() ? GridActionIntents::kFailure : code;
}

int IntentsBusObject::RunGridAction(qlonglong actionId)
{
    if (!acceptCaller())
        return GridActionIntents::kFailure;
    return answer([&] { return m_intents.runGridAction(actionId); });
}

int IntentsBusObject::RunGridActionWithFiles(qlonglong actionId, const QStringList& paths)
{
    // The || stops at the first refusal, so the paths are looked at only once the caller is
    // accepted.
    if (!acceptCaller() || !acceptArguments(refusalOfPaths(paths)))
        return GridActionIntents::kFailure;
    return answer([&] { return m_intents.runGridActionWithFiles(actionId, paths); });
}

int IntentsBusObject::RunGridActionWithText(qlonglong actionId, const QString& text)
{
    if (!acceptCaller() || !acceptArguments(refusalOfText(text)))
        return GridActionIntents::kFailure;
    return answer([&] { return m_intents.runGridActionWithText(actionId, text); });
}

int IntentsBusObject::AddFilesToDropBar(const QStringList& paths)
{
    if (!acceptCaller() || !acceptArguments(refusalOfPaths(paths)))
        return GridActionIntents::kFailure;
    return answer([&] { return m_intents.addFilesToDropBar(paths); });
}
