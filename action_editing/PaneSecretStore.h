#pragma once

#include "platform/os/SecretStore.h"

// Where the options pane host writes and removes secrets: the keyring (SecretStore) unless a test
// puts another store in its place to count the writes or to make them fail.
class PaneSecretStore
{
public:
    virtual ~PaneSecretStore() = default;

    virtual void storePassword(const QString& service,
                               const QString& account,
                               const QString& secret,
                               QObject* context,
                               SecretStore::Completion done)
    {
        SecretStore::storePassword(service, account, secret, context, std::move(done));
    }
    virtual void
    deletePassword(const QString& service, const QString& account, QObject* context, SecretStore::Completion done)
    {
        SecretStore::deletePassword(service, account, context, std::move(done));
    }
};
