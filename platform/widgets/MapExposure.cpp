#include "MapExposure.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// The windows shown last, each with a request sent right after its show(). An Expose the server made
// before it took that request asks for nothing Qt's paint of the whole window, which it sends after
// the request, does not cover.
class MappingExposureFilter : public QAbstractNativeEventFilter
{
public:
    void skipUntil(xcb_window_t window, uint32_t sequence) { m_markers.insert(window, sequence); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (m_markers.isEmpty() || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_EXPOSE)
            return false;
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        const auto marker = m_markers.constFind(expose->window);
        if (marker == m_markers.constEnd())
            return false;
        // Sequence numbers wrap; the difference tells which came first.
        const bool beforeMarker = static_cast<int32_t>(event->full_sequence - *marker) < 0;
        // The last event of a batch says so by its count; whatever comes after it is news.
        if (!beforeMarker || expose->count == 0)
            m_markers.erase(marker);
        return beforeMarker;
    }

private:
    QHash<xcb_window_t, uint32_t> m_markers;
};

} // namespace

void MapExposure::skipServerExposuresOfMapping(QWidget* window)
{
    // The offscreen platform answers for X11 too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb") || !window->isWindow())
        return;
    static MappingExposureFilter* filter = [] {
        auto* made = new MappingExposureFilter;
        qGuiApp->installNativeEventFilter(made);
        return made;
    }();
    const auto id = static_cast<xcb_window_t>(window->winId());
    filter->skipUntil(id, xcb_no_operation(connection).sequence);
}
