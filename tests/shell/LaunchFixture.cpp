/*
 * Runs application launches inside one process by discarding the old delegate and shared objects
 * before making a new delegate. launch() builds on beginLaunch(), which builds on makeDelegate(),
 * and then waits for the delegate to report its end. Hooks replaced along the way append to
 * m_calls, so a test can see which steps were asked for and in what order.
 */
#include "LaunchFixture.h"

#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/icons/Icons.h"
#include "grid/dropbar/DropbarController.h"
#include "library/install/ActionFilesController.h"
#include "platform/os/UserDefaults.h"
#include "shell/cmdline/CmdLineTaskHandler.h"
#include "support/WaitFor.h"

#include <QDir>

#include <ostream>

void PrintTo(const GridRow& row, std::ostream* out)
{
    *out << "{" << row.name.toStdString() << ", " << row.type.toStdString() << ", category " << row.category
         << ", position " << row.position << ", key \"" << row.servicesKey.toStdString() << "\"}";
}

LaunchFixture::LaunchFixture()
    : m_desktop(m_home.root(), m_home.dataHome(), m_home.configHome())
{
}

LaunchFixture::~LaunchFixture()
{
    // Must go before the members do: m_calls is declared after m_delegate, so it would be
    // destroyed first, while the recording hooks still append to it.
    m_delegate.reset();
    dropSharedObjects();
}

void LaunchFixture::dropSharedObjects()
{
    DropbarController::resetShared();
    ActionFilesController::resetShared();
    Icons::resetShared();
    GridDatabase::resetShared();
    ActionFileParser::resetShared();
    UserDefaults::resetShared();
}

AppDelegate& LaunchFixture::launch(const std::function<void(AppDelegate&)>& prepare)
{
    beginLaunch(prepare);
    // The launch goes on once the tray item shows, and marks its own end after everything it queued.
    EXPECT_TRUE(waitFor([&] { return m_delegate->hasFinishedLaunching(); }));
    // After a timeout the test is marked failed but still gets its delegate, as a fatal ASSERT
    // cannot be used in a function that returns a value.
    return *m_delegate;
}

AppDelegate& LaunchFixture::beginLaunch(const std::function<void(AppDelegate&)>& prepare)
{
    makeDelegate(prepare).applicationDidFinishLaunching();
    return *m_delegate;
}

AppDelegate& LaunchFixture::makeDelegate(const std::function<void(AppDelegate&)>& prepare)
{
    m_delegate.reset();
    dropSharedObjects();
    // Cleared once the old delegate is gone, so nothing recorded during its teardown counts
    // towards the new launch.
    m_calls.clear();
    m_delegate = std::make_unique<AppDelegate>(std::make_unique<CmdLineTaskHandler>());
    // Set after the delegate made its grid controller, which fills these hooks with the real grid.
    ShellHooks::Launch& launch = ShellHooks::shared().launch;
    launch.registerHotKeys.set([this] { m_calls.append("hot keys"); });
    // The completion runs before this hook returns, so the launch has its answer while still
    // inside the call.
    launch.showPromotionOnLaunch.set([this](ShellHooks::Launch::PromotionCompletion completion) {
        m_calls.append("promotion");
        if (m_promotionAnswer)
            completion(*m_promotionAnswer);
    });
    launch.showSplashScreen.set([this] { m_calls.append("introduction"); });
    EngineHooks::shared().grid.closeGrid.set([this] { m_calls.append("close grid"); });
    EngineHooks::shared().grid.prepareGrid.set([this] { m_calls.append("prepare grid"); });
    // Runs last, so it can replace the recorders set above.
    if (prepare)
        prepare(*m_delegate);
    return *m_delegate;
}

std::vector<GridRow> LaunchFixture::gridRows() const
{
    bool ok = false;
    std::vector<GridRow> rows;
    for (const GridActionPtr& action : GridDatabase::sharedGridDatabase().getAllActions(&ok))
        rows.push_back({action->name(), action->type(), action->category(), action->position(), action->servicesKey()});
    EXPECT_TRUE(ok);
    // Orders by category, then position: (1, 5) comes before (2, 0). Rows sharing both values have
    // no guaranteed order.
    std::sort(rows.begin(), rows.end(), [](const GridRow& a, const GridRow& b) {
        return std::tie(a.category, a.position) < std::tie(b.category, b.position);
    });
    return rows;
}

QVariant LaunchFixture::setting(const QString& key) const
{
    return UserDefaults::standardUserDefaults().value(key);
}

bool LaunchFixture::setSetting(const QString& key, const QVariant& value) const
{
    return UserDefaults::standardUserDefaults().setValue(key, value);
}

void LaunchFixture::writeDatabase(const QString& path, const std::vector<GridRow>& rows)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A separate object on the given path, so the shared database is not the one being filled.
    GridDatabase database(path);
    ASSERT_TRUE(database.loadDatabase());
    for (const GridRow& row : rows) {
        const QVariantMap dict {
            {"name", row.name},
            {"services_key", row.servicesKey.isEmpty() ? QVariant() : QVariant(row.servicesKey)},
            {"type", row.type},
            {"category_id", row.category},
            {"position", row.position},
            {"bundled_icon", QVariant()},
            {"using_default_icon", 1},
        };
        // A refused row ends only this function: earlier rows have been added, the first launch is
        // not marked complete, and the caller carries on.
        ASSERT_TRUE(database.addAction(dict, {}).has_value()) << row.name.toStdString();
    }
    // Written by an earlier launch, whose first launch has long been finished.
    ASSERT_TRUE(database.completeFirstLaunch(GridDatabase::FirstLaunchWork::None));
}
