#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

// The least a Qt program that opens a grid on a global key costs: it grabs F3 on the X server and
// shows or hides a frameless translucent 640 by 420 window with 50 painted items under the pointer.
// bench_grid_open measures Quillbin's grid beside it. Prints "ready" once the key is grabbed.
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 420;
constexpr int kItems = 50;
constexpr int kColumns = 10;
constexpr xcb_keysym_t kF3 = 0xffc0;

class FloorWindow : public QWidget
{
public:
    FloorWindow()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        resize(kWidth, kHeight);
    }

    void toggle()
    {
        if (isVisible()) {
            hide();
            return;
        }
        const QPoint pointer = QCursor::pos();
        move(pointer.x() - kWidth / 2, pointer.y() + 12);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(30, 30, 30, 220));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(rect(), 12, 12);
        const int cell = kWidth / kColumns;
        for (int item = 0; item < kItems; ++item) {
            const QRect frame((item % kColumns) * cell + 8, (item / kColumns) * 80 + 8, cell - 16, 48);
            painter.setBrush(QColor::fromHsv(item * 7 % 360, 160, 220));
            painter.drawRoundedRect(frame, 8, 8);
            painter.setPen(Qt::white);
            painter.drawText(QRect(frame.left() - 4, frame.bottom() + 2, cell - 8, 18), Qt::AlignCenter,
                             QStringLiteral("Item %1").arg(item + 1));
            painter.setPen(Qt::NoPen);
        }
    }
};

class F3Filter : public QAbstractNativeEventFilter
{
public:
    F3Filter(xcb_keycode_t keycode, FloorWindow& window)
        : m_keycode(keycode)
        , m_window(window)
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        if (reinterpret_cast<const xcb_key_press_event_t*>(event)->detail != m_keycode)
            return false;
        m_window.toggle();
        return true;
    }

private:
    xcb_keycode_t m_keycode;
    FloorWindow& m_window;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    auto* native = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!native) {
        std::fprintf(stderr, "not on X11\n");
        return 1;
    }
    xcb_connection_t* connection = native->connection();
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, kF3);
    if (!keycodes || keycodes[0] == XCB_NO_SYMBOL) {
        std::fprintf(stderr, "no key for F3\n");
        return 1;
    }
    const xcb_keycode_t keycode = keycodes[0];
    free(keycodes);
    xcb_key_symbols_free(symbols);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_generic_error_t* error = xcb_request_check(
        connection,
        xcb_grab_key_checked(connection, 1, root, XCB_MOD_MASK_ANY, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (error) {
        free(error);
        std::fprintf(stderr, "F3 is grabbed by another program\n");
        return 1;
    }
    FloorWindow window;
    F3Filter filter(keycode, window);
    app.installNativeEventFilter(&filter);
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}
