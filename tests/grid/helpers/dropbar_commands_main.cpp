// The Drop Bar's commands as the application runs them, on the display and session bus the test
// starts it with, driven by lines on standard input; stacks are named by their position (1 is the
// front stack). Each request is answered with one line:
//   files PATH|PATH...   a new front stack of those files          -> "stored"
//   texts TEXT|TEXT...   a new front stack of those texts          -> "stored"
//   gone PATH            deletes the file (behind the stack's back) -> "gone"
//   click N              clicks the stack, as the grid does        -> "clicked"
//   copy N               the stack's "Copy to Clipboard"           -> "copied"
//   reveal N             the stack's "Show in File Manager"              -> "revealed"
//   rename N             the stack's "Name Stack"                  -> "asked"
//   name? N              the stack's name                          -> "name NAME" or "name none"
// Closing the grid prints "grid closed"; an alert prints "alert TITLE: MESSAGE" and is answered at once.
#include "engine/EngineHooks.h"
#include "engine/dispatch/EventsHandler.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarStackCommands.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/DropbarStartup.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/WidgetPresenters.h"
#include "support/StandardInputLines.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

void answer(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    WidgetPresenters::install();
    // As in the application, which lives in the tray: closing the naming alert ends nothing.
    QApplication::setQuitOnLastWindowClosed(false);
    UserDefaults::standardUserDefaults().registerDefaultsFromFile(
        ResourceLocations::resourcePath(QStringLiteral("DefaultUserDefaults.plist")));
    EngineHooks::shared().grid.closeGrid.set([] { answer(QStringLiteral("grid closed")); });
    AlertHelper::setPresenter([](const AlertHelper::Alert& alert) {
        answer(QStringLiteral("alert %1: %2")
                   .arg(alert.title, alert.message)
                   .replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return 0;
    });
    DropbarStartup::applicationDidFinishLaunching();
    DropbarController& dropbar = DropbarController::sharedDropbarController();
    EventsHandler events;

    const auto stackAt = [&dropbar](const QByteArray& position) {
        const qsizetype index = position.toLongLong();
        return index > 0 && index < dropbar.numDropbars() ? dropbar.dropBarGridActions().at(index) : GridActionPtr();
    };

    StandardInputLines input([&](const QByteArray& line) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray verb = line.left(space);
        const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
        if (verb == "files" || verb == "texts") {
            DropbarAddRequest request;
            for (const QString& part : QString::fromUtf8(argument).split(QLatin1Char('|'))) {
                if (verb == "files")
                    request.urls.append(QUrl::fromLocalFile(part));
                else
                    request.texts.append(part);
            }
            request.title = verb == "files" ? DropbarStacks::fileTitle(request.urls.first().path()) : QString();
            request.completion = [](bool) {
                answer(QStringLiteral("stored"));
            };
            dropbar.addItemsToDropbar(std::move(request));
            return;
        }
        if (verb == "gone") {
            QFile::remove(QString::fromUtf8(argument));
            answer(QStringLiteral("gone"));
            return;
        }
        const GridActionPtr stack = stackAt(argument);
        if (!stack) {
            answer(QStringLiteral("no such stack"));
            return;
        }
        // What hovering or a right click does before any command.
        dropbar.setCurrentGridAction(stack);
        if (verb == "click") {
            events.performActionClick(stack);
            answer(QStringLiteral("clicked"));
        } else if (verb == "copy") {
            dropbar.stackCommands().copyToClipboardFromDropBar();
            answer(QStringLiteral("copied"));
        } else if (verb == "reveal") {
            dropbar.stackCommands().showInFinder(stack->aId());
            answer(QStringLiteral("revealed"));
        } else if (verb == "rename") {
            dropbar.stackCommands().renameStack();
            answer(QStringLiteral("asked"));
        } else if (verb == "name?") {
            const QVariantMap stored
                = dropbar.dropbars().at(dropbar.dropBarIndexWithGridActionId(stack->aId())).toMap();
            answer(DropbarStacks::hasName(stored)
                       ? QStringLiteral("name ") + stored.value(DropbarKeys::kName).toString()
                       : QStringLiteral("name none"));
        }
    });
    return app.exec();
}
