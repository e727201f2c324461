// A small window of another program that starts a drag when pressed, for tests that drive the
// pointer with xdotool: QUILLBIN_DRAG_FILE offers a local file, QUILLBIN_DRAG_URL a web link and
// QUILLBIN_DRAG_PNG the bytes of a PNG file without any file name; QUILLBIN_DRAG_FILE_MANAGER_TYPES adds
// to the file the types a file manager's drag carries; QUILLBIN_DRAG_WITHHELD_TEXT names plain text
// but hands nothing over when asked for it. It prints "ready X Y" (the middle of its window, global)
// once shown, and "dropped ACTION" when a drag ends: the action the target last offered, which is all
// Qt tells. With QUILLBIN_DRAG_REPORT_STATUS set it prints "status" each time the drop target answers
// where the pointer is; with QUILLBIN_DRAG_REPORT_FINISHED set, what the target answered the drop
// (XdndFinished): "finished taken" or "finished refused". It ends with its input.
#include "support/StandardInputLines.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// Names plain text, as a program does that offers what it cannot give once asked.
class WithheldText : public QMimeData
{
public:
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& format) const override { return format == QLatin1String("text/plain"); }

protected:
    QVariant retrieveData(const QString&, QMetaType) const override { return {}; }
};

QMimeData* dragData()
{
    if (qEnvironmentVariableIsSet("QUILLBIN_DRAG_WITHHELD_TEXT"))
        return new WithheldText;
    auto* data = new QMimeData;
    if (qEnvironmentVariableIsSet("QUILLBIN_DRAG_FILE"))
        data->setUrls({QUrl::fromLocalFile(qEnvironmentVariable("QUILLBIN_DRAG_FILE"))});
    // A file manager's drag names more types than the file list, and so lists them all on its window
    // for anyone to read.
    if (qEnvironmentVariableIsSet("QUILLBIN_DRAG_FILE_MANAGER_TYPES")) {
        const QByteArray url = QUrl::fromLocalFile(qEnvironmentVariable("QUILLBIN_DRAG_FILE")).toEncoded();
        data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url);
        data->setData(QStringLiteral("x-special/gnome-icon-list"), url + "\r\n");
        data->setData(QStringLiteral("application/x-kde-suggestedfilename"), QUrl(url).fileName().toUtf8());
    }
    if (qEnvironmentVariableIsSet("QUILLBIN_DRAG_URL"))
        data->setUrls({QUrl(qEnvironmentVariable("QUILLBIN_DRAG_URL"))});
    if (qEnvironmentVariableIsSet("QUILLBIN_DRAG_PNG")) {
        QFile png(qEnvironmentVariable("QUILLBIN_DRAG_PNG"));
        if (png.open(QIODevice::ReadOnly))
            data->setData(QStringLiteral("image/png"), png.readAll());
    }
    return data;
}

// The target's answers, which QDrag::exec does not pass on. Qt sends the target the pointer's next
// place only once the target has answered the last one, so a test that lets go before an answer drops
// where the target last heard the pointer was: the "status" lines let it wait for the answers instead.
class TargetAnswers : public QAbstractNativeEventFilter
{
public:
    TargetAnswers()
    {
        if (qEnvironmentVariableIsSet("QUILLBIN_DRAG_REPORT_STATUS"))
            m_status = atom("XdndStatus");
        if (qEnvironmentVariableIsSet("QUILLBIN_DRAG_REPORT_FINISHED"))
            m_finished = atom("XdndFinished");
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (eventType != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (m_status != XCB_ATOM_NONE && client->type == m_status)
            std::printf("status\n");
        else if (m_finished != XCB_ATOM_NONE && client->type == m_finished)
            std::printf("finished %s\n", client->data.data32[1] & 1 ? "taken" : "refused");
        std::fflush(stdout);
        return false;
    }

private:
    static xcb_atom_t atom(const char* name)
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return XCB_ATOM_NONE;
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return found;
    }

    xcb_atom_t m_status = XCB_ATOM_NONE;
    xcb_atom_t m_finished = XCB_ATOM_NONE;
};

class DragSource : public QWidget
{
protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        drag->setMimeData(dragData());
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("dropped %d\n", int(action));
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TargetAnswers answers;
    app.installNativeEventFilter(&answers);
    DragSource window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setStyleSheet(QStringLiteral("background: #3a7"));
    window.setGeometry(40, 600, 120, 120);
    window.show();
    QTimer::singleShot(300, &window, [&window] {
        const QPoint middle = window.mapToGlobal(window.rect().center());
        std::printf("ready %d %d\n", middle.x(), middle.y());
        std::fflush(stdout);
    });
    StandardInputLines input([](const QByteArray&) {});
    return app.exec();
}
