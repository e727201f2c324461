#pragma once

#include "shell/migration/EarlierInstallationMigration.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class ApplicationEvents;
class CmdLineTaskHandler;
class EngineWindows;
class EntryPoints;
class GridController;
class ServiceHandler;
class StatusItem;

// Brings the application up in its fixed order once the event loop exists, and keeps what the
// launch decided (first launch, just launched) for the rest of the process. Main thread only.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    static inline const QString kNumLaunchesKey = QStringLiteral("NumLaunches");
    static inline const QString kCurrentAppVersionKey = QStringLiteral("CurrentAppVersion");

    // The command-line handler is made and served by the caller before the application claims its
    // bus name; the delegate lets it answer once launch has finished.
    explicit AppDelegate(std::unique_ptr<CmdLineTaskHandler> cmdLineTaskHandler, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Shows the tray item; the rest of the launch follows once it is on the screen. Runs once.
    void applicationDidFinishLaunching();
    // Does the rest of the launch now unless it has begun, and its first part before it if that has not
    // run either: what reaches the application from outside (a click, a call on the bus, a drag onto the
    // strip) meets it launched, at the cost of a short wait, however early it comes.
    void finishLaunching();
    // True once the launch has done all its work, as the log line "Start-up sequence finished" says.
    bool hasFinishedLaunching() const { return m_hasFinishedLaunching; }
    // Registers the DefaultUserDefaults.plist resource before any setting is read.
    void setInitialDefaults();
    void setupLaunchAtLogin();
    void performPostUpdateTasks();
    void trackNumberOfLaunches();
    // The first-run introduction, with the grid closed behind it.
    void showSplashScreen();
    // The tray item's left click: brings back a settings, configuration or About window the user left
    // open behind other applications, else opens or closes the grid.
    void statusItemClicked();
    // The tray item's menu, at that point on the screen, only while the grid is closed.
    void statusItemRightClicked(QPoint position);

    // The object names of the windows a tray click brings back.
    static const QStringList kRaisedWindowNames;

    // True when the grid database did not exist when this process started.
    bool isFirstLaunch() const { return m_isFirstLaunch; }
    // True from the end of launch until 2.0 s later; a reopen meanwhile does not open the grid.
    bool isJustLaunched() const { return m_isJustLaunched; }
    ServiceHandler* serviceHandler() const { return m_serviceHandler.get(); }
    GridController* gridController() const { return m_gridController.get(); }
    CmdLineTaskHandler* cmdLineTaskHandler() const { return m_cmdLineTaskHandler.get(); }
    ApplicationEvents* applicationEvents() const { return m_applicationEvents.get(); }
    EarlierInstallationMigration& migration() { return m_migration; }

private:
    void awakeFromNib();
    // False once the launch has done all its work. Before, it finishes the launch and answers true, and
    // `act` runs once the launch and the work it queued are done: a click then never meets a launch half
    // done, nor runs its rest in an event loop of its own (a menu's).
    bool deferredUntilLaunched(std::function<void()> act);

    std::unique_ptr<EngineWindows> m_engineWindows;
    std::unique_ptr<ServiceHandler> m_serviceHandler;
    std::unique_ptr<EntryPoints> m_entryPoints;
    std::unique_ptr<GridController> m_gridController;
    // Owned by the grid controller, which places the grid under it.
    StatusItem* m_statusItem = nullptr;
    std::unique_ptr<CmdLineTaskHandler> m_cmdLineTaskHandler;
    std::unique_ptr<ApplicationEvents> m_applicationEvents;
    EarlierInstallationMigration m_migration;
    bool m_isFirstLaunch = false;
    bool m_isJustLaunched = false;
    // A first launch that neither migrated nor adopted an earlier installation.
    bool m_isNewUser = false;
    bool m_launchBegun = false;
    bool m_launchFinishing = false;
    bool m_hasFinishedLaunching = false;
    std::vector<std::function<void()>> m_afterLaunch;
};
