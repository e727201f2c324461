/*
 * Sends the application the events that reach it from outside its own windows, such as a reopen,
 * opened files or a notification click, and checks what the user then sees. Events go in through
 * ShellHooks, the delegate's ApplicationEvents or the shared controllers; results come out as the
 * grid's state, the settings window's title and the recorded alerts. The scheduler runs a delay
 * only when a test asks for it, so time limits are crossed without waiting. Tests that look at the
 * grid call buildGrid first.
 */
#include "shell/ApplicationEvents.h"

#include "QuillbinVersion.h"
#include "SettingsFixture.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/notifications/NotificationController.h"
#include "grid/controller/GridController.h"
#include "library/install/ActionFilesController.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"
#include "shell/ShellHooks.h"
#include "shell/settings/UpdatesPane.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Creates the missing folders first, since a path such as First.qbbundle/action.rb names a bundle
// that does not exist yet. A failed ASSERT leaves only this helper: the calling test is marked as
// failed but runs on.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
}

// The extra text lands on a line of its own after the URL, so it must bring its own "# " and line
// end. Both values go in with a single arg call, so a "%1" inside the name would not be replaced
// again.
QByteArray header(const QString& name, const QString& extra = {})
{
    return QStringLiteral("# Quillbin Action Info\n# Name: %1\n# Description: Made by the test\n# Handles: Files\n"
                          "# Creator: Test\n# URL: https://example.invalid\n%2")
        .arg(name, extra)
        .toUtf8();
}

class ApplicationEventsTest : public SettingsFixture
{
protected:
    GridController& grid() { return *m_delegate->gridController(); }
};

TEST_F(ApplicationEventsTest, AReopenOpensTheGridExceptJustAfterLaunchAndAfterANotification)
{
    buildGrid();
    ShellHooks::shared().opening.reopen();
    EXPECT_FALSE(grid().isGridOpen()) << "within 2.0 s of launch";

    // Runs the delay that was started at launch, which ends the time in which a reopen is ignored.
    m_scheduler.runScheduled(2000ms);
    ShellHooks::shared().opening.reopen();
    EXPECT_TRUE(grid().isGridOpen());
    grid().closeGrid();

    // The user clicks one of the application's notifications: the reopen it causes only brings the
    // application forward.
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    FakeNotificationServer server(bus.connect("server"));
    auto replaced = NotificationController::replaceShared(std::make_unique<NotificationController>(bus.connect("app")));
    NotificationController& notifications = NotificationController::shared();
    // Keeps the click below from opening the notification's address in a real browser.
    notifications.setUrlOpener([](const QUrl&) {});
    // The spy has to be connected before the delivery, or the signal with the notification's
    // number would be missed.
    QSignalSpy delivered(&notifications, &NotificationController::notificationDelivered);
    notifications.deliverNotificationWithTitle("Done", "", {}, "https://example.com", {});
    ASSERT_TRUE(waitFor([&] { return delivered.count() == 1; }));
    // The signal's first argument is the number by which the server knows the notification.
    server.click(delivered.at(0).at(0).toUInt());
    // The click comes back over the bus some time later. A pending 2.0 s delay shows that the
    // application has taken it in; a reopen sent earlier would open the grid.
    ASSERT_TRUE(waitFor([&] { return m_scheduler.pending(2000ms) > 0; }));

    ShellHooks::shared().opening.reopen();
    EXPECT_FALSE(grid().isGridOpen()) << "right after a notification click";
    // The 2.0 s delay has not been run in between, so it is the first reopen that used up the
    // click, not the passing of time.
    ShellHooks::shared().opening.reopen();
    EXPECT_TRUE(grid().isGridOpen()) << "the click counts for one reopen";
}

TEST_F(ApplicationEventsTest, OpenedActionFilesGoToTheInstallerInOneBatchInOrder)
{
    QTemporaryDir items;
    writeFile(items.filePath("First.qbbundle/action.rb"), header("First") + "def clicked\nend\n");
    writeFile(items.filePath("Second.qbbundle/action.rb"), header("Second") + "def clicked\nend\n");

    ShellHooks::shared().opening.openFiles({items.filePath("First.qbbundle"), items.filePath("Second.qbbundle")});

    const QString installed = DirectoryLocations::userActionsDirectory();
    // The installer's alert marks the end of its work, so the installed files are looked for only
    // after it.
    ASSERT_TRUE(waitFor([&] { return !m_alerts.alerts().empty(); }));
    EXPECT_TRUE(QFileInfo::exists(installed + "/First.qbbundle"));
    EXPECT_TRUE(QFileInfo::exists(installed + "/Second.qbbundle"));
    ASSERT_EQ(m_alerts.alerts().size(), 1u) << "one installer call announces both";
    EXPECT_EQ(m_alerts.alerts().front().title, "New Actions Installed");
}

TEST_F(ApplicationEventsTest, TheCatalogueAndInstallerAlertsOpenTheSettingsOnTheirPanes)
{
    // Two user actions of one name: the catalogue warns and points at the add-on actions.
    const QString actions = DirectoryLocations::userActionsDirectory();
    writeFile(actions + "/One.quillbin", header("Twin"));
    writeFile(actions + "/Two.quillbin", header("Twin"));
    // The two files were written behind the parser's back. Dropping the cache makes the next
    // actionFiles call read the folder again, and that call is made only for the warning it
    // raises.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    ActionFileParser::sharedActionFileParser().actionFiles();
    ASSERT_TRUE(window());
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), "Add-on Actions");

    // An action for a later version: its alert's first button leads to the updates.
    QTemporaryDir items;
    writeFile(items.filePath("Future.qbbundle/action.rb"),
              header("Future", "# MinQuillbinVersion: 99.0\n") + "def clicked\nend\n");
    // The answer must be queued before the alert comes up; 0 is the index of the first button.
    m_alerts.queueAnswer(0);
    ActionFilesController::sharedActionFilesController().addActionBundleOrScriptWithPath(
        items.filePath("Future.qbbundle"), true);
    // The window is still open from the first half of the test, so the new title shows that it
    // changed panes.
    EXPECT_EQ(window()->windowTitle(), "Updates");
    EXPECT_TRUE(window()->updatesView()->isVisible());
}

TEST_F(ApplicationEventsTest, AboutShowsTheVersionInAWindowOfItsOwnAndClosesTheGrid)
{
    buildGrid();
    grid().openGrid();
    m_delegate->applicationEvents()->showAboutWindow();
    QWidget* about = nullptr;
    // The About window is found among all top-level widgets by its object name, and a hidden one
    // does not count.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "AboutWindow" && window->isVisible())
            about = window;
    }
    ASSERT_TRUE(about);
    const QLabel* version = about->findChild<QLabel*>("version");
    ASSERT_TRUE(version);
    // The two literals are joined by the compiler, so QUILLBIN_VERSION has to expand to a string
    // literal.
    EXPECT_EQ(version->text(), "Version " QUILLBIN_VERSION);
    EXPECT_FALSE(grid().isGridOpen());
}

// Without a mail program the support command cannot write to anyone: the user hears why.
TEST_F(ApplicationEventsTest, ContactSupportWithoutAMailProgramSaysSo)
{
    buildGrid();
    grid().openGrid();
    m_delegate->applicationEvents()->contactSupport();
    ASSERT_EQ(m_alerts.alerts().size(), 1u);
    EXPECT_EQ(m_alerts.alerts().front().title, "Mail application not found");
    EXPECT_EQ(m_alerts.alerts().front().message,
              "Check it is installed correctly or change your default email reader in your desktop's settings.");
    EXPECT_FALSE(grid().isGridOpen());
}

} // namespace
