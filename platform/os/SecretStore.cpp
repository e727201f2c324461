/*
 * Turns each store, read or delete into one QKeychain job and the job's answer into a Result. The
 * public methods differ only in the job they create; start configures and launches it, and its
 * finished handler has resultOf map the error, adds the secret of a successful read and calls
 * done.
 */
#include "SecretStore.h"

#include "platform/core/Logging.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

#include <type_traits>

namespace {

SecretStore::Result resultOf(const QKeychain::Job& job, const char* operation)
{
    SecretStore::Result result;
    switch (job.error()) {
    case QKeychain::NoError:
        result.status = SecretStore::Result::Status::Ok;
        break;
    case QKeychain::EntryNotFound:
        result.status = SecretStore::Result::Status::NotFound;
        break;
    // Every other error ends here and is logged; a missing entry is an ordinary answer and is not.
    default:
        result.status = SecretStore::Result::Status::Failed;
        result.error = job.errorString();
        qCWarning(lcPlatform).noquote() << QStringLiteral("Keyring error while %1 the item of service \"%2\": %3")
                                               .arg(QString::fromLatin1(operation), job.service(), result.error);
        break;
    }
    return result;
}

// Starts the job, which deletes itself once it has answered; a read's answer carries the secret.
template<typename Job>
void start(Job* job, const char* operation, const QString& account, QObject* context, SecretStore::Completion done)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    // The job, not the caller's context, is the receiver, so a failure is still logged once the
    // context has gone. operation is kept as a bare pointer, hence must be a string literal.
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, operation, waiting = QPointer<QObject>(context), hasContext = context != nullptr,
                      done = std::move(done)] {
                         SecretStore::Result result = resultOf(*job, operation);
                         if constexpr (std::is_same_v<Job, QKeychain::ReadPasswordJob>) {
                             if (result.ok())
                                 result.secret = job->textData();
                         }
                         // A QPointer is null both for a destroyed context and for none given;
                         // hasContext tells them apart, so only the destroyed one drops the
                         // answer.
                         if (waiting || !hasContext)
                             done(result);
                     });
    job->start();
}

} // namespace

void SecretStore::storePassword(
    const QString& service, const QString& account, const QString& secret, QObject* context, Completion done)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setTextData(secret);
    start(job, "storing", account, context, std::move(done));
}

void SecretStore::readPassword(const QString& service, const QString& account, QObject* context, Completion done)
{
    start(new QKeychain::ReadPasswordJob(service), "reading", account, context, std::move(done));
}

void SecretStore::deletePassword(const QString& service, const QString& account, QObject* context, Completion done)
{
    start(new QKeychain::DeletePasswordJob(service), "deleting", account, context, std::move(done));
}
