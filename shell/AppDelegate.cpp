#include "AppDelegate.h"

#include "action_editing/ActionEditingStartup.h"
#include "action_editing/EditingHooks.h"
#include "builtin_actions/BuiltInActionsStartup.h"
#include "builtin_actions/shortcut/ShortcutsTool.h"
#include "builtin_actions/workspace/GetFavIcon.h"
#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"
#include "engine/task/AbandonedTaskFiles.h"
#include "engine/timing/DelayScheduler.h"
#include "engine_windows/EngineWindows.h"
#include "engine_windows/console/DebugConsoleController.h"
#include "grid/GridHooks.h"
#include "grid/controller/GridController.h"
#include "grid/dropbar/DropbarStartup.h"
#include "grid/hotkeys/HotKeys.h"
#include "grid/tray/StatusItem.h"
#include "library/install/ActionLibraryStartup.h"
#include "platform/core/ApplicationQuit.h"
#include "platform/core/Logging.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/PrivateDirectory.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/SystemProxies.h"
#include "platform/os/UserDefaults.h"
#include "platform/os/Workspace.h"
#include "shell/ApplicationEvents.h"
#include "shell/ShellHooks.h"
#include "shell/analytics/UsageAnalytics.h"
#include "shell/cmdline/CmdLineTaskHandler.h"
#include "shell/instance/ApplicationInstance.h"
#include "shell/opening/EntryPoints.h"
#include "shell/services/ServiceHandler.h"
#include "shell/startup/AppVersion.h"
#include "shell/startup/FirstLaunchGridActions.h"
#include "shell/startup/LaunchAtLogin.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <utility>

using namespace std::chrono_literals;

const QStringList AppDelegate::kRaisedWindowNames {QStringLiteral("SettingsWindow"),
                                                   QStringLiteral("ActionConfigWindow"), QStringLiteral("AboutWindow")};

namespace {

constexpr std::chrono::milliseconds kJustLaunchedDuration = 2000ms;
constexpr std::chrono::milliseconds kLaunchAtLoginReapplyDelay = 60s;
// How long the rest of the launch waits for a tray that took the item to show it; one that never does
// (a panel that never reads its picture) must not hold back the hot keys for long.
constexpr std::chrono::milliseconds kTrayItemWait = 1s;

// A tray host may name a point on no screen at all: the menu opens at the nearest point of the screen
// the pointer is on instead, where it can be seen and closed.
QPoint onScreen(QPoint position)
{
    if (QGuiApplication::screenAt(position))
        return position;
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return position;
    const QRect area = screen->availableGeometry();
    return QPoint(std::clamp(position.x(), area.left(), area.right()),
                  std::clamp(position.y(), area.top(), area.bottom()));
}

} // namespace

AppDelegate::AppDelegate(std::unique_ptr<CmdLineTaskHandler> cmdLineTaskHandler, QObject* parent)
    : QObject(parent)
    , m_cmdLineTaskHandler(std::move(cmdLineTaskHandler))
{
    ActionLibraryStartup::applicationDidFinishLaunching();
    BuiltInActionsStartup::applicationDidFinishLaunching();
    ActionEditingStartup::applicationDidFinishLaunching();
    awakeFromNib();
    // A request held for the launch need not wait for the tray item as well.
    connect(m_cmdLineTaskHandler.get(), &CmdLineTaskHandler::requestWaitsForLaunch, this,
            &AppDelegate::finishLaunching);
    m_applicationEvents = std::make_unique<ApplicationEvents>([this] { return m_isJustLaunched; });
}

AppDelegate::~AppDelegate()
{
    GridHooks::StatusItem& statusItem = GridHooks::shared().statusItem;
    statusItem.clicked.set(nullptr);
    statusItem.rightClicked.set(nullptr);
    GridHooks::shared().launch.finish.set(nullptr);
    Workspace::setDefaultApplicationsChangedHandler(nullptr);
}

// No interface file creates this object, so the constructor does what loading one would.
void AppDelegate::awakeFromNib()
{
    m_engineWindows = std::make_unique<EngineWindows>();
    m_serviceHandler = std::make_unique<ServiceHandler>();
    m_entryPoints = std::make_unique<EntryPoints>(*m_serviceHandler, [this] { finishLaunching(); });
    // Served from the start, as the command line is, so that a call in the launch's first moments finds
    // the objects and is answered once the launch it finishes is done, rather than with an error.
    m_entryPoints->serve(QDBusConnection::sessionBus());
    // Made with the rest of the main interface; it reaches the engine's hooks from now on.
    auto trayItem = std::make_unique<StatusItem>();
    m_statusItem = trayItem.get();
    m_gridController = std::make_unique<GridController>(m_serviceHandler.get(), std::move(trayItem));
    m_gridController->deferFirstBuildUntilShown();
    connect(m_gridController.get(), &GridController::gridOpenChanged, m_statusItem, &StatusItem::setHighlighted);
    GridHooks::StatusItem& clicks = GridHooks::shared().statusItem;
    clicks.clicked.set([this] { statusItemClicked(); });
    clicks.rightClicked.set([this](QPoint position) { statusItemRightClicked(position); });
    GridHooks::shared().launch.finish.set([this] { finishLaunching(); });
    GridHooks::shared().commands.showIntroduction.set([this] { showSplashScreen(); });
    GridHooks::shared().tools.viewShortcut.set(&ShortcutsTool::viewShortcut);
    EditingHooks::shared().shortcuts.listInstalledShortcutNames.set(&ShortcutsTool::listInstalledShortcutNames);
    EditingHooks::shared().webPages.grabFavIcon.set(&GetFavIcon::grabFavIcon);
    ShellHooks::shared().launch.registerHotKeys.set(&HotKeys::registerHotKeys);
    EngineHooks::shared().launch.createFirstLaunchActions.set(&FirstLaunchGridActions::create);
}

void AppDelegate::statusItemClicked()
{
    if (deferredUntilLaunched([this] { statusItemClicked(); }))
        return;
    QWidget* waiting = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (kRaisedWindowNames.contains(window->objectName()) && window->isVisible() && !window->isActiveWindow())
            waiting = window;
    }
    if (waiting && !QApplication::activeWindow()) {
        waiting->raise();
        waiting->activateWindow();
        return;
    }
    m_gridController->toggleGrid();
}

void AppDelegate::statusItemRightClicked(QPoint position)
{
    if (deferredUntilLaunched([this, position] { statusItemRightClicked(position); }))
        return;
    if (m_gridController->isGridOpen())
        return;
    QMenu menu(QStringLiteral("Settings Menu"));
    menu.setObjectName(QStringLiteral("Settings Menu"));
    // Window managers and tests tell the menu's window by its title.
    menu.setWindowTitle(menu.title());
    QAction* settings
        = menu.addAction(QStringLiteral("Settings..."), [] { ShellHooks::shared().windows.showSettings(); });
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Quit"), &quitApplication);
    menu.exec(onScreen(position));
}

void AppDelegate::applicationDidFinishLaunching()
{
    if (std::exchange(m_launchBegun, true))
        return;
    // Earlier versions left the settings and the share helper's lists and images open to other users.
    PrivateDirectory::tighten(QFileInfo(UserDefaults::standardFilePath()).absolutePath());
    PrivateDirectory::tighten(DirectoryLocations::shareExtensionSupportDirectory());
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Installed into a prefix, the program never needs moving, and crashes are reported nowhere.
    UsageAnalytics::shared().start(defaults.boolForKey(UsageAnalytics::kDisabledKey));

    GridDatabase& gridDatabase = GridDatabase::sharedGridDatabase();
    // Asked before a migration or the initial copy can create the file.
    m_isFirstLaunch = !gridDatabase.dbExists();
    if (m_isFirstLaunch)
        FirstLaunchGridActions::prefetch();

    bool migrated = false;
    bool adopted = false;
    if (m_isFirstLaunch) {
        migrated = m_migration.migrateFromQuillbin3();
        if (!migrated)
            adopted = m_migration.copyMasSupportFolder();
    }
    gridDatabase.loadDatabase();
    // A first launch that ended before its grid was stored left the database marked; this start
    // finishes it, as a first launch.
    const bool resumed = !m_isFirstLaunch && gridDatabase.isFirstLaunchPending();
    if (resumed)
        qCInfo(lcShell) << "Finishing the first launch that ended before its grid was stored";
    m_isFirstLaunch = m_isFirstLaunch || resumed;
    m_isNewUser = m_isFirstLaunch && !migrated && !adopted;
    // The tray item is what tells the user that Quillbin runs: the rest of the launch, which it needs
    // none of, waits until it is on the screen, so that the panel's round trip and the item's first
    // painting are not held up behind it. The database is open by then, for whatever the events that
    // come meanwhile read from it; the settings too, since the notice that no tray can show the item
    // honours them.
    setInitialDefaults();
    m_statusItem->show();
    m_statusItem->whenShown([this] { finishLaunching(); });
    DelayScheduler::shared().schedule(kTrayItemWait, this, [this] { finishLaunching(); });
}

bool AppDelegate::deferredUntilLaunched(std::function<void()> act)
{
    if (m_hasFinishedLaunching)
        return false;
    m_afterLaunch.push_back(std::move(act));
    finishLaunching();
    return true;
}

void AppDelegate::finishLaunching()
{
    applicationDidFinishLaunching();
    if (std::exchange(m_launchFinishing, true))
        return;
    // What the launch does in the background starts once the tray item shows, not before: the scan of
    // the installed actions, the dozen programs xdg-mime runs and the proxy library's loading would
    // compete with its showing for the processor.
    // Scanned while the rest of the launch goes on; the grid's first build waits for what is left.
    ActionFileParser::sharedActionFileParser().prefetchEntries();
    // Whether there is a mail handler decides the Email entry; xdg-mime takes long enough to be asked
    // before the grid is first built, so that the catalogue never waits for it.
    Workspace::prefetchDefaultApplicationForUrlScheme(QStringLiteral("mailto"));
    // Every run asks for the system's proxies; a session's first run then finds the thread waiting.
    SystemProxies::startLookupThread();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    setupLaunchAtLogin();
    const bool newUser = m_isNewUser;
    GridDatabase::sharedGridDatabase().completeFirstLaunch(newUser ? GridDatabase::FirstLaunchWork::AddGridActions
                                                                   : GridDatabase::FirstLaunchWork::None);

    // A write to the standard input of a script that has already exited must fail quietly rather
    // than end the application.
    std::signal(SIGPIPE, SIG_IGN);

    if (m_isFirstLaunch)
        defaults.setValue(ServiceHandler::kAssignedServiceKeysKey, true);
    else
        m_serviceHandler->assignServiceKeys();

    DirectoryLocations::createFilePromiseDirectory();
    DirectoryLocations::createSavedTextDirectory();
    // Before any run can write one of its own.
    AbandonedTaskFiles::remove(DirectoryLocations::applicationSupportDirectory() + QStringLiteral("/Tasks"));
    DropbarStartup::applicationDidFinishLaunching();
    // Created now so that every task, from the first, writes its output to the console.
    DebugConsoleController::sharedDebugConsoleController();

    const ShellHooks::Launch& launch = ShellHooks::shared().launch;
    launch.registerHotKeys();
    // An answer that came back before now is in the grid built next; a later one rebuilds it.
    Workspace::setDefaultApplicationsChangedHandler([] {
        ActionFileParser::sharedActionFileParser().invalidateActionsCache();
        EngineHooks::shared().grid.prepareGrid.later();
    });
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    EngineHooks::shared().grid.prepareGrid.later();
    QMetaObject::invokeMethod(this, &AppDelegate::performPostUpdateTasks, Qt::QueuedConnection);
    trackNumberOfLaunches();
    launch.showPromotionOnLaunch([delegate = QPointer<AppDelegate>(this), newUser](bool continueLaunch) {
        if (delegate && continueLaunch && newUser)
            delegate->showSplashScreen();
    });
    // Normally served since before the bus name was claimed; this does nothing then.
    m_cmdLineTaskHandler->setup();

    m_isJustLaunched = true;
    DelayScheduler::shared().schedule(kJustLaunchedDuration, this, [this] { m_isJustLaunched = false; });
    // Files and URLs handed to the application wait until everything that serves them is up;
    // command-line requests also wait for the grid's first build, so that a "qb open" held during
    // launch finds a grid to open.
    ApplicationInstance::launchFinished();
    QMetaObject::invokeMethod(
        this, [this] { m_cmdLineTaskHandler->launchFinished(); }, Qt::QueuedConnection);
    // Queued behind the grid build and the post-update work, so it marks the end of all launch work.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_hasFinishedLaunching = true;
            qCInfo(lcShell) << "Start-up sequence finished";
            for (const std::function<void()>& act : std::exchange(m_afterLaunch, {}))
                act();
        },
        Qt::QueuedConnection);
}

void AppDelegate::setInitialDefaults()
{
    const QString defaultsPath = ResourceLocations::resourcePath(QStringLiteral("DefaultUserDefaults.plist"));
    QString error = QStringLiteral("no such resource in %1").arg(ResourceLocations::resourcesDirectory());
    if (defaultsPath.isEmpty() || !UserDefaults::standardUserDefaults().registerDefaultsFromFile(defaultsPath, &error))
        qCWarning(lcShell).noquote()
            << QStringLiteral("Error reading file at DefaultUserDefaults.plist\n%1").arg(error);
}

void AppDelegate::setupLaunchAtLogin()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (!defaults.hasStoredValue(LaunchAtLogin::kSettingKey)) {
        defaults.setValue(LaunchAtLogin::kSettingKey, true);
        LaunchAtLogin::apply(true);
        return;
    }
    // Applied again later with whatever is stored then, so a change made meanwhile is what counts.
    DelayScheduler::shared().schedule(kLaunchAtLoginReapplyDelay, this, [this] {
        LaunchAtLogin::apply(UserDefaults::standardUserDefaults().boolForKey(LaunchAtLogin::kSettingKey));
    });
}

void AppDelegate::performPostUpdateTasks()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const double version = AppVersion::leadingNumber(AppVersion::shortVersionString());
    // An update from a version that never stored its number: the default icons may have changed.
    if (!defaults.hasStoredValue(kCurrentAppVersionKey) && !m_isFirstLaunch)
        GridAction::updateOutdatedActionIcons();
    defaults.setValue(kCurrentAppVersionKey, version);
}

void AppDelegate::trackNumberOfLaunches()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QVariant launches = defaults.value(kNumLaunchesKey);
    defaults.setValue(kNumLaunchesKey, launches.isValid() ? defaults.integerForKey(kNumLaunchesKey) + 1 : qint64(1));
}

void AppDelegate::showSplashScreen()
{
    ShellHooks::shared().launch.showSplashScreen();
    EngineHooks::shared().grid.closeGrid();
}
