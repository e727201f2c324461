// Another program that the user drags something out of: a window of its own at (100, 600), 300 by
// 300, which starts a drag when the pointer moves with the button held in it. DRAG_SOURCE_CARRIES says
// what the drag carries: "files" (a local file), "text" or "color". It prints "ready" once its window
// is shown, "drag started" and "drag ended", and ends with its standard input.
#include "support/PrintLine.h"
#include "support/StandardInputLines.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace {

class DragSourceWindow : public QWidget
{
public:
    explicit DragSourceWindow(QString carries)
        : m_carries(std::move(carries))
    {
        setWindowTitle(QStringLiteral("DragSource"));
        setGeometry(100, 600, 300, 300);
        setAutoFillBackground(true);
        setPalette(QPalette(QColor(200, 120, 60)));
    }

protected:
    void showEvent(QShowEvent*) override { printLine("ready"); }

    void mousePressEvent(QMouseEvent* event) override { m_pressedAt = event->position().toPoint(); }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton)
            || (event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        auto* data = new QMimeData;
        if (m_carries == QLatin1String("files"))
            data->setUrls({QUrl::fromLocalFile(QStringLiteral("/etc/hostname"))});
        else if (m_carries == QLatin1String("text"))
            data->setText(QStringLiteral("dragged words"));
        else
            data->setColorData(QColor(Qt::red));
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        printLine("drag started");
        drag->exec(Qt::CopyAction);
        printLine("drag ended");
    }

private:
    QString m_carries;
    QPoint m_pressedAt;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    DragSourceWindow window(qEnvironmentVariable("DRAG_SOURCE_CARRIES"));
    window.show();
    StandardInputLines input([](const QByteArray&) {});
    return app.exec();
}
