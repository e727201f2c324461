#pragma once

#include "engine/catalogue/ActionFile.h"
#include "platform/core/SharedInstance.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Turns a catalogue entry into a new grid action, for every source of new actions (the add-action
// menu, the Develop Action dialog, the installer's "Add to Grid"): at once for an action that needs no
// configuration, after the user chose a folder or an application for an action that works on one,
// and through the add window otherwise. The add window owns itself, so nothing here keeps it; an
// earlier add window stays open and working beside a later one. Main thread only.
class AddActionController : public QObject, public SharedInstance<AddActionController>
{
    Q_OBJECT

public:
    static AddActionController& sharedAddActionController() { return shared(); }

    // Adds the entry to the grid; a missing entry or one with invalid metadata is reported in an alert
    // a fifth of a second later, once the menu or panel that asked has gone.
    void addAction(const ActionFilePtr& actionFile);
    // Ask for an application (its desktop entry) or a folder, then add a grid action for it.
    void createActionWithApplication(const ActionFilePtr& actionFile);
    void createActionWithFolder(const ActionFilePtr& actionFile);

private:
    friend class SharedInstance<AddActionController>;
    AddActionController() = default;

    void handlePanelCompletion(const QStringList& paths, const ActionFilePtr& actionFile);
    void showAlertLater(const QString& title, const QString& message = {});
};
