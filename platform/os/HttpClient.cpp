/*
 * Prepares requests and hands them to a transport loaded from a plugin on first use. get, postForm
 * and download each fill in a request and pass it to start, which guards the completion, applies
 * the https rule, obtains the transport and copies the options over. Failures before the transport
 * takes the request go through fail, which queues the completion so that callers see the same
 * order as for a request that ran. download wraps its caller's completion in one that also settles
 * the file.
 */
#include "HttpClient.h"

#include "platform/os/HttpDownloadFile.h"
#include "platform/os/HttpTransportFactory.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/UserDefaults.h"

#include <QPluginLoader>

namespace {

// The addresses a request to this machine uses, where plain http crosses no network.
bool isLoopbackHost(const QString& host)
{
    // QUrl::host() gives an IPv6 address without its brackets, hence the bare "::1". The
    // comparison is by text and nothing is resolved, so a name such as "localhost" does not match.
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

// Whether a request that must be verified may go to the address, first or redirected to.
bool isVerifiable(const QUrl& url)
{
    return url.scheme() == QLatin1String("https") || isLoopbackHost(url.host());
}

// The user info and the query can hold passwords or tokens, so they are left out of the text that
// goes into error messages.
QString displayed(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

// The callback, run only while the context (when one was given) is there.
template<typename... Arguments>
std::function<void(Arguments...)> guarded(const QObject* context, std::function<void(Arguments...)> callback)
{
    // An empty callback stays empty, so the receiver can still test for it; a wrapper around it
    // would look callable and throw when called.
    if (!callback)
        return {};
    // A QPointer is null both when no context was given and when the context has been destroyed;
    // the separate flag tells the two apart.
    return [guarded = context != nullptr, context = QPointer<const QObject>(context),
            callback = std::move(callback)](Arguments... arguments) {
        if (guarded && !context)
            return;
        callback(arguments...);
    };
}

} // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() = default;

QPointer<HttpOperation>
HttpClient::get(const QUrl& url, const QObject* context, Completion completion, const HttpRequestOptions& options)
{
    // The request's defaults do the rest: the method is GET, and a null sink keeps the body in
    // memory.
    HttpTransport::Request request;
    request.url = url;
    return start(std::move(request), options, context, std::move(completion));
}

QPointer<HttpOperation> HttpClient::postForm(const QUrl& url,
                                             const HttpFormEncoding::Fields& fields,
                                             const QObject* context,
                                             Completion completion,
                                             const HttpRequestOptions& options)
{
    HttpTransport::Request request;
    request.url = url;
    request.method = "POST";
    request.body = HttpFormEncoding::encode(fields);
    request.contentType = "application/x-www-form-urlencoded";
    return start(std::move(request), options, context, std::move(completion));
}

QPointer<HttpOperation> HttpClient::download(const QUrl& url,
                                             const QString& folder,
                                             const QString& fileName,
                                             const QObject* context,
                                             Progress progress,
                                             Completion completion,
                                             const HttpRequestOptions& options)
{
    QString error;
    // Shared because std::function needs a callable that can be copied, which a lambda holding a
    // unique_ptr is not.
    std::shared_ptr<HttpDownloadFile> file = HttpDownloadFile::create(folder, fileName, error);
    if (!file) {
        // start has not been reached here, so the completion is guarded at this point; on the
        // normal path start guards the whole commit step, and a context that is gone means nothing
        // is committed.
        fail(HttpFailure::FileNotWritten, error, guarded(context, std::move(completion)));
        return nullptr;
    }
    HttpTransport::Request request;
    request.url = url;
    // A bare pointer into the file object, which the completion below keeps alive during the
    // transfer.
    request.sink = file->device();
    request.progress = guarded(context, std::move(progress));
    // The file lives as long as this completion, and is removed with it unless it was committed.
    auto commit = [file, completion = std::move(completion)](const HttpResponse& response) mutable {
        HttpResponse result = response;
        QString commitError;
        if (!result.isSuccess()) {
            // Lets go of the file before the caller's completion runs, so that the partial file
            // does not have to wait for this lambda to be destroyed.
            file.reset();
        } else if (file->commit(commitError)) {
            result.filePath = file->path();
        } else {
            result.failure = HttpFailure::FileNotWritten;
            result.error = commitError;
        }
        completion(result);
    };
    return start(std::move(request), options, context, std::move(commit));
}

QPointer<HttpOperation> HttpClient::start(HttpTransport::Request request,
                                          const HttpRequestOptions& options,
                                          const QObject* context,
                                          Completion completion)
{
    Completion guardedCompletion = guarded(context, std::move(completion));
    const bool mustVerify = options.certificates == HttpRequestOptions::Certificates::NeverIgnoreErrors;
    if (mustVerify && !isVerifiable(request.url)) {
        fail(HttpFailure::Insecure,
             tr("%1 was refused: it may only be fetched over https.").arg(displayed(request.url)), guardedCompletion);
        return nullptr;
    }
    QString loadError;
    HttpTransport* carrier = transport(loadError);
    if (!carrier) {
        fail(HttpFailure::Network, tr("The network module could not be loaded: %1").arg(loadError), guardedCompletion);
        return nullptr;
    }
    request.timeout = options.timeout;
    request.deadline = options.deadline;
    // Each hop meets the rule the first address met; none goes from https down to plain http.
    request.redirectRefusal = [mustVerify](const QUrl& from, const QUrl& to) {
        // Holds for ordinary requests too, and even when the target is this machine; http to http
        // and http to https pass this check.
        if (from.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https"))
            return tr("The server redirected the request from https to plain http, which was refused.");
        if (mustVerify && !isVerifiable(to))
            return tr("The server redirected the request to %1, which was refused: it may only be fetched over "
                      "https.")
                .arg(displayed(to));
        return QString();
    };
    request.maxBodySize = options.maxBodySize;
    request.keepStartOfLargerBody = options.keepStartOfLargerBody;
    // The setting is not even read for a request that must verify.
    request.ignoreCertificateErrors
        = !mustVerify && UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("DisableSSLVerify"));
    HttpOperation* operation = carrier->start(std::move(request), std::move(guardedCompletion));
    // The guard only silences the callbacks; this connection stops the transfer itself. With the
    // operation as receiver, Qt drops the connection when the operation is deleted, so the
    // captured pointer is not used after that.
    if (context)
        connect(context, &QObject::destroyed, operation, [operation] { operation->cancel(); });
    return operation;
}

void HttpClient::fail(HttpFailure failure, const QString& error, const Completion& completion)
{
    HttpResponse response;
    response.failure = failure;
    response.error = error;
    // The response and completion are captured by value because the caller's have gone by the time
    // this runs. Having the client as context object discards the call if the client is destroyed
    // first.
    QMetaObject::invokeMethod(
        this, [response, completion] { completion(response); }, Qt::QueuedConnection);
}

HttpTransport* HttpClient::transport(QString& error)
{
    if (m_transport)
        return m_transport.get();
    // A loader of its own each time: one that failed keeps its failure.
    const QString path = ResourceLocations::moduleDirectory() + QStringLiteral("/quillbin_http_transport.so");
    QPluginLoader loader(path);
    // instance() is null when loading fails, and the cast is null for a plugin of another kind;
    // isLoaded() then picks the message. Destroying the loader does not unload the library, so the
    // transport's code stays in place.
    if (auto* factory = qobject_cast<HttpTransportFactory*>(loader.instance()))
        m_transport = factory->makeTransport();
    else
        error = loader.isLoaded() ? tr("%1 is not Quillbin's network module").arg(path)
                                  : QStringLiteral("%1: %2").arg(path, loader.errorString());
    return m_transport.get();
}
