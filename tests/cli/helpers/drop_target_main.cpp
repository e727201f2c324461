// Another program that things are dragged into: a window of its own at (1150, 550), 300 by 300, that
// takes file URLs and text. QUILLBIN_DROP_ACCEPTS says how it takes a drop: "copy" or "move". It
// prints "ready X Y" (the middle of its window, global) once shown, "offered ACTIONS" when a drag
// enters (the actions its source allows: copy, move, link), then for a drop "files URL..." with the
// file URLs and "text TEXT" with the text (line feeds as "\n"), and "dropped" last. It ends with its
// input.
#include "support/PrintLine.h"
#include "support/StandardInputLines.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

QString actionNames(Qt::DropActions actions)
{
    QStringList names;
    if (actions & Qt::CopyAction)
        names.append(QStringLiteral("copy"));
    if (actions & Qt::MoveAction)
        names.append(QStringLiteral("move"));
    if (actions & Qt::LinkAction)
        names.append(QStringLiteral("link"));
    return names.join(QLatin1Char(' '));
}

class DropTarget : public QWidget
{
public:
    explicit DropTarget(Qt::DropAction accepts)
        : m_accepts(accepts)
    {
        setWindowTitle(QStringLiteral("DropTarget"));
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setStyleSheet(QStringLiteral("background: #37a"));
        setGeometry(1150, 550, 300, 300);
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        printLine(QStringLiteral("offered %1").arg(actionNames(event->possibleActions())));
        event->setDropAction(m_accepts);
        event->accept();
    }

    void dragMoveEvent(QDragMoveEvent* event) override
    {
        event->setDropAction(m_accepts);
        event->accept();
    }

    void dropEvent(QDropEvent* event) override
    {
        const QMimeData* data = event->mimeData();
        if (data->hasUrls()) {
            QStringList urls;
            for (const QUrl& url : data->urls())
                urls.append(url.toString());
            printLine(QStringLiteral("files %1").arg(urls.join(QLatin1Char(' '))));
        }
        if (data->hasText())
            printLine(QStringLiteral("text %1").arg(data->text().replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
        event->setDropAction(m_accepts);
        event->accept();
        printLine("dropped");
    }

private:
    Qt::DropAction m_accepts;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool move = qEnvironmentVariable("QUILLBIN_DROP_ACCEPTS") == QLatin1String("move");
    DropTarget window(move ? Qt::MoveAction : Qt::CopyAction);
    window.show();
    QTimer::singleShot(300, &window, [&window] {
        const QPoint middle = window.mapToGlobal(window.rect().center());
        printLine(QStringLiteral("ready %1 %2").arg(middle.x()).arg(middle.y()));
    });
    StandardInputLines input([](const QByteArray&) {});
    return app.exec();
}
