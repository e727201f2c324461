/*
 * Starts action editing in a fresh home for each test and gives tests access to its windows,
 * catalogue, database rows and icons. The base fixture is built first and destroyed last, so the
 * home exists throughout the set-up and clean-up here. Shared objects are reset at both ends,
 * which keeps one test's state out of the next.
 */
#include "EditingFixture.h"

#include "action_editing/ActionEditingStartup.h"
#include "action_editing/adding/AddActionController.h"
#include "action_editing/config/ActionConfigController.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/icons/Icons.h"
#include "platform/os/DirectoryLocations.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

EditingFixture::EditingFixture()
{
    // The icon cache of this test's home.
    Icons::resetShared();
    AddActionController::resetShared();
    ActionEditingStartup::applicationDidFinishLaunching();
    observe(NotificationNames::kActionConfigFinished);
}

EditingFixture::~EditingFixture()
{
    // Windows go before the shared controller is reset.
    for (ActionConfigController* window : openWindows())
        delete window;
    AddActionController::resetShared();
    Icons::resetShared();
}

ActionFilePtr EditingFixture::entry(const QString& name)
{
    // Drops the cached catalogue, so that a script written since the last read is found.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    return ActionFileParser::sharedActionFileParser().getActionWithType(name);
}

QString EditingFixture::installUserScript(const QString& name, const QStringList& headerLines)
{
    const QString path = DirectoryLocations::userActionsDirectory() + "/" + name + ".quillbin";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Header lines are written as given, so they must bring their own "# ". Both arguments are
    // filled in together, so a "%1" inside them stays as it is.
    file.write(QStringLiteral("#!/bin/sh\n# Quillbin Action Info\n# Name: %1\n%2\n\necho done\n")
                   .arg(name, headerLines.join('\n'))
                   .toUtf8());
    return path;
}

QList<ActionConfigController*> EditingFixture::openWindows()
{
    // Deferred deletions wait for an event loop, so they are delivered by hand here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<ActionConfigController*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<ActionConfigController*>(widget); window && window->isVisible())
            windows.append(window);
    }
    return windows;
}

ActionConfigController* EditingFixture::onlyWindow()
{
    const QList<ActionConfigController*> windows = openWindows();
    EXPECT_EQ(windows.size(), 1);
    // The failed check does not stop the test, so callers must be ready for a null result.
    return windows.size() == 1 ? windows.first() : nullptr;
}

QList<QVariantMap> EditingFixture::actionRows()
{
    return GridDatabase::sharedGridDatabase().runQuery("SELECT * FROM actions ORDER BY id").rows;
}

QVariantMap EditingFixture::optionsOf(qint64 actionId)
{
    return GridDatabase::sharedGridDatabase().getExtraVariablesForActionId(actionId);
}

QImage EditingFixture::cachedIcon(qint64 actionId)
{
    // The image is null when no icon was stored for the action.
    return QImage(m_home.supportFolder() + QStringLiteral("/Icons/%1.png").arg(actionId));
}

QStringList EditingFixture::alertTitles() const
{
    QStringList titles;
    for (const AlertHelper::Alert& alert : m_alerts.alerts())
        titles.append(alert.title);
    return titles;
}
