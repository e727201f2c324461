/*
 * Connects what happens to the application outside the grid with the controllers that answer it.
 * The constructor installs the key filter, watches the application state and fills hooks in four
 * shared holders, through which other parts then call in. The handlers keep almost no state: a
 * callback for the launch state and the About window, made on demand. The destructor empties the
 * hooks that capture this object, since the holders outlive it.
 */
#include "ApplicationEvents.h"

#include "action_editing/EditingHooks.h"
#include "engine/EngineHooks.h"
#include "engine/desktop/DesktopOpener.h"
#include "engine/notifications/NotificationController.h"
#include "engine/sharing/EmailSharingService.h"
#include "engine_windows/console/DebugConsoleController.h"
#include "engine_windows/develop/DevelopActionController.h"
#include "grid/GridHooks.h"
#include "grid/controller/GridSwitch.h"
#include "library/download/ActionDownloader.h"
#include "library/install/ActionFilesController.h"
#include "platform/core/Logging.h"
#include "shell/AboutWindow.h"
#include "shell/ApplicationKeyEquivalents.h"
#include "shell/ShellHooks.h"
#include "shell/introduction/SplashScreenController.h"
#include "shell/promotion/Quillbin5PromotionWindowController.h"
#include "shell/settings/SettingsController.h"
#include "shell/updates/UpdateChecker.h"

#include <QApplication>
#include <QUrl>
#include <QWidget>

ApplicationEvents::ApplicationEvents(std::function<bool()> isJustLaunched)
    : m_isJustLaunched(std::move(isJustLaunched))
{
    // The handlers are matched by position to showSettings, reloadGrid and showDebugConsole. All
    // three have the same type, so a swapped pair would still compile and answer the wrong key.
    m_keyEquivalents = std::make_unique<ApplicationKeyEquivalents>(ApplicationKeyEquivalents::Handlers {
        [] { SettingsController::sharedSettingsController().showSettings(); },
        [] {
            qCInfo(lcShell) << "Rebuilding the grid";
            GridSwitch::shared().reloadGridWithFade();
        },
        [] { DebugConsoleController::sharedDebugConsoleController().showDebugConsole(); },
    });
    // Every state other than active counts as losing the focus, so hidden and suspended close a
    // previewed grid just as inactive does.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            applicationDidResignActive();
    });
    // Must be done before the delegate finishes launching: an unset showPromotionOnLaunch falls
    // back to completing at once, and the promotion would be skipped.
    fillHooks();
    UpdateChecker::shared().scheduleAutomaticCheck();
}

ApplicationEvents::~ApplicationEvents()
{
    // The settings and develop-action hooks stay set; their lambdas capture nothing of this
    // object, so they cannot reach it once it is gone.
    ShellHooks& hooks = ShellHooks::shared();
    hooks.opening.reopen.set(nullptr);
    hooks.opening.openFiles.set(nullptr);
    hooks.opening.downloadAction.set(nullptr);
    hooks.launch.showPromotionOnLaunch.set(nullptr);
    hooks.launch.showSplashScreen.set(nullptr);
    GridHooks::Commands& gearMenu = GridHooks::shared().commands;
    gearMenu.showSettings.set(nullptr);
    gearMenu.showAbout.set(nullptr);
    gearMenu.contactSupport.set(nullptr);
    gearMenu.showDocumentation.set(nullptr);
    // The window has no parent, so it is deleted here; if it was destroyed earlier, the QPointer
    // is null and the delete does nothing.
    delete m_aboutWindow;
}

void ApplicationEvents::fillHooks()
{
    ShellHooks& hooks = ShellHooks::shared();
    // The hook returns nothing, so the answer whether the grid opened reaches direct callers only.
    hooks.opening.reopen.set([this] { applicationShouldHandleReopen(); });
    hooks.opening.openFiles.set([this](const QStringList& paths) { openFiles(paths); });
    hooks.opening.downloadAction.set(
        [](const QString& name) { ActionDownloader::sharedActionDownloader().downloadAction(name); });
    // The tray item's menu comes through this hook, while the grid's commands use the one on
    // gearMenu below; both end at the same controller.
    hooks.windows.showSettings.set([] { SettingsController::sharedSettingsController().showSettings(); });
    // The completion is handed on, not called here: the delegate's one shows the introduction to a
    // new user when it receives true.
    hooks.launch.showPromotionOnLaunch.set([](ShellHooks::Launch::PromotionCompletion completion) {
        Quillbin5PromotionWindowController::shared().showOnLaunchWithCompletion(std::move(completion));
    });
    hooks.launch.showSplashScreen.set(
        [] { SplashScreenController::sharedSplashScreenController().showSplashScreen(); });
    GridHooks::Commands& gearMenu = GridHooks::shared().commands;
    gearMenu.showSettings.set([] { SettingsController::sharedSettingsController().showSettings(); });
    gearMenu.showAbout.set([this] { showAboutWindow(); });
    gearMenu.contactSupport.set([this] { contactSupport(); });
    gearMenu.showDocumentation.set([this] { showAPIDocs(); });
    EngineHooks::shared().settings.showSettingsWithViewIdentifier.set([](const QString& identifier) {
        SettingsController::sharedSettingsController().showSettingsWithViewIdentifier(identifier);
    });
    EditingHooks::shared().windows.developActionWithName.set([](const QString& suggestedName) {
        DevelopActionController::sharedDevelopActionController().developActionWithName(suggestedName);
    });
}

bool ApplicationEvents::applicationShouldHandleReopen()
{
    // A start right after launch is usually the same start seen twice, and one caused by a click on
    // a notification only meant to bring the application forward.
    if (m_isJustLaunched())
        return false;
    if (NotificationController::shared().isActivatedByNotification())
        return false;
    GridSwitch::shared().openGrid();
    return true;
}

void ApplicationEvents::openFiles(const QStringList& paths)
{
    // Captured by value below, because the caller's list may be gone by the time the queued call
    // runs. With this object as the context, a call still queued when it is destroyed is dropped.
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    // On a turn of its own: the installer's alerts would otherwise hold up every file and URL handed to
    // the application after these.
    QMetaObject::invokeMethod(
        this, [urls] { ActionFilesController::sharedActionFilesController().addActionBundlesOrScripts(urls); },
        Qt::QueuedConnection);
}

void ApplicationEvents::applicationDidResignActive()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Existing is not enough: a preview window that is hidden leaves the grid open.
    const bool previewShown = std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->objectName() == kPreviewWindowName && window->isVisible();
    });
    if (previewShown)
        GridSwitch::shared().closeGrid();
}

void ApplicationEvents::showAboutWindow()
{
    // One window is reused for as long as it exists; if something deletes it, the QPointer turns
    // null and the next call makes another.
    if (!m_aboutWindow)
        m_aboutWindow = new AboutWindow;
    m_aboutWindow->show();
    // Showing a window that is already open does not bring it forward, hence the raise and the
    // activation.
    m_aboutWindow->raise();
    m_aboutWindow->activateWindow();
    GridSwitch::shared().closeGrid();
}

void ApplicationEvents::contactSupport()
{
    // The grid closes first, so that it does not stand in front of an alert.
    GridSwitch::shared().closeGrid();
    // Without a mail program the opener would fail, or open something else, without a word.
    if (!EmailSharingService::hasMailApplication())
        return;
    // The subject is already percent-encoded, its %20 being the space before the 4. Both values go
    // in with a single arg call, so that %20 is not read as a place marker.
    EmailSharingService::openMailAddress(QStringLiteral("mailto:%1?subject=%2").arg(kSupportAddress, kSupportSubject));
}

void ApplicationEvents::showAPIDocs()
{
    DesktopOpener::openAddress(kDocumentationAddress);
    GridSwitch::shared().closeGrid();
}
