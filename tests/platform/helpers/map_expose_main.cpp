// A green window shown as the grid shows its own, that reports every exposure Qt hands it, driven by
// lines on its standard input:
//   "show"     shows the window at 100,100 (200 by 150) with the server's own exposures of the mapping
//              skipped
//   "settle"   answers "settled" once the server has answered a request sent after the line, and the
//              events it sent before that answer have been handled
//   "redraw"   has the X server expose the whole window anew (a ClearArea that asks for exposures)
//   "hide"     hides the window
// Every exposure that shows part of the window prints "expose WIDTHxHEIGHT".
#include "platform/widgets/MapExposure.h"
#include "support/PrintLine.h"
#include "support/StandardInputLines.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QExposeEvent>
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
        if (event->type() == QEvent::Expose && watched == windowHandle()) {
            const QRect exposed = static_cast<QExposeEvent*>(event)->region().boundingRect();
            if (!exposed.isEmpty())
                printLine(QStringLiteral("expose %1x%2").arg(exposed.width()).arg(exposed.height()));
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::green); }
};

xcb_connection_t* qtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    GreenWindow window;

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
            std::free(xcb_get_input_focus_reply(qtConnection(), xcb_get_input_focus(qtConnection()), nullptr));
            // Qt reads the events on a thread of its own and hands them over through the main loop.
            QElapsedTimer handling;
            handling.start();
            while (handling.elapsed() < 300)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            printLine(QStringLiteral("settled"));
        }
    });
    return app.exec();
}
