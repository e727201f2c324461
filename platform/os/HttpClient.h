#pragma once

#include "platform/core/SharedInstance.h"
#include "platform/os/HttpFormEncoding.h"
#include "platform/os/HttpOperation.h"
#include "platform/os/HttpRequestOptions.h"
#include "platform/os/HttpResponse.h"
#include "platform/os/HttpTransport.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

// The application's one HTTP client. Requests run on the main thread's event loop; their progress and
// completions run there too, the completion exactly once and never before the call that started the
// request has returned. The network module that carries the requests is loaded by the first one.
//
// Each call returns the operation in flight, to cancel it; it is null when the request failed before it
// started, and its completion then follows all the same. When a context is given and goes, its request
// is cancelled and nothing more of it is reported; nothing is reported either once the client has gone
// (at exit).
class HttpClient : public QObject, public SharedInstance<HttpClient>
{
    Q_OBJECT
public:
    using Completion = HttpTransport::Completion;
    using Progress = HttpTransport::Progress;

    ~HttpClient() override;

    // The body comes back in memory.
    QPointer<HttpOperation>
    get(const QUrl& url, const QObject* context, Completion completion, const HttpRequestOptions& options = {});
    // Sends the fields as a form (application/x-www-form-urlencoded, UTF-8); the answer's body comes back
    // in memory.
    QPointer<HttpOperation> postForm(const QUrl& url,
                                     const HttpFormEncoding::Fields& fields,
                                     const QObject* context,
                                     Completion completion,
                                     const HttpRequestOptions& options = {});
    // Streams the body to the new file fileName in folder, which the caller owns. On success the
    // response's filePath is that file; on failure or cancel there is no file.
    QPointer<HttpOperation> download(const QUrl& url,
                                     const QString& folder,
                                     const QString& fileName,
                                     const QObject* context,
                                     Progress progress,
                                     Completion completion,
                                     const HttpRequestOptions& options = {});

private:
    friend class SharedInstance<HttpClient>;
    HttpClient();

    QPointer<HttpOperation> start(HttpTransport::Request request,
                                  const HttpRequestOptions& options,
                                  const QObject* context,
                                  Completion completion);
    // Ends a request that never started, after the caller returns.
    void fail(HttpFailure failure, const QString& error, const Completion& completion);

    // Null, with the reason in error, when the module cannot be loaded; the next request tries again.
    HttpTransport* transport(QString& error);

    std::unique_ptr<HttpTransport> m_transport;
};
