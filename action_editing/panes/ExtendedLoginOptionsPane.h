#pragma once

#include "action_editing/panes/BoundOptionsPane.h"

#include <QPointer>

class ConnectionTest;
class QLineEdit;
class QPushButton;

// The login of the server upload actions (SFTP Upload, and script actions uploading by FTP, SFTP or
// SCP): server, port, user name, the password or a pair of SSH key files, the remote folder and the
// root URL of uploaded files. The password goes to the keyring under the server and the user name; a
// login without one is saved with "blank_password". Test Connection logs in with the values as they
// stand, before the grid action is saved.
class ExtendedLoginOptionsPane : public BoundOptionsPane
{
public:
    ExtendedLoginOptionsPane();
    ~ExtendedLoginOptionsPane() override;

    bool needsKeychainStorage() const override { return true; }
    QString keychainServiceName() const override;
    QString keychainAccountName() const override;
    QString keychainPasswordKey() const override;
    QString localizedTitle() const override;

    void displayView() override;
    bool validateFields() override;
    QVariantMap saveOptions() override;

    // Asks for the private key file, then for its public key file.
    void choosePublicKeyPath();
    void testConnection();

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;

private:
    // Actions that log in over SSH, which may use key files in place of a password.
    bool isSshAction() const;
    bool isFtpAction() const;
    // The password field's text; the content's password while the pane has no widget.
    QString passwordText() const;
    void passwordEdited();
    void updatePasswordPlaceholderText();

    QPointer<QLineEdit> m_port;
    QPointer<QLineEdit> m_password;
    QPointer<QPushButton> m_useKeyFile;
    QPointer<QPushButton> m_testConnection;
    QPointer<ConnectionTest> m_connectionTest;
};
