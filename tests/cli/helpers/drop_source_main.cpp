// A small window of another program that starts a drag when pressed, for tests that drive the
// pointer with xdotool: QUILLBIN_DRAG_FILE offers a local file, QUILLBIN_DRAG_URL a web link and
// QUILLBIN_DRAG_PNG the bytes of a PNG file without any file name; QUILLBIN_DRAG_FILE_MANAGER_TYPES adds
// to the file the types a file manager's drag carries. It prints "ready X Y" (the middle of
// its window, global) once shown, and "dropped ACTION" when a drag ends. It ends with its input.
#include "support/StandardInputLines.h"

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

QMimeData* dragData()
{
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
