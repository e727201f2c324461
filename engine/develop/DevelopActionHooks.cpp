/*
 * Relays requests to functions held in one shared object, testing each first because calling an
 * empty std::function throws.
 */
#include "DevelopActionHooks.h"

DevelopActionHooks& DevelopActionHooks::shared()
{
    static DevelopActionHooks hooks;
    return hooks;
}

void DevelopActionHooks::callSetDisableComments(bool disableComments) const
{
    if (setDisableComments)
        setDisableComments(disableComments);
}

void DevelopActionHooks::callAddActionBundleOrScriptWithPath(const QString& path,
                                                             bool singleInstall,
                                                             const QString& metaData,
                                                             const QString& newName) const
{
    // Nothing is returned, so a caller cannot tell an unset hook from a completed call.
    if (addActionBundleOrScriptWithPath)
        addActionBundleOrScriptWithPath(path, singleInstall, metaData, newName);
}

void DevelopActionHooks::callAddAction(const ActionFilePtr& actionFile) const
{
    if (addAction)
        addAction(actionFile);
}
