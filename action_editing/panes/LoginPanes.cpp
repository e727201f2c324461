/*
 * Registers the panes that ask for a login or a key. Three of them are the plain LoginOptionsPane
 * with different descriptions, built by the functions below; the others have classes of their own.
 * The keys named in a description must agree with each other, since the form, the keyring item,
 * the saving and the validation all work from them.
 */
#include "LoginPanes.h"

#include "action_editing/panes/AmazonS3LoginOptionsPane.h"
#include "action_editing/panes/ExtendedLoginOptionsPane.h"
#include "action_editing/panes/InstagramDownloaderOptionsPane.h"
#include "action_editing/panes/LoginOptionsPane.h"
#include "action_editing/panes/ShortIOOptionsPane.h"
#include "action_editing/panes/TinyURLOptionsPane.h"
#include "engine/catalogue/OptionsPaneRegistry.h"

namespace LoginPanes {

namespace {

// The constants below are built in the order they stand, so the keys must stay above the fields
// that copy them.
const QString kLoginService = QStringLiteral("Quillbin Login");
const QString kUsername = QStringLiteral("username");
const QString kPassword = QStringLiteral("password");
const QString kApiKey = QStringLiteral("api_key");

const LoginOptionsPane::Field kUsernameField {kUsername, QStringLiteral("usernameField"), "Username:"};
// The closing true marks the field as secret, which makes the form hide the typed text.
const LoginOptionsPane::Field kPasswordField {kPassword, QStringLiteral("passwordField"), "Password:", true};
const LoginOptionsPane::Field kApiKeyField {kApiKey, QStringLiteral("apiKeyField"), "API Key:", true};

constexpr const char* kNoUsername = "You must enter a username for this action.";
constexpr const char* kNoApiKey = "You must enter a API Key for this action.";

// The user name does double duty: it is a field of the form and names the keyring account. Both
// values are required, and they are dropped together if either is missing on saving.
LoginOptionsPane::Description login()
{
    return {{kUsernameField, kPasswordField},
            kLoginService,
            kUsername,
            kPassword,
            {kUsername, kPassword},
            {{kUsername, kNoUsername}, {kPassword, "You must enter a password for this action."}}};
}

LoginOptionsPane::Description usernameApiKey()
{
    // Has the same service and account key as login(), so for one user name the two differ only in
    // the password key, "api_key" in place of "password".
    return {{kUsernameField, kApiKeyField},
            kLoginService,
            kUsername,
            kApiKey,
            {kUsername, kApiKey},
            {{kUsername, kNoUsername}, {kApiKey, kNoApiKey}}};
}

// The key alone: its keyring item is named by the action, so that it never reaches the database.
LoginOptionsPane::Description apiKey()
{
    // The empty account key makes keychainAccountName() fall back to the action's name. The empty
    // credential list means that saving removes nothing.
    return {{kApiKeyField}, QStringLiteral("Quillbin API Key"), QString(), kApiKey, {}, {{kApiKey, kNoApiKey}}};
}

} // namespace

// The description functions run inside the factories, so each pane gets a description of its own
// when it is made.
void registerPanes()
{
    OptionsPaneRegistry::registerPane(QStringLiteral("Login"),
                                      [] { return std::make_unique<LoginOptionsPane>(login()); });
    OptionsPaneRegistry::registerPane(QStringLiteral("UsernameAPIKey"),
                                      [] { return std::make_unique<LoginOptionsPane>(usernameApiKey()); });
    OptionsPaneRegistry::registerPane(QStringLiteral("APIKey"),
                                      [] { return std::make_unique<LoginOptionsPane>(apiKey()); });
    OptionsPaneRegistry::registerPane(QStringLiteral("ShortIO"), [] { return std::make_unique<ShortIOOptionsPane>(); });
    OptionsPaneRegistry::registerPane(QStringLiteral("InstagramDownloader"),
                                      [] { return std::make_unique<InstagramDownloaderOptionsPane>(); });
    OptionsPaneRegistry::registerPane(QStringLiteral("ExtendedLogin"),
                                      [] { return std::make_unique<ExtendedLoginOptionsPane>(); });
    OptionsPaneRegistry::registerPane(QStringLiteral("AmazonS3Login"),
                                      [] { return std::make_unique<AmazonS3LoginOptionsPane>(); });
    OptionsPaneRegistry::registerPane(QStringLiteral("TinyURL"), [] { return std::make_unique<TinyURLOptionsPane>(); });
}

} // namespace LoginPanes
