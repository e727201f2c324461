#include "SecretStore.h"

#include "platform/core/Logging.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

SecretStore::Result runJob(QKeychain::Job& job, const char* operation, const QString& account)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(account);

    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    SecretStore::Result result;
    switch (job.error()) {
    case QKeychain::NoError:
        result.status = SecretStore::Result::Status::Ok;
        break;
    case QKeychain::EntryNotFound:
        result.status = SecretStore::Result::Status::NotFound;
        break;
    default:
        result.status = SecretStore::Result::Status::Failed;
        result.error = job.errorString();
        qCWarning(lcPlatform).noquote() << QStringLiteral("Keyring error while %1 the item of service \"%2\": %3")
                                               .arg(QString::fromLatin1(operation), job.service(), result.error);
        break;
    }
    return result;
}

} // namespace

SecretStore::Result SecretStore::storePassword(const QString& service, const QString& account, const QString& secret)
{
    QKeychain::WritePasswordJob job(service);
    job.setTextData(secret);
    return runJob(job, "storing", account);
}

SecretStore::Result SecretStore::readPassword(const QString& service, const QString& account)
{
    QKeychain::ReadPasswordJob job(service);
    Result result = runJob(job, "reading", account);
    if (result.ok())
        result.secret = job.textData();
    return result;
}

SecretStore::Result SecretStore::deletePassword(const QString& service, const QString& account)
{
    QKeychain::DeletePasswordJob job(service);
    return runJob(job, "deleting", account);
}
