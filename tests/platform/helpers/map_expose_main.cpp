// A green window shown as the grid shows its own, that reports every exposure Qt hands it, driven by
// lines on its standard input:
//   "show"     shows the window at 100,100 (200 by 150) with the server's own exposures of the mapping
//              skipped
//   "settle"   answers "settled" once Qt has handed over every exposure of what happened before the
//              line: the window sends itself a message through the X server, which comes behind
//              every event the server made before it
//   "redraw"   has the X server expose the whole window anew (a ClearArea that asks for exposures)
//   "hide"     hides the window
// Every exposure that shows the window prints "expose WIDTHxHEIGHT".
#include "platform/widgets/MapExposure.h"
#include "support/PrintLine.h"
#include "support/StandardInputLines.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

class GreenWindow : public QWidget
{
public:
    GreenWindow()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool)
    {
        setGeometry(100, 100, 200, 150);
        winId();
        windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An exposure that shows the window leaves it exposed; the one of its hiding does not.
        if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
            printLine(QStringLiteral("expose %1x%2").arg(width()).arg(height()));
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::green); }
};

xcb_connection_t* qtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t settleAtom()
{
    static const xcb_atom_t atom = [] {
        const char name[] = "QUILLBIN_TEST_SETTLE";
        xcb_intern_atom_reply_t* reply
            = xcb_intern_atom_reply(qtConnection(), xcb_intern_atom(qtConnection(), 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t interned = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return interned;
    }();
    return atom;
}

// Answers "settled" for the message "settle" sends: Qt hands a batch of the server's events over to
// the windows before it turns to calls queued while it read them.
class SettleFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE
            || reinterpret_cast<const xcb_client_message_event_t*>(event)->type != settleAtom())
            return false;
        QMetaObject::invokeMethod(
            qApp, [] { printLine(QStringLiteral("settled")); }, Qt::QueuedConnection);
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    GreenWindow window;
    SettleFilter settle;
    app.installNativeEventFilter(&settle);

    StandardInputLines input([&window](const QByteArray& line) {
        if (line == "show") {
            window.show();
            MapExposure::skipServerExposuresOfMapping(&window);
        } else if (line == "hide") {
            window.hide();
        } else if (line == "redraw") {
            xcb_clear_area(qtConnection(), 1, static_cast<xcb_window_t>(window.winId()), 0, 0, 0, 0);
            xcb_flush(qtConnection());
        } else if (line == "settle") {
            xcb_client_message_event_t message = {};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = static_cast<xcb_window_t>(window.winId());
            message.type = settleAtom();
            xcb_send_event(qtConnection(), 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&message));
            xcb_flush(qtConnection());
        }
    });
    return app.exec();
}
