#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

// The least a desktop program with a tray icon built on Qt Widgets holds in memory: the application
// object, a tray icon with its menu, and the event loop. Quillbin's idle memory is measured beside it.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap picture(22, 22);
    picture.fill(Qt::darkCyan);
    QMenu menu;
    menu.addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
    QSystemTrayIcon tray {QIcon(picture)};
    tray.setContextMenu(&menu);
    tray.show();
    return QApplication::exec();
}
