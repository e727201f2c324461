/*
 * Turns the callback calls of SecretStore into blocking ones: each function hands its request to
 * one helper, which passes a completion along and waits until that has stored a result or the wait
 * gives up.
 */
#include "KeyringCalls.h"

#include "WaitFor.h"

#include <functional>
#include <memory>
#include <optional>

namespace KeyringCalls {

namespace {

SecretStore::Result waitedFor(const std::function<void(SecretStore::Completion)>& call)
{
    // Shared with the completion, so that an answer coming after the wait has given up still
    // writes to living memory.
    auto answer = std::make_shared<std::optional<SecretStore::Result>>();
    call([answer](const SecretStore::Result& result) { *answer = result; });
    if (!waitFor([&answer] { return answer->has_value(); }))
        return {SecretStore::Result::Status::Failed, {}, QStringLiteral("The keyring did not answer")};
    return **answer;
}

} // namespace

SecretStore::Result store(const QString& service, const QString& account, const QString& secret)
{
    return waitedFor([&](SecretStore::Completion done) {
        SecretStore::storePassword(service, account, secret, nullptr, std::move(done));
    });
}

SecretStore::Result read(const QString& service, const QString& account)
{
    return waitedFor(
        [&](SecretStore::Completion done) { SecretStore::readPassword(service, account, nullptr, std::move(done)); });
}

SecretStore::Result remove(const QString& service, const QString& account)
{
    return waitedFor(
        [&](SecretStore::Completion done) { SecretStore::deletePassword(service, account, nullptr, std::move(done)); });
}

} // namespace KeyringCalls
