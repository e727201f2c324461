#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class ActionFile;
class QWidget;

// What the engine needs of an action's options pane: the content it edits (the option values of a
// grid action) and, for panes that keep a secret, where that secret lives in the keyring. Panes are
// made by name through OptionsPaneRegistry.
class OptionsPane
{
public:
    virtual ~OptionsPane() = default;

    // The action the pane configures; panes that do not need it ignore it.
    virtual void setActionFile(std::shared_ptr<const ActionFile> actionFile) { (void)actionFile; }
    // Readies the pane for its content. The engine calls it on every run, save and removal, so it
    // stays cheap and makes no widget.
    virtual void loadView() { }
    // The pane's widget, made on the first call (only the configuration window asks for it); nothing
    // for a pane without one. The pane keeps ownership.
    virtual QWidget* view() { return nullptr; }

    // The option values the pane edits (the content of its object controller).
    virtual QVariantMap content() const = 0;
    virtual void setContent(const QVariantMap& content) = 0;

    virtual bool needsKeychainStorage() const { return false; }
    virtual QString keychainServiceName() const { return {}; }
    // Empty when the option that names the account is empty.
    virtual QString keychainAccountName() const { return {}; }
    // The variable under which tasks receive the secret ("password", "api_key", ...).
    virtual QString keychainPasswordKey() const { return {}; }
    // Fixed variables added to every run of the action; nothing when the pane adds none.
    virtual std::optional<QVariantMap> constantVariables() const { return std::nullopt; }

    // What the configuration window asks of the pane it shows.
    // Fills what the content does not (labels, placeholders, hidden buttons), once the content is in place.
    virtual void displayView() { }
    // Checks the content; on a problem shows the pane's own critical alert and answers false.
    virtual bool validateFields() { return true; }
    // The title above the pane, overriding every other; empty when the pane has none of its own.
    virtual QString localizedTitle() const { return {}; }
    // The option values to store: the content after the pane's own clean-up.
    virtual QVariantMap saveOptions() { return content(); }
};
