#pragma once

#include <QString>

// Generic passwords by service and account in the desktop's Secret Service keyring (gnome-keyring,
// KWallet). There is no plain-text fallback: a missing or locked keyring is an error for the caller to
// show. The calls wait for the keyring while running the event loop, and belong on the main thread.
class SecretStore
{
public:
    struct Result
    {
        enum class Status { Ok, NotFound, Failed };

        Status status = Status::Failed;
        QString secret; // only for a read that found the item
        QString error; // only when Failed, for the user's eyes; never holds the secret

        bool ok() const { return status == Status::Ok; }
        bool notFound() const { return status == Status::NotFound; }
    };

    static Result storePassword(const QString& service, const QString& account, const QString& secret);
    static Result readPassword(const QString& service, const QString& account);
    // Deleting an item that is not there answers NotFound or Ok, as the keyring reports it.
    static Result deletePassword(const QString& service, const QString& account);
};
