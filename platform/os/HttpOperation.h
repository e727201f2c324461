#pragma once

#include <QObject>

// A request of HttpClient in flight, as its caller holds it: by QPointer, since the operation deletes
// itself once its completion has run. It is a QObject only for that weak reference and for its lifetime
// under the transport; it declares no signals, so the network module needs nothing of this library.
class HttpOperation : public QObject
{
public:
    // Ends the request with HttpFailure::Cancelled: nothing more is reported but the completion, which
    // runs from the event loop after this returns; a download's partial file is removed. Does nothing
    // once the request has ended.
    virtual void cancel() = 0;
};
