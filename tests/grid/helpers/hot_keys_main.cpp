// The grid's global shortcuts registered as the application registers them, with actions that print
// "toggle grid" and "pop out"; driven by lines on its standard input:
//   "set NAME KEYS"  stores KEYS (Qt's portable text, "" for none) under the defaults key NAME, as the
//                    settings' recorder does; answers "stored"
//   "option?"        answers "option yes" or "option no": whether the toggle shortcut holds Alt
// It registers the defaults F3 and F4 before anything is stored, and prints "registered" once the
// shortcuts are registered.
#include "grid/hotkeys/HotKeyRegistration.h"
#include "grid/hotkeys/HotKeys.h"
#include "grid/hotkeys/ShortcutHelper.h"
#include "platform/os/UserDefaults.h"
#include "support/PrintLine.h"
#include "support/StandardInputLines.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.registerDefaults({{HotKeys::kToggleGridShortcutKey, QStringLiteral("F3")},
                               {HotKeys::kPopOutDropBarShortcutKey, QStringLiteral("F4")}});
    HotKeyRegistration::shared().registerShortcuts({{HotKeys::kToggleGridShortcutKey, "Toggle",
                                                     [] {
                                                         printLine("toggle grid");
                                                     }},
                                                    {HotKeys::kPopOutDropBarShortcutKey, "Pop out", [] {
                                                         printLine("pop out");
                                                     }}});
    printLine("registered");

    StandardInputLines input([&](const QByteArray& line) {
        const QList<QByteArray> words = line.split(' ');
        if (words.value(0) == "set") {
            defaults.setValue(QString::fromUtf8(words.value(1)), QString::fromUtf8(words.value(2)));
            printLine("stored");
        } else if (words.value(0) == "option?") {
            printLine(ShortcutHelper::toggleGridHasOption() ? "option yes" : "option no");
        }
    });
    return app.exec();
}
