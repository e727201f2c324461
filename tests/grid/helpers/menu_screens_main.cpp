// Shows the main grid with its menus on the display it is started on, for screenshots. It prints
// "ready X Y W H" (the grid window's frame) once the grid is open, then acts on lines read on
// standard input and answers each with one line:
//   status TEXT    shows the grid's status line                         -> "done"
//   gear           pops the gear menu up                                -> "done"
//   shared         remembers a shared URL and pops the Recently Shared menu up -> "done"
//   rows           the gear menu's rows, "|" between them               -> "rows A|B|..."
//   button         the Recently Shared button's frame on the screen      -> "button X Y W H"
//   close          closes every menu                                    -> "done"
#include "engine/database/GridDatabase.h"
#include "engine/recentlyshared/RecentlySharedController.h"
#include "grid/controller/GridController.h"
#include "grid/menus/RecentlySharedMenuController.h"
#include "grid/menus/SettingsMenuController.h"
#include "grid/status/GridStatusMessageController.h"
#include "grid/window/GridWindow.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/WidgetPresenters.h"
#include "support/StandardInputLines.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <QTimer>

#include <cstdio>

namespace {

void answer(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QStringList rows(const QMenu* menu)
{
    QStringList shown;
    for (const QAction* action : menu->actions())
        shown.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return shown;
}

// "X Y W H" of an item of the open grid, on the screen.
QString onScreen(GridController& controller, const QGraphicsItem* item)
{
    const QGraphicsView* view = controller.gridWindow()->gridView();
    const QRect frame = view->mapFromScene(item->sceneBoundingRect()).boundingRect();
    const QPoint topLeft = view->viewport()->mapToGlobal(frame.topLeft());
    return QStringLiteral("%1 %2 %3 %4").arg(topLeft.x()).arg(topLeft.y()).arg(frame.width()).arg(frame.height());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    WidgetPresenters::install();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.registerDefaultsFromFile(ResourceLocations::resourcePath(QStringLiteral("DefaultUserDefaults.plist")));
    GridDatabase::sharedGridDatabase().loadDatabase();
    GridController controller(nullptr, nullptr);
    controller.prepareGrid();
    QTimer::singleShot(500, [&controller] {
        controller.openGrid();
        QTimer::singleShot(800, [&controller] {
            const QRect frame = controller.gridWindow()->geometry();
            answer(QStringLiteral("ready %1 %2 %3 %4")
                       .arg(frame.x())
                       .arg(frame.y())
                       .arg(frame.width())
                       .arg(frame.height()));
        });
    });

    StandardInputLines input([&controller](const QByteArray& line) {
        const QString text = QString::fromUtf8(line);
        const QString command = text.section(QLatin1Char(' '), 0, 0);
        SettingsMenuController& gear = SettingsMenuController::sharedSettingsMenuController();
        if (command == QLatin1String("status")) {
            GridStatusMessageController::sharedGridStatusMessageController().showStatusMessage(
                text.section(QLatin1Char(' '), 1));
        } else if (command == QLatin1String("gear")) {
            gear.settingsButton()->performAction();
        } else if (command == QLatin1String("shared")) {
            QImage icon(32, 32, QImage::Format_ARGB32);
            icon.fill(QColor(40, 120, 220));
            RecentlySharedController::sharedRecentlySharedController().addItem(RecentlySharedController::entryWithItem(
                QStringLiteral("https://e.example/a1b2"), QStringLiteral("https://e.example/a1b2"),
                QStringLiteral("Shorten URL"), 1, icon));
            RecentlySharedMenuController::sharedRecentlySharedMenuController().recentlySharedButton()->performAction();
        } else if (command == QLatin1String("rows")) {
            answer(QStringLiteral("rows ") + rows(gear.settingsMenu()).join(QLatin1Char('|')));
            return;
        } else if (command == QLatin1String("button")) {
            answer(
                QStringLiteral("button ")
                + onScreen(controller,
                           RecentlySharedMenuController::sharedRecentlySharedMenuController().recentlySharedButton()));
            return;
        } else if (command == QLatin1String("close")) {
            gear.settingsMenu()->close();
            RecentlySharedMenuController::sharedRecentlySharedMenuController().recentlySharedMenu()->close();
        }
        answer(QStringLiteral("done"));
    });
    return app.exec();
}
