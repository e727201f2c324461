// Stands in for the pinned Drop Bar under the pinned-grid keys, driven by lines on its standard input:
//   "add" / "remove"    grabs or gives back the keys; answers "added" / "removed"
//   "over yes|no"       whether the pointer is over the pinned grid; answers "over yes|no"
//   "window"            shows a focused window of its own, answers "window shown"; a key reaching it
//                       prints "typed KEY", as it would reach the program under the pointer
//   "keys?"             answers "keys yes" or "keys no": whether Space is grabbed
// The keys acting print "quick look", "remove item" and "rename".
#include "grid/hotkeys/GlobalSpaceKeyHandler.h"
#include "support/StandardInputLines.h"
#include "support/TypingWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool over = true;
    GlobalSpaceKeyHandler& handler = GlobalSpaceKeyHandler::shared();
    handler.setPinnedGrid({[&over] { return over; }, [] { printLine("quick look"); }, [] { printLine("remove item"); },
                           [] {
                               printLine("rename");
                           }});
    TypingWindow window;

    StandardInputLines input([&](const QByteArray& line) {
        if (line == "add") {
            handler.addSecondaryGridKeyHotkeys();
            printLine("added");
        } else if (line == "remove") {
            handler.removeSecondaryGridHotkeys();
            printLine("removed");
        } else if (line.startsWith("over ")) {
            over = line == "over yes";
            printLine(QString::fromUtf8(line));
        } else if (line == "window") {
            window.setGeometry(0, 0, 400, 300);
            window.show();
            printLine("window shown");
        } else if (line == "keys?") {
            printLine(handler.hasSecondaryGridKeys() ? "keys yes" : "keys no");
        }
    });
    return app.exec();
}
