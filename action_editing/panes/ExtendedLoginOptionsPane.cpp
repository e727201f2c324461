/*
 * Edits the server login shared by several upload actions and adapts to the kind of action by its
 * name. SSH actions can use a pair of key files in place of a password: choosing the pair clears
 * the password field, and typing a password drops the private key again. The content holds the
 * result, and the password field's placeholder tells the user which of the two is in force. Saving
 * also records whether the password was empty, and the connection test goes through saving so that
 * it sees the same values.
 */
#include "ExtendedLoginOptionsPane.h"

#include "action_editing/panes/ConnectionTest.h"
#include "action_editing/panes/OptionsPaneText.h"
#include "engine/catalogue/ActionFile.h"
#include "platform/gui/AlertHelper.h"
#include "platform/gui/FilePicker.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

const QString kServer = QStringLiteral("server");
const QString kUsername = QStringLiteral("username");
const QString kPassword = QStringLiteral("password");
const QString kPort = QStringLiteral("port");
// The two key files sit under general path keys, the private one in "path" and the public one in
// "path_secondary".
const QString kPrivateKey = QStringLiteral("path");
const QString kPublicKey = QStringLiteral("path_secondary");
const QString kBlankPassword = QStringLiteral("blank_password");

using OptionsPaneText::tr;

// The scheme a server field starts with, as typed ("FTP://"), or nothing: the FTP and SSH actions
// take a host name, whatever the scheme and its case.
QString leadingScheme(const QString& server)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(server).captured();
}

} // namespace

ExtendedLoginOptionsPane::ExtendedLoginOptionsPane() = default;
ExtendedLoginOptionsPane::~ExtendedLoginOptionsPane() = default;

// Server and username both come from the content, so changing either one points to a different
// keyring item.
QString ExtendedLoginOptionsPane::keychainServiceName() const
{
    return content().value(kServer).toString();
}

QString ExtendedLoginOptionsPane::keychainAccountName() const
{
    return content().value(kUsername).toString();
}

QString ExtendedLoginOptionsPane::keychainPasswordKey() const
{
    return kPassword;
}

QString ExtendedLoginOptionsPane::localizedTitle() const
{
    return tr("Login Details");
}

// Compares only the beginning of the name, so a longer name that starts this way counts too. False
// without an action file.
bool ExtendedLoginOptionsPane::isSshAction() const
{
    const QString name = actionFile() ? actionFile()->actionName() : QString();
    return name.startsWith(QLatin1String("SCP Upload")) || name.startsWith(QLatin1String("SFTP Upload"));
}

bool ExtendedLoginOptionsPane::isFtpAction() const
{
    return actionFile() && actionFile()->actionName().startsWith(QLatin1String("FTP Upload"));
}

void ExtendedLoginOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    auto* form = new QFormLayout(&view);
    addTextField(*form, binder, "Server:", kServer, QStringLiteral("serverField"));
    m_port = addTextField(*form, binder, "Port:", kPort, QStringLiteral("port"));
    addTextField(*form, binder, "Username:", kUsername, QStringLiteral("usernameField"));

    auto* passwordRow = new QHBoxLayout;
    // Built by hand because addTextField gives a field a form row of its own, and this one shares
    // its row with the key file button.
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    binder.bind(m_password, kPassword);
    // Only typing counts: the keyring's answer shown in the field leaves the key files chosen.
    QObject::connect(m_password, &QLineEdit::textEdited, m_password, [this] { passwordEdited(); });
    m_useKeyFile = new QPushButton(tr("Choose Key File"));
    m_useKeyFile->setObjectName(QStringLiteral("useKeyFile"));
    // Stays hidden unless displayView finds an SSH action.
    m_useKeyFile->hide();
    QObject::connect(m_useKeyFile, &QPushButton::clicked, m_useKeyFile, [this] { choosePublicKeyPath(); });
    passwordRow->addWidget(m_password, 1);
    passwordRow->addWidget(m_useKeyFile);
    form->addRow(tr("Password:"), passwordRow);

    addTextField(*form, binder, "Remote Folder:", QStringLiteral("remote_path"), QStringLiteral("remotePathField"));
    addTextField(*form, binder, "Root URL:", QStringLiteral("root_url"), QStringLiteral("rootUrlField"));

    auto* testRow = new QHBoxLayout;
    m_connectionTest = ConnectionTest::addToRow(*testRow);
    m_testConnection = m_connectionTest->button();
    QObject::connect(m_testConnection, &QPushButton::clicked, m_testConnection, [this] { testConnection(); });
    testRow->addStretch(1);
    form->addRow(QString(), testRow);
}

void ExtendedLoginOptionsPane::displayView()
{
    // The control pointers below are used without tests of their own and are set only once the
    // view is built.
    if (!loadedView())
        return;
    m_testConnection->setVisible(actionFile() && actionFile()->handlesTestConnection());
    const QString defaultPort = actionFile() ? actionFile()->defaultPort() : QString();
    // Only a hint in the empty field: the port in the content stays empty unless the user types
    // one.
    m_port->setPlaceholderText(defaultPort.isEmpty() ? QStringLiteral("21") : defaultPort);
    if (isSshAction()) {
        m_useKeyFile->show();
        updatePasswordPlaceholderText();
    }
}

void ExtendedLoginOptionsPane::updatePasswordPlaceholderText()
{
    if (!m_password)
        return;
    // content() returns a copy, which this reference keeps alive to the end of the function.
    const QVariantMap& values = content();
    // Shows file names without their folders, such as "Using key files: id_rsa / id_rsa.pub". The
    // second name is empty while only the private key has been chosen.
    if (values.contains(kPrivateKey))
        m_password->setPlaceholderText(tr("Using key files: %1 / %2")
                                           .arg(QFileInfo(values.value(kPrivateKey).toString()).fileName(),
                                                QFileInfo(values.value(kPublicKey).toString()).fileName()));
    else
        m_password->setPlaceholderText(tr("Enter password or click Choose Key File"));
}

// Prefers the field to the content, and falls back to the content when no controls exist.
QString ExtendedLoginOptionsPane::passwordText() const
{
    return m_password ? m_password->text() : content().value(kPassword).toString();
}

// A typed password turns key authentication off again.
void ExtendedLoginOptionsPane::passwordEdited()
{
    if (!isSshAction())
        return;
    // Removing the private key is enough: validateFields counts key files only when both paths are
    // present, and the placeholder looks at this one alone.
    mutableContent().remove(kPrivateKey);
    updatePasswordPlaceholderText();
}

void ExtendedLoginOptionsPane::choosePublicKeyPath()
{
    FilePicker::Request request;
    request.kind = FilePicker::Kind::Files;
    request.directory = QDir::homePath() + QStringLiteral("/.ssh");
    request.window = m_useKeyFile;
    request.title = tr("Select your SSH private key file. This is usually a file named id_rsa.");
    // The field goes with the pane; a pane closed meanwhile takes the answers nowhere.
    FilePicker::choose(request, [this, request, field = m_password](const QStringList& privateKey) mutable {
        if (!field || privateKey.isEmpty())
            return;
        mutableContent().insert(kPrivateKey, privateKey.first());
        updatePasswordPlaceholderText();
        request.title = tr("Select your SSH public key file. This is usually a file named id_rsa.pub");
        FilePicker::choose(request, [this, field](const QStringList& publicKey) {
            // Leaving the second picker without a choice keeps the private key already stored.
            // Unless a public key from earlier is there as well, validateFields then still asks
            // for a password.
            if (!field || publicKey.isEmpty())
                return;
            mutableContent().insert(kPublicKey, publicKey.first());
            // clear() does not raise textEdited, so passwordEdited does not run and remove the key
            // that was just chosen.
            field->clear();
            updatePasswordPlaceholderText();
        });
    });
}

bool ExtendedLoginOptionsPane::validateFields()
{
    if (!requireValues({{kServer, "You must enter a server for this action."},
                        {kUsername, "You must enter a username for this action."}}))
        return false;
    const QString scheme = leadingScheme(content().value(kServer).toString());
    if ((isFtpAction() || isSshAction()) && !scheme.isEmpty()) {
        AlertHelper::showCriticalAlertWithTitle(
            tr("Do not include the %1 at the start in the server field.").arg(scheme));
        return false;
    }
    const bool keyFiles = content().contains(kPrivateKey) && content().contains(kPublicKey);
    // Only SSH actions are refused for lack of a password. For the others an empty one is allowed,
    // and saveOptions marks it.
    if (isSshAction() && !keyFiles && passwordText().isEmpty()) {
        AlertHelper::showCriticalAlertWithTitle(
            tr("You must choose a SSH key file by clicking 'Choose Key File' or provide a password."));
        return false;
    }
    return true;
}

QVariantMap ExtendedLoginOptionsPane::saveOptions()
{
    QVariantMap& values = mutableContent();
    // Also true with key files, as choosing them empties the field. The marker is removed once
    // there is a password, so a stale one does not stay in the content.
    if (passwordText().isEmpty())
        values.insert(kBlankPassword, 1);
    else
        values.remove(kBlankPassword);
    return values;
}

void ExtendedLoginOptionsPane::testConnection()
{
    if (!validateFields())
        return;
    // Uses saveOptions instead of content(), so the test gets the blank password marker just as a
    // saved action would.
    m_connectionTest->start(actionFile(), saveOptions());
}
