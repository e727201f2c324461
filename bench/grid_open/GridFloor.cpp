#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QThreadPool>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

// The least a Qt program that opens a grid of icons on a global key costs: it grabs F3 on the X server,
// shows a tray icon, and shows or hides a frameless translucent window of the grid's size hanging under
// the tray icon (under the pointer when there is no tray), growing and fading in over 200 ms as the
// grid does. At its first opening it shows at once with empty cells, decodes the icon files named on
// its command line and scales them to the size the grid draws its icons at, on a thread for each core,
// and paints each icon as it arrives, as the grid fills in its icons; later openings show the pictures
// it kept. bench_grid_open measures Quillbin's grid beside it. Prints "ready" once the key is grabbed
// and the tray icon shown.
namespace {

// The grid of 50 items at its default icon size on a 1280 by 1024 screen: 10 columns of 64 px icons.
constexpr int kWidth = 845;
constexpr int kHeight = 741;
constexpr int kColumns = 10;
constexpr int kCellWidth = 79;
constexpr int kCellHeight = 100;
constexpr int kItemsTop = 210;
// What the grid draws of a 64 px icon: the picture leaves a margin around it.
constexpr int kIconSide = 52;
constexpr int kAnimationMilliseconds = 200;
// The grid's first frame is that of one display frame into its animation.
constexpr int kFrameMilliseconds = 16;
constexpr qreal kClosedScale = 0.1;
constexpr xcb_keysym_t kF3 = 0xffc0;

class FloorWindow : public QWidget
{
public:
    FloorWindow(QStringList files, const QSystemTrayIcon& tray)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
        , m_files(std::move(files))
        , m_tray(tray)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        resize(kWidth, kHeight);
        m_opening.setDuration(kAnimationMilliseconds);
        m_opening.setStartValue(0.0);
        m_opening.setEndValue(1.0);
        m_opening.setEasingCurve(QEasingCurve::InOutQuad);
        QObject::connect(&m_opening, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    ~FloorWindow() override
    {
        // No decoding thread may hand a picture to a window that is gone.
        QThreadPool::globalInstance()->waitForDone();
    }

    void toggle()
    {
        if (isVisible()) {
            m_opening.stop();
            hide();
            return;
        }
        if (m_pictures.empty())
            decode();
        const QRect item = m_tray.geometry();
        const QPoint anchor = item.isEmpty() ? QCursor::pos() : QPoint(item.center().x(), item.bottom());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const int left = std::clamp(anchor.x() - kWidth / 2, screen.left(), screen.right() + 1 - kWidth);
        move(left, anchor.y());
        m_anchor = QPointF(anchor.x() - left, 0);
        m_opening.setCurrentTime(0);
        m_opening.start();
        m_opening.setCurrentTime(kFrameMilliseconds);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal progress = m_opening.currentValue().toReal();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(progress);
        const qreal scale = kClosedScale + (1 - kClosedScale) * progress;
        painter.translate(m_anchor);
        painter.scale(scale, scale);
        painter.translate(-m_anchor);
        painter.setBrush(QColor(232, 232, 232, 250));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(rect().adjusted(0, 12, 0, 0), 8, 8);
        painter.setPen(QColor(90, 90, 90));
        for (std::size_t item = 0; item < m_pictures.size(); ++item) {
            const int column = int(item) % kColumns;
            const int row = int(item) / kColumns;
            const QRect cell(20 + column * kCellWidth, kItemsTop + row * kCellHeight, kCellWidth, kCellHeight);
            if (!m_pictures[item].isNull())
                painter.drawImage(QPoint(cell.center().x() - kIconSide / 2, cell.top()), m_pictures[item]);
            painter.drawText(QRect(cell.left(), cell.top() + kIconSide + 4, cell.width(), 18), Qt::AlignCenter,
                             QStringLiteral("Action %1").arg(item + 1));
        }
    }

private:
    // Each picture is handed to the main thread as it is done and painted at once, as the grid fills in
    // its icons after its first frame.
    void decode()
    {
        m_pictures.resize(std::size_t(m_files.size()));
        for (qsizetype index = 0; index < m_files.size(); ++index) {
            // A copy read here, on the main thread: the pool's threads never touch the shared list.
            const QString file = m_files.at(index);
            QThreadPool::globalInstance()->start([this, index, file] {
                QImage picture(file);
                picture.convertTo(QImage::Format_ARGB32_Premultiplied);
                QImage scaled = picture.scaled(kIconSide, kIconSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                QMetaObject::invokeMethod(
                    this,
                    [this, index, scaled = std::move(scaled)] {
                        m_pictures[std::size_t(index)] = scaled;
                        update();
                    },
                    Qt::QueuedConnection);
            });
        }
    }

    QStringList m_files;
    const QSystemTrayIcon& m_tray;
    std::vector<QImage> m_pictures;
    QVariantAnimation m_opening;
    QPointF m_anchor;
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
    // F3 alone, whatever the state of Caps Lock and Num Lock: the window manager keeps F3 with other
    // modifiers for itself.
    for (const int locks : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}) {
        xcb_generic_error_t* error
            = xcb_request_check(connection,
                                xcb_grab_key_checked(connection, 1, root, uint16_t(locks), keycode, XCB_GRAB_MODE_ASYNC,
                                                     XCB_GRAB_MODE_ASYNC));
        if (error) {
            free(error);
            std::fprintf(stderr, "F3 is grabbed by another program\n");
            return 1;
        }
    }
    QPixmap picture(22, 22);
    picture.fill(Qt::darkCyan);
    QSystemTrayIcon tray {QIcon(picture)};
    tray.show();
    QStringList files = QApplication::arguments();
    files.removeFirst();
    FloorWindow window(std::move(files), tray);
    F3Filter filter(keycode, window);
    app.installNativeEventFilter(&filter);
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}
