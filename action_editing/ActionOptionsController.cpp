/*
 * Carries option values from a grid action into its pane and back, splitting off the secret on the
 * way back. showOptionsForActionFile makes the pane and lays it out, then prepareObjectController
 * fills it and, when editing, asks the keyring for the stored secret. saveOptions reads the pane
 * and, where a secret is involved, sends the values through saveKeychainInfo. The original names
 * and password, recorded on loading and after a successful store, decide whether the keyring has
 * to be written. setGridAction must come before showOptionsForActionFile, or the pane is filled
 * with no values.
 */
#include "ActionOptionsController.h"

#include "action_editing/PaneSecretStore.h"
#include "engine/catalogue/ActionFile.h"
#include "engine/catalogue/OptionsPane.h"
#include "engine/gridaction/GridAction.h"
#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ActionOptionsController", text);
}

} // namespace

ActionOptionsController::ActionOptionsController(QWidget* contentView)
    : ActionOptionsController(contentView, std::make_shared<PaneSecretStore>())
{
}

ActionOptionsController::ActionOptionsController(QWidget* contentView, std::shared_ptr<PaneSecretStore> secretStore)
    : m_contentView(contentView)
    , m_secretStore(std::move(secretStore))
    , m_answerContext(std::make_unique<QObject>())
{
}

ActionOptionsController::~ActionOptionsController() = default;

void ActionOptionsController::setGridAction(std::shared_ptr<GridAction> gridAction)
{
    m_gridAction = std::move(gridAction);
}

void ActionOptionsController::showOptionsForActionFile(std::shared_ptr<const ActionFile> actionFile,
                                                       ActionConfigType configType)
{
    // A null entry and an entry without a pane end the same way: the pane pointer is null, which
    // validateFields and saveOptions take as nothing to check or save. They test it before they
    // touch m_actionFile, which is set only once there is a pane.
    m_optionsViewController = actionFile ? actionFile->newOptionsViewController() : nullptr;
    if (!m_optionsViewController)
        return;
    m_actionFile = std::move(actionFile);
    m_configType = configType;
    m_optionsViewController->loadView();
    // title() reads m_actionFile, so the entry has to be stored before the pane is laid out. The
    // values go in before displayView, so the pane is already filled when it is told to display.
    layOutPane();
    prepareObjectController();
    m_optionsViewController->displayView();
}

OptionsPane* ActionOptionsController::optionsViewController() const
{
    return m_optionsViewController.get();
}

// The pane's own localized title wins over the entry's, and "Options" is the fallback. Only
// "Options" and "Details" are translated here; another title, such as "Folder", is shown as the
// entry gives it.
QString ActionOptionsController::title() const
{
    QString title = QStringLiteral("Options");
    if (!m_actionFile->optionsTitle().isEmpty())
        title = m_actionFile->optionsTitle();
    if (title == QLatin1String("Options"))
        title = tr("Options");
    else if (title == QLatin1String("Details"))
        title = tr("Details");
    const QString own = m_optionsViewController->localizedTitle();
    return own.isEmpty() ? title : own;
}

void ActionOptionsController::layOutPane()
{
    QWidget* paneView = m_optionsViewController->view();
    if (!m_contentView || !paneView)
        return;
    // An existing box layout is reused, since a widget can hold only one layout and a second would
    // not be installed.
    auto* layout = qobject_cast<QBoxLayout*>(m_contentView->layout());
    if (!layout)
        layout = new QVBoxLayout(m_contentView);

    auto* titleLabel = new QLabel(title());
    titleLabel->setObjectName(QStringLiteral("optionsTitle"));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    layout->addWidget(titleLabel);

    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("optionsBox"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(paneView);
    layout->addWidget(box);
}

void ActionOptionsController::prepareObjectController()
{
    QVariantMap content = m_gridAction ? m_gridAction->extraVariables() : QVariantMap();
    m_optionsViewController->setContent(content);
    if (m_configType != ActionConfigType::Edit || !m_gridAction || !m_actionFile->optionsNibNeedsKeychain())
        return;
    OptionsPane& pane = *m_optionsViewController;
    // The names are taken before the user can edit the pane. saveKeychainInfo compares them with
    // the names at saving to tell a changed login from the same one.
    m_originalKeychainServiceName = pane.keychainServiceName();
    m_originalKeychainAccountName = pane.keychainAccountName();
    // A secret an older build kept among the option values is shown as it is, and stored in the
    // keyring on save: there is no item to read yet.
    if (!content.value(pane.keychainPasswordKey()).toString().isEmpty())
        return;
    // The answer may arrive after this method has returned. m_answerContext belongs to this
    // object, which ties the callback's use of this to the object's lifetime.
    m_gridAction->retrieveKeychainPasswordShowingErrors(
        true, false, m_answerContext.get(), [this](const std::optional<QVariantMap>& login) {
            // Without a login m_originalPassword stays unset. An unset optional equals no string,
            // so a secret typed later is always seen as new and is stored.
            if (!login || !m_optionsViewController)
                return;
            // firstKey() must not be called on an empty map, hence the test. An empty login gives
            // an empty key, and the pane is then left as it is.
            const QString key = login->isEmpty() ? QString() : login->firstKey();
            const QString secret = login->value(key).toString();
            m_originalPassword = secret;
            if (key.isEmpty())
                return;
            // The pane's current content is read again, not the map it was filled with, so that
            // edits made to the other fields in the meantime are kept when the secret is added.
            QVariantMap shown = m_optionsViewController->content();
            // What the user typed while the keyring was answering stands.
            if (shown.value(key).toString().isEmpty()) {
                shown.insert(key, secret);
                m_optionsViewController->setContent(shown);
            }
        });
}

bool ActionOptionsController::validateFields()
{
    if (!m_optionsViewController || m_actionFile->skipValidation())
        return true;
    return m_optionsViewController->validateFields();
}

// The grid action is changed only at the end, when the secret has been dealt with, so a failed
// store leaves its option values untouched.
bool ActionOptionsController::saveOptions(GridAction& gridAction)
{
    if (!m_optionsViewController)
        return true;
    std::optional<QVariantMap> values = m_optionsViewController->saveOptions();
    if (m_actionFile->optionsNibNeedsKeychain())
        values = saveKeychainInfo(std::move(*values), gridAction);
    if (!values)
        return false;
    gridAction.setExtraVariables(*values);
    return true;
}

// Works in a fixed order: take the secret out of the values, store it if it or its names changed,
// then remove the item it replaces. Storing first means that a failed store leaves the old item in
// place.
std::optional<QVariantMap> ActionOptionsController::saveKeychainInfo(QVariantMap values, const GridAction& gridAction)
{
    const OptionsPane& pane = *m_optionsViewController;
    const QString passwordKey = pane.keychainPasswordKey();
    const QString service = pane.keychainServiceName();
    if (passwordKey.isEmpty() || service.isEmpty()) {
        qCWarning(lcActionEditing).noquote()
            << QStringLiteral("Error in saveKeychainInfo: %1 does not implement required keychain "
                              "methods for controller that returns YES for needsKeychainStorage")
                   .arg(m_actionFile->optionsNib() + QStringLiteral("ViewController"));
        return std::nullopt;
    }
    const QString secret = values.value(passwordKey).toString();
    values.remove(passwordKey);
    // An emptied password field writes nothing and deletes nothing; the values are simply saved
    // without the password key.
    if (secret.isEmpty())
        return values;
    const QString account = pane.keychainAccountName();
    // When adding, the original names are unset and compare unequal to any string, so the secret
    // is stored. When editing, changing the account from "ann" to "bob" makes sameItem false even
    // if the password is the same, and the item for "ann" may then be removed.
    const bool sameItem = service == m_originalKeychainServiceName && account == m_originalKeychainAccountName;
    if (sameItem && secret == m_originalPassword)
        return values;
    if (!storeSecret(service, account, secret))
        return std::nullopt;
    if (!sameItem)
        removeReplacedItem(gridAction);
    // What was just stored becomes the new original. If the database write that follows fails and
    // the user saves again unchanged, the keyring is not written a second time.
    m_originalKeychainServiceName = service;
    m_originalKeychainAccountName = account;
    m_originalPassword = secret;
    return values;
}

bool ActionOptionsController::storeSecret(const QString& service, const QString& account, const QString& secret)
{
    SecretStore::Result result;
    if (account.isEmpty()) {
        // Stored under no account, the secret could never be read back: every run would go without it.
        result.error = tr("The login has no account name.");
    } else {
        // The window stands still while the keyring answers, so that the save it is in cannot be
        // started twice; the keyring may first ask the user to unlock it.
        QEventLoop waiting;
        bool answered = false;
        m_secretStore->storePassword(service, account, secret, &waiting, [&](const SecretStore::Result& stored) {
            result = stored;
            answered = true;
            waiting.quit();
        });
        // The store may answer before storePassword returns. quit() has no effect on a loop that
        // is not running yet, so entering it then would wait for an answer that has already come.
        if (!answered)
            waiting.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (result.ok())
        return true;
    AlertHelper::showCriticalAlertWithTitle(tr("Error saving to keyring"),
                                            tr("Failed to store login for service %1 with account %2 in keyring.\n\n%3")
                                                .arg(service, account, result.error));
    return false;
}

// The secret now lives under the new names; the item under the names the window opened with goes,
// unless another grid action still reads it.
void ActionOptionsController::removeReplacedItem(const GridAction& gridAction)
{
    // Unset names mean the window was adding, and without an account there is no item to look for.
    if (!m_originalKeychainServiceName || !m_originalKeychainAccountName || m_originalKeychainAccountName->isEmpty())
        return;
    const QString service = *m_originalKeychainServiceName;
    const QString account = *m_originalKeychainAccountName;
    if (gridAction.isAnotherGridActionUsingKeychainItem(service, account))
        return;
    // No context is passed, and the callback captures copies of the names and not this, so it does
    // not depend on the window, which may close right after saving. A failure is only logged,
    // because the new secret is already stored.
    m_secretStore->deletePassword(service, account, nullptr, [service, account](const SecretStore::Result& result) {
        if (result.status == SecretStore::Result::Status::Failed) {
            qCWarning(lcActionEditing).noquote()
                << QStringLiteral("Failed to delete login from keyring for service %1 with account name %2.\n\n%3")
                       .arg(service, account, result.error);
        }
    });
}
