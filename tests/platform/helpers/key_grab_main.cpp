// Grabs keys over the whole X display as the application's hot keys do, driven by lines on its
// standard input:
//   "grab ID KEYS"  answers "grabbed ID", "in use ID" or "unavailable ID" (KEYS as "Alt+F3")
//   "ungrab ID"     answers "ungrabbed ID"
//   "where"         answers "last release at X,Y": where the pointer was as the last key came up
//   "window"        shows a focused window of its own and answers "window shown"; every key it is
//                   then typed prints "typed KEY", as it would reach any other program
// Every grabbed key prints "pressed ID" when it goes down and "released ID" when it comes up.
#include "platform/widgets/GlobalKeyGrabber.h"
#include "support/StandardInputLines.h"
#include "support/TypingWindow.h"

#include <QApplication>
#include <QKeySequence>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    GlobalKeyGrabber grabber;
    QObject::connect(&grabber, &GlobalKeyGrabber::pressed,
                     [](int id) { printLine(QStringLiteral("pressed %1").arg(id)); });
    QPoint lastReleasePointer;
    QObject::connect(&grabber, &GlobalKeyGrabber::released, [&lastReleasePointer](int id, QPoint pointer) {
        lastReleasePointer = pointer;
        printLine(QStringLiteral("released %1").arg(id));
    });
    TypingWindow window;

    StandardInputLines input([&](const QByteArray& line) {
        const QStringList words = QString::fromUtf8(line).split(' ');
        if (words.value(0) == "grab") {
            const int id = words.value(1).toInt();
            switch (grabber.grab(id, QKeySequence(words.value(2))[0])) {
            case GlobalKeyGrabber::GrabResult::Grabbed:
                printLine(QStringLiteral("grabbed %1").arg(id));
                break;
            case GlobalKeyGrabber::GrabResult::InUse:
                printLine(QStringLiteral("in use %1").arg(id));
                break;
            case GlobalKeyGrabber::GrabResult::Unavailable:
                printLine(QStringLiteral("unavailable %1").arg(id));
                break;
            }
        } else if (words.value(0) == "ungrab") {
            grabber.ungrab(words.value(1).toInt());
            printLine("ungrabbed " + words.value(1));
        } else if (words.value(0) == "where") {
            printLine(QStringLiteral("last release at %1,%2").arg(lastReleasePointer.x()).arg(lastReleasePointer.y()));
        } else if (words.value(0) == "window") {
            window.setGeometry(0, 0, 400, 300);
            window.show();
            window.activateWindow();
            printLine("window shown");
        }
    });
    return app.exec();
}
