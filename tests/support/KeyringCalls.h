#pragma once

#include "platform/os/SecretStore.h"

#include <QString>

// The keyring's calls made one by one, each waited for, for tests that put items in place or look at
// them before and after what they test. A call the keyring never answers fails the test's wait with a
// Failed result saying so.
namespace KeyringCalls {

SecretStore::Result store(const QString& service, const QString& account, const QString& secret);
SecretStore::Result read(const QString& service, const QString& account);
SecretStore::Result remove(const QString& service, const QString& account);

} // namespace KeyringCalls
