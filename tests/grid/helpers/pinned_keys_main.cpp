// Stands in for the pinned Drop Bar under the pinned-grid keys, driven by lines on its standard input:
//   "add" / "remove"    grabs or gives back the keys; answers "added" / "removed"
//   "over yes|no"       whether the pointer is over the pinned grid; answers "over yes|no"
//   "window"            shows a focused window of its own, answers "window shown"; a key reaching it
//                       prints "typed KEY", as it would reach the program under the pointer
//   "keys?"             answers "keys yes" or "keys no": whether Space is grabbed
// The keys acting print "quick look", "remove item" and "rename".
#include "grid/hotkeys/GlobalSpaceKeyHandler.h"
#include "support/StandardInputLines.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class TypingWindow : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent* event) override { say("typed " + QKeySequence(event->key()).toString()); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool over = true;
    GlobalSpaceKeyHandler& handler = GlobalSpaceKeyHandler::shared();
    handler.setPinnedGrid({[&over] { return over; }, [] { say("quick look"); }, [] { say("remove item"); },
                           [] {
                               say("rename");
                           }});
    TypingWindow window;

    StandardInputLines input([&](const QByteArray& line) {
        if (line == "add") {
            handler.addSecondaryGridKeyHotkeys();
            say("added");
        } else if (line == "remove") {
            handler.removeSecondaryGridHotkeys();
            say("removed");
        } else if (line.startsWith("over ")) {
            over = line == "over yes";
            say(QString::fromUtf8(line));
        } else if (line == "window") {
            window.setGeometry(0, 0, 400, 300);
            window.show();
            say("window shown");
        } else if (line == "keys?") {
            say(handler.hasSecondaryGridKeys() ? "keys yes" : "keys no");
        }
    });
    return app.exec();
}
