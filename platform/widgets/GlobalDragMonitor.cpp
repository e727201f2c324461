#include "GlobalDragMonitor.h"

#include "platform/core/Logging.h"
#include "platform/widgets/X11Display.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

GlobalDragMonitor::GlobalDragMonitor(QObject* parent)
    : QObject(parent)
    , m_pointerTimer(new QTimer(this))
{
    m_pointerTimer->setInterval(kPointerInterval);
    connect(m_pointerTimer, &QTimer::timeout, this, [this] {
        followPointer();
        // Events that came while the look waited for its answer wait in the connection's queue, where
        // the socket's notifier does not see them.
        readEvents();
    });
    const std::optional<X11Display::Connection> display = X11Display::connect("watch drags");
    if (!display)
        return;
    xcb_connection_t* connection = display->connection;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) {
        xcb_disconnect(connection);
        qCWarning(lcPlatform) << "The X display has no XFixes: drags in other programs are not seen";
        return;
    }
    std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
    m_xfixesFirstEvent = xfixes->first_event;
    m_connection = connection;
    m_root = display->root;
    m_selectionAtom = internAtom("XdndSelection");
    m_typeListAtom = internAtom("XdndTypeList");
    m_targetsAtom = internAtom("TARGETS");
    m_propertyAtom = internAtom("QUILLBIN_DRAG_TARGETS");
    // A window of its own only to receive the TARGETS of a drag that lists no types on its source.
    m_requestor = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_requestor, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_xfixes_select_selection_input(connection, m_requestor, m_selectionAtom,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    // The button's release ends a drag at once: between two looks at the pointer, a drag may end and
    // the next one begin. The release comes while the drag's source grabs the pointer. Without XInput 2
    // the looks alone tell.
    X11Display::selectRawButtonEvents(*display, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE,
                                      X11Display::UnderOtherGrabs::Sent);
    xcb_flush(connection);

    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &GlobalDragMonitor::readEvents);
}

GlobalDragMonitor::~GlobalDragMonitor()
{
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

QPoint GlobalDragMonitor::pointerPosition() const
{
    if (!m_connection)
        return {};
    const std::optional<X11Display::Pointer> pointer = X11Display::queryPointer({m_connection, m_root});
    return pointer ? pointer->position : m_lastPosition;
}

quint32 GlobalDragMonitor::internAtom(const char* name) const
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const quint32 atom = reply ? reply->atom : quint32(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

QStringList GlobalDragMonitor::atomNames(const quint32* atoms, int count) const
{
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    for (int i = 0; i < count; ++i)
        cookies.push_back(xcb_get_atom_name(m_connection, atoms[i]));
    QStringList names;
    for (const xcb_get_atom_name_cookie_t& cookie : cookies) {
        xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(m_connection, cookie, nullptr);
        if (!reply)
            continue;
        names.append(QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply)));
        std::free(reply);
    }
    return names;
}

void GlobalDragMonitor::readEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        const uint8_t type = event->response_type & 0x7f;
        // The raw event names the device's own button, before any mapping: the pointer's state tells
        // whether the button that holds the drag is up.
        if (X11Display::isRawButtonEvent(event, XCB_INPUT_RAW_BUTTON_RELEASE)) {
            if (m_dragInProgress)
                followPointer();
        } else if (type == m_xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event);
            ownerChanged(notify->owner, notify->selection_timestamp);
        } else if (type == XCB_SELECTION_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
            // A source that refuses a target answers with no target at all: the answers come in the order
            // of the requests, one at a time.
            // An answer carries the time of its request, which tells an answer to a request given up.
            if (notify->requestor == m_requestor && notify->selection == m_selectionAtom && !m_probes.isEmpty()
                && notify->time == m_probeTime)
                probeAnswered(notify->property == m_propertyAtom);
        }
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection)) {
        m_notifier->setEnabled(false);
        qCWarning(lcPlatform) << "Lost the X display connection that watches drags";
    }
}

void GlobalDragMonitor::ownerChanged(quint32 owner, quint32 timestamp)
{
    // A source that quits, or hands the selection on, before it has answered never will, and no drag
    // after it would be seen: a new claim gives up what was asked of the one before and is asked afresh,
    // under its own time. That holds for a claim by the same window too: a source claims anew as its
    // drag moves on, and a program that connects next may be given the window numbers of one that quit.
    if (!m_probes.isEmpty() && (owner != m_probeOwner || timestamp != m_probeTime))
        m_probes.clear();
    // The owner goes when the drag ends, which the button's release says first; some sources claim the
    // selection again as the drag moves on.
    if (owner == XCB_WINDOW_NONE || m_dragInProgress || !m_probes.isEmpty())
        return;
    const QStringList listed = listedTypes(owner);
    if (!listed.isEmpty()) {
        startFollowing(listed);
        return;
    }
    // Sources with three types or fewer name them only to the window under the pointer. Some of those
    // do not answer TARGETS either, but do give the data of a type they carry: asking for the types
    // that matter here one by one tells whether the drag carries them.
    m_probeTime = timestamp;
    m_probeOwner = owner;
    m_probes = {m_targetsAtom};
    for (const char* type : {"text/uri-list", "text/plain;charset=utf-8", "text/plain"})
        m_probes.append(internAtom(type));
    convertNextProbe();
}

QStringList GlobalDragMonitor::listedTypes(quint32 owner) const
{
    xcb_get_property_reply_t* list = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, owner, m_typeListAtom, XCB_ATOM_ATOM, 0, 1024), nullptr);
    const int count = list && list->format == 32 ? xcb_get_property_value_length(list) / 4 : 0;
    const QStringList types
        = count > 0 ? atomNames(static_cast<const quint32*>(xcb_get_property_value(list)), count) : QStringList();
    std::free(list);
    return types;
}

void GlobalDragMonitor::convertNextProbe()
{
    xcb_convert_selection(m_connection, m_requestor, m_selectionAtom, m_probes.constFirst(), m_propertyAtom,
                          m_probeTime);
    xcb_flush(m_connection);
}

void GlobalDragMonitor::probeAnswered(bool answered)
{
    const quint32 target = m_probes.takeFirst();
    xcb_get_property_reply_t* value = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 1, m_requestor, m_propertyAtom, XCB_ATOM_ANY, 0, 1024), nullptr);
    QStringList types;
    if (answered && target == m_targetsAtom) {
        const int count = value && value->format == 32 ? xcb_get_property_value_length(value) / 4 : 0;
        static const QStringList kNotTypes {QStringLiteral("TARGETS"), QStringLiteral("MULTIPLE"),
                                            QStringLiteral("TIMESTAMP"), QStringLiteral("SAVE_TARGETS")};
        const QStringList names
            = count > 0 ? atomNames(static_cast<const quint32*>(xcb_get_property_value(value)), count) : QStringList();
        for (const QString& name : names) {
            if (!kNotTypes.contains(name))
                types.append(name);
        }
    } else if (answered) {
        types = atomNames(&target, 1);
    }
    std::free(value);
    // A source may claim the selection a moment before it lists its types (as Qt does): by the time it
    // has refused every question, the list is there.
    if (types.isEmpty() && m_probes.isEmpty())
        types = listedTypes(m_probeOwner);
    if (!types.isEmpty() || m_probes.isEmpty()) {
        m_probes.clear();
        startFollowing(types);
        return;
    }
    convertNextProbe();
}

void GlobalDragMonitor::startFollowing(const QStringList& types)
{
    m_dragInProgress = true;
    m_lastPosition = pointerPosition();
    m_pointerTimer->start();
    emit dragStarted(types);
}

void GlobalDragMonitor::followPointer()
{
    const std::optional<X11Display::Pointer> pointer = X11Display::queryPointer({m_connection, m_root});
    if (!pointer || !(pointer->mask & XCB_KEY_BUT_MASK_BUTTON_1)) {
        m_pointerTimer->stop();
        m_dragInProgress = false;
        emit dragEnded();
        return;
    }
    if (pointer->position != m_lastPosition) {
        m_lastPosition = pointer->position;
        emit pointerMoved(pointer->position);
    }
}
