#pragma once

#include "action_editing/panes/BoundOptionsPane.h"

#include <QList>
#include <QString>
#include <QStringList>

class QFormLayout;

// The panes that ask for a login: text fields for its values, one of which is the secret the
// configuration window keeps in the keyring. Each pane is a row of data (LoginPanes.cpp); the Short URL
// and downloader panes add controls of their own.
class LoginOptionsPane : public BoundOptionsPane
{
public:
    struct Field
    {
        QString key;
        QString objectName; // the outlet's name
        const char* label;
        bool secret = false;
    };
    struct Description
    {
        QList<Field> fields;
        // The keyring item: a fixed service, and the account in the content's value at accountKey;
        // without an account key, the account is the action's name (one key per action).
        QString keychainService;
        QString accountKey;
        QString passwordKey;
        // Removed together when one of them is missing, so that no half of a login is stored.
        QStringList credentialKeys;
        QList<RequiredValue> requiredValues;
    };

    explicit LoginOptionsPane(Description description);

    bool needsKeychainStorage() const override { return true; }
    QString keychainServiceName() const override { return m_description.keychainService; }
    QString keychainAccountName() const override;
    QString keychainPasswordKey() const override { return m_description.passwordKey; }
    bool validateFields() override { return requireValues(m_description.requiredValues); }
    QVariantMap saveOptions() override;

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;
    // Rows after the login's fields; none by default.
    virtual void addControls(QFormLayout& form) { (void)form; }

private:
    Description m_description;
};
