#pragma once

#include "action_editing/panes/BoundOptionsPane.h"

#include <QPointer>

class ConnectionTest;
class QLineEdit;
class QPushButton;

// The login of the cloud storage upload action: the endpoint, the bucket, an optional folder in it,
// the access key ID and the secret access key, which goes to the keyring under the key ID (one item
// per key ID, whatever the endpoint). While the user types it keeps "root_url", the address under
// which uploaded files are public: the bucket as a subdomain of the endpoint, then the folder.
class AmazonS3LoginOptionsPane : public BoundOptionsPane
{
public:
    // The storage provider's default endpoint, filled into a new action's server field.
    static const QString kDefaultServer;
    static const QString kHelpPage;

    AmazonS3LoginOptionsPane();
    ~AmazonS3LoginOptionsPane() override;

    bool needsKeychainStorage() const override { return true; }
    QString keychainServiceName() const override { return kDefaultServer; }
    QString keychainAccountName() const override;
    QString keychainPasswordKey() const override;
    QString localizedTitle() const override;

    void displayView() override;
    bool validateFields() override;

    void testConnection();
    // Opens the help page for this action in the default browser.
    static void showHelp();

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;

private:
    void updateRootUrl();

    QPointer<QLineEdit> m_serverName;
    QPointer<QLineEdit> m_bucketName;
    QPointer<QLineEdit> m_folder;
    QPointer<QLineEdit> m_rootUrl;
    QPointer<QPushButton> m_testConnection;
    QPointer<ConnectionTest> m_connectionTest;
};
