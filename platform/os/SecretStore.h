#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Generic passwords by service and account in the desktop's Secret Service keyring (gnome-keyring,
// KWallet). There is no plain-text fallback: a missing or locked keyring is an error for the caller to
// show. Main thread only.
//
// Nothing waits for the keyring, which may be slow to answer or ask the user to unlock it first: each
// call hands its result to done from the event loop, after the call has returned, and not at all when
// context (which may be null, for a done that needs nothing that could go away) is destroyed first.
// The keyring takes the calls one at a time, in the order they were made.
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
    using Completion = std::function<void(const Result& result)>;

    static void storePassword(
        const QString& service, const QString& account, const QString& secret, QObject* context, Completion done);
    static void readPassword(const QString& service, const QString& account, QObject* context, Completion done);
    // Deleting an item that is not there answers NotFound or Ok, as the keyring reports it.
    static void deletePassword(const QString& service, const QString& account, QObject* context, Completion done);
};
