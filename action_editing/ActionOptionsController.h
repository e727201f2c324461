#pragma once

#include "engine/catalogue/ActionConfigType.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class ActionFile;
class GridAction;
class OptionsPane;
class PaneSecretStore;

// Hosts the options pane of one add or edit window: finds the pane the action names, lays it out
// under its title in the window's content view, fills it with the grid action's option values (and,
// when editing, the secret read back from the keyring), validates it and saves it. The pane's secret
// is kept in the keyring, never in the option values that reach the database. One per window, owned by
// the window; main thread only.
class ActionOptionsController
{
public:
    // contentView: an empty widget the window reserves for the pane, with a QVBoxLayout. The pane's
    // bold title and the framed pane are added to that layout; the window then adjusts its size.
    explicit ActionOptionsController(QWidget* contentView);
    // With the secrets written to another store than the keyring (tests).
    ActionOptionsController(QWidget* contentView, std::shared_ptr<PaneSecretStore> secretStore);
    ~ActionOptionsController();
    ActionOptionsController(const ActionOptionsController&) = delete;
    ActionOptionsController& operator=(const ActionOptionsController&) = delete;

    void setGridAction(std::shared_ptr<GridAction> gridAction);
    // Creates the pane, lays it out and fills it; nothing happens when the entry has no pane.
    void showOptionsForActionFile(std::shared_ptr<const ActionFile> actionFile, ActionConfigType configType);
    // Nothing when the action has no pane.
    OptionsPane* optionsViewController() const;
    // The pane's own checks, skipped when the action says "SkipValidation"; a failing pane has shown
    // its alert.
    bool validateFields();
    // Takes the pane's values over into the grid action; true also when there is no pane. False when
    // keeping the secret failed: the alert has been shown and the grid action keeps its values.
    bool saveOptions(GridAction& gridAction);

private:
    QString title() const;
    void layOutPane();
    void prepareObjectController();
    // The values without the secret, which is now in the keyring; nothing when keeping it failed.
    std::optional<QVariantMap> saveKeychainInfo(QVariantMap values, const GridAction& gridAction);
    // Waits for the store's answer, taking no user input meanwhile; true when the secret is kept.
    bool storeSecret(const QString& service, const QString& account, const QString& secret);
    void removeReplacedItem(const GridAction& gridAction);

    QPointer<QWidget> m_contentView;
    std::unique_ptr<OptionsPane> m_optionsViewController;
    std::shared_ptr<GridAction> m_gridAction;
    std::shared_ptr<const ActionFile> m_actionFile;
    ActionConfigType m_configType = ActionConfigType::Add;
    // The keyring item as the edit window found it; unset when adding.
    std::optional<QString> m_originalKeychainServiceName;
    std::optional<QString> m_originalKeychainAccountName;
    // Unset when adding, when the keyring could not be read, and while its answer is awaited.
    std::optional<QString> m_originalPassword;
    std::shared_ptr<PaneSecretStore> m_secretStore;
    // The keyring's late answers go nowhere once the host is gone.
    std::unique_ptr<QObject> m_answerContext;
};
