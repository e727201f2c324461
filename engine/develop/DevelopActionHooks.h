#pragma once

#include "engine/catalogue/ActionFile.h"

#include <QString>

#include <functional>

// What the Develop Action dialog asks of parts of the application that sit above the engine: the
// add-on installer and the add-action controller fill these at start-up. Until a hook is set,
// calling it does nothing.
class DevelopActionHooks
{
public:
    static DevelopActionHooks& shared();

    // Whether the next install's header rewrite also drops the template's explanatory comments.
    std::function<void(bool disableComments)> setDisableComments;
    // Installs a bundle folder or script into the user's Actions folder under the new name, with its
    // metadata header replaced by the given one; folders and scripts install before this returns.
    std::function<void(const QString& path, bool singleInstall, const QString& metaData, const QString& newName)>
        addActionBundleOrScriptWithPath;
    // Puts a catalogue entry on the grid, through its configuration unless it skips that.
    std::function<void(const ActionFilePtr& actionFile)> addAction;

    void callSetDisableComments(bool disableComments) const;
    void callAddActionBundleOrScriptWithPath(const QString& path,
                                             bool singleInstall,
                                             const QString& metaData,
                                             const QString& newName) const;
    void callAddAction(const ActionFilePtr& actionFile) const;
};
