/*
 * Checks that a drag begun by another X client is noticed and its data types are reported. Each
 * case starts its own display, runs the drag_watch helper on it and waits until the helper says it
 * is monitoring. A DragSourceClaim then takes the drag selection over a separate connection and
 * refuses to hand out data, so the types can only be learned from the property on its window. The
 * helper's second output line shows what it found.
 */
#include "support/HelperProcess.h"
#include "support/TestDisplay.h"

#include <QProcessEnvironment>
#include <QSocketNotifier>

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

namespace {

const QStringList kTypes {"text/uri-list", "x-special/gnome-copied-files", "x-special/gnome-icon-list",
                          "application/x-kde-suggestedfilename"};

// Says when the source puts its types on its window: before it owns the selection, while it
// handles the first request for data, or not at all.
enum class TypeList { BeforeTheClaim, AfterTheFirstQuestion, Never };

// Another program's drag on its own X connection: it claims the drag's selection, refuses every
// question about its data (as a source does once its drag has moved on and the time asked about is no
// longer its own), and lists its four types on its window at the moment the case says.
class DragSourceClaim
{
public:
    DragSourceClaim(const QString& display, TypeList typeList)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
        , m_typeList(typeList)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        // The window is never mapped. It is there to own the selection and to carry the type list.
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (typeList == TypeList::BeforeTheClaim)
            listTypes();
        // The types, if listed early, are set before this claim, so a watcher that reacts to the
        // new owner finds them already there. The flush is needed because xcb otherwise keeps
        // requests in its buffer.
        xcb_set_selection_owner(m_connection, m_window, atom("XdndSelection"), XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        // Requests are answered from the Qt event loop, so the source replies only while this
        // process lets that loop run.
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { answerQuestions(); });
    }

    ~DragSourceClaim()
    {
        // The notifier goes first because it watches the connection's descriptor, which
        // disconnecting closes.
        m_notifier.reset();
        xcb_disconnect(m_connection);
    }

    int questions() const { return m_questions; }

private:
    // Waits for the server's reply and creates the atom if it does not exist yet. A failed request
    // gives XCB_ATOM_NONE, and the reply belongs to the caller, who frees it.
    xcb_atom_t atom(const QString& name) const
    {
        const QByteArray bytes = name.toLatin1();
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(bytes.size()), bytes.constData()), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    void listTypes()
    {
        std::vector<xcb_atom_t> atoms;
        for (const QString& type : kTypes)
            atoms.push_back(atom(type));
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("XdndTypeList"), XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.data());
    }

    void answerQuestions()
    {
        // One wake-up can stand for several events, so the queue is drained. This also catches
        // events that xcb read in while listTypes waited for its atom replies.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The mask removes the top bit, which marks events sent by another client, and leaves
            // the event type.
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
                // The types are listed before the refusal goes out. The server handles one
                // connection's requests in order, so a watcher that looks again after being
                // refused finds them.
                if (m_questions++ == 0 && m_typeList == TypeList::AfterTheFirstQuestion)
                    listTypes();
                xcb_selection_notify_event_t refusal;
                std::memset(&refusal, 0, sizeof refusal);
                refusal.response_type = XCB_SELECTION_NOTIFY;
                refusal.time = request->time;
                refusal.requestor = request->requestor;
                refusal.selection = request->selection;
                refusal.target = request->target;
                // No property means the request was refused; the other fields repeat the request
                // so that the asker can match the reply to it.
                refusal.property = XCB_ATOM_NONE;
                xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&refusal));
                xcb_flush(m_connection);
            }
            std::free(event);
        }
    }

    xcb_connection_t* m_connection;
    TypeList m_typeList;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    int m_questions = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

struct ListingCase
{
    const char* name;
    TypeList typeList;
    QString expected;
};

class GlobalDragMonitorTypes : public ::testing::TestWithParam<ListingCase>
{
};

// The strip shows for a drag of files or text, which it tells by the types the drag's source lists,
// whenever it lists them; a source that neither lists nor answers tells nothing.
TEST_P(GlobalDragMonitorTypes, LearnsTheTypesTheSourceLists)
{
    TestDisplay display;
    ASSERT_TRUE(display.isRunning());
    QProcessEnvironment variables;
    variables.insert("QT_QPA_PLATFORM", "xcb");
    variables.insert("DISPLAY", display.name());
    HelperProcess watcher("drag_watch", variables);
    // The claim has to come after this line, or the drag could start before the helper is
    // listening.
    ASSERT_EQ(watcher.waitForLines(1), QStringList {"monitoring yes"});

    DragSourceClaim source(display.name(), GetParam().typeList);
    // value(1) gives an empty string if the second line never comes, so the comparison fails
    // instead of reading past the list. With no types listed, the line expected is "started " with
    // nothing after the space.
    EXPECT_EQ(watcher.waitForLines(2).value(1), "started " + GetParam().expected);
}

// Early and late listing must give the same four types in the same order, joined by commas; only
// the source that stays silent gives an empty list.
const ListingCase kListings[] = {
    {"ListedBeforeTheClaim", TypeList::BeforeTheClaim, kTypes.join(',')},
    {"ListedAfterTheClaim", TypeList::AfterTheFirstQuestion, kTypes.join(',')},
    {"NeverListed", TypeList::Never, ""},
};

INSTANTIATE_TEST_SUITE_P(Sources, GlobalDragMonitorTypes, ::testing::ValuesIn(kListings), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
