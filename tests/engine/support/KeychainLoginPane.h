#pragma once

#include "engine/catalogue/OptionsPane.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// An options pane that keeps its login's password in the keyring under the given service, with the
// "username" option as the account, as the upload panes do.
class KeychainLoginPane : public OptionsPane
{
public:
    explicit KeychainLoginPane(QString service, std::optional<QVariantMap> constants = std::nullopt)
        : m_service(std::move(service))
        , m_constants(std::move(constants))
    {
    }

    QVariantMap content() const override { return m_content; }
    void setContent(const QVariantMap& content) override { m_content = content; }
    bool needsKeychainStorage() const override { return true; }
    QString keychainServiceName() const override { return m_service; }
    QString keychainAccountName() const override { return m_content.value("username").toString(); }
    QString keychainPasswordKey() const override { return QStringLiteral("password"); }
    std::optional<QVariantMap> constantVariables() const override { return m_constants; }

private:
    QString m_service;
    std::optional<QVariantMap> m_constants;
    QVariantMap m_content;
};
