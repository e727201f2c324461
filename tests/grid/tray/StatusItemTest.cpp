#include "grid/tray/StatusItem.h"

#include "engine/notifications/NotificationController.h"
#include "grid/GridHooks.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/tray/StatusItemRenderer.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/StatusNotifierItem.h"
#include "platform/os/UserDefaults.h"
#include "support/FakeNotificationServer.h"
#include "support/FakeStatusNotifierWatcher.h"
#include "support/LogCapture.h"
#include "support/ManualScheduler.h"
#include "support/RestoredHooks.h"
#include "support/SessionBusTest.h"
#include "support/TrayIconPicture.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

// The real item in this process, on a bus of the test's own with a panel, a notification server, or
// neither.
class StatusItemTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        ASSERT_TRUE(m_notifications.isRegistered());
        UserDefaults::standardUserDefaults().registerDefaults({{QStringLiteral("NotificationsEnabled"), true}});
    }

    std::unique_ptr<StatusItem> makeItem()
    {
        auto item = std::make_unique<StatusItem>(m_application, m_desktop.path());
        item->show();
        return item;
    }

    // Whether the panel comes to show an icon that passes the check.
    static bool panelShows(const FakeStatusNotifierWatcher& panel, const std::function<bool(const QImage&)>& check)
    {
        return waitFor([&] { return !panel.icons().isEmpty() && check(panel.icons().back()); });
    }

    QDBusConnection m_application = m_bus.connect("application");
    FakeNotificationServer m_notifications {m_bus.connect("notifications")};
    NotificationController::Replacement m_notificationController
        = NotificationController::replaceShared(std::make_unique<NotificationController>(m_application));
    ManualScheduler m_clock;
    QTemporaryDir m_desktop;
    RestoredHooks<GridHooks> m_restoredHooks;
};

TEST_F(StatusItemTest, ThePanelShowsTheProgressBarGrowAndTheItemComeBackIdle)
{
    FakeStatusNotifierWatcher panel(m_bus.connect("panel"));
    ASSERT_TRUE(panel.isRegistered());
    const std::unique_ptr<StatusItem> item = makeItem();
    ASSERT_TRUE(waitFor([&] { return item->isShownByHost() && panel.icons().size() == 1; }));
    const QImage idle = panel.icons().front();
    // At one pixel a point, padded to a square: hosts draw no other.
    EXPECT_EQ(idle.size(), QSize(StatusItemRenderer::kWidth, StatusItemRenderer::kWidth));

    NotificationCenter::defaultCenter().post(QStringLiteral("QBTasksOverallProgressUpdated"), {{"progress", 50}});
    // After one pause of the frame pacer the bar is on its way, 4 points of progress a tick.
    m_clock.advance(StatusItemFramePacer::kMinimumInterval);
    EXPECT_TRUE(panelShows(panel, [](const QImage& icon) {
        const int filled = TrayIconPicture::filledBarPoints(icon);
        return filled > 0 && filled < 7;
    }));
    // Half of the 13-point bar, rounded up, once the bar stands at 50.
    m_clock.advance(400ms);
    EXPECT_TRUE(panelShows(panel, [](const QImage& icon) { return TrayIconPicture::filledBarPoints(icon) == 7; }));

    NotificationCenter::defaultCenter().post(QStringLiteral("QBTaskShowExitStatus"), {{"success", true}});
    while (m_clock.fireNext()) { }
    EXPECT_TRUE(panelShows(panel, [&](const QImage& icon) { return icon == idle; }));
}

TEST_F(StatusItemTest, ClicksReachTheShellAndTheClickPlacesTheItem)
{
    FakeStatusNotifierWatcher panel(m_bus.connect("panel"));
    const std::unique_ptr<StatusItem> item = makeItem();
    ASSERT_TRUE(waitFor([&] { return item->isShownByHost(); }));
    int clicks = 0;
    std::optional<QPoint> menuAt;
    GridHooks::shared().statusItem.clicked.set([&] { ++clicks; });
    GridHooks::shared().statusItem.rightClicked.set([&](QPoint position) { menuAt = position; });

    panel.activate(QPoint(1200, 12));
    ASSERT_TRUE(waitFor([&] { return clicks == 1; }));
    const QRectF frame = YUpSpace::ofPrimaryScreen().toQt(item->frameOnScreen());
    EXPECT_EQ(frame.center(), QPointF(1200, 12));
    EXPECT_EQ(frame.size(), QSizeF(26, 22));
    EXPECT_EQ(item->panelEdge(), PanelEdge::Top);

    panel.openContextMenu(QPoint(1210, 14));
    ASSERT_TRUE(waitFor([&] { return menuAt.has_value(); }));
    EXPECT_EQ(*menuAt, QPoint(1210, 14));
    EXPECT_EQ(clicks, 1);
}

// The panel shows the item's name when the pointer rests on it.
TEST_F(StatusItemTest, ThePanelReadsTheItemsNameAsItsToolTip)
{
    FakeStatusNotifierWatcher panel(m_bus.connect("panel"));
    const std::unique_ptr<StatusItem> item = makeItem();
    ASSERT_TRUE(waitFor([&] { return item->isShownByHost(); }));
    QDBusMessage get = QDBusMessage::createMethodCall(panel.registeredItems().last(), StatusNotifierItem::kPath,
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << "org.kde.StatusNotifierItem"
        << "ToolTip";
    QDBusPendingCallWatcher call(m_bus.connect("panel-reader").asyncCall(get));
    ASSERT_TRUE(waitFor([&] { return call.isFinished(); }));
    const QDBusPendingReply<QDBusVariant> reply = call;
    ASSERT_FALSE(reply.isError()) << reply.error().message().toStdString();
    const QDBusArgument argument = reply.value().variant().value<QDBusArgument>();
    EXPECT_EQ(argument.currentSignature(), "(sa(iiay)ss)");
    const auto toolTip = qdbus_cast<StatusNotifierToolTip>(argument);
    EXPECT_EQ(toolTip.title, "Quillbin");
    EXPECT_TRUE(toolTip.description.isEmpty());
}

TEST_F(StatusItemTest, IsShownPressedWhileHighlighted)
{
    FakeStatusNotifierWatcher panel(m_bus.connect("panel"));
    const std::unique_ptr<StatusItem> item = makeItem();
    ASSERT_TRUE(waitFor([&] { return panel.icons().size() == 1; }));
    const QImage idle = panel.icons().front();
    // The corner, which the idle picture leaves empty.
    ASSERT_EQ(idle.pixelColor(1, 11).alpha(), 0);

    item->setHighlighted(true);
    EXPECT_TRUE(panelShows(panel, [](const QImage& icon) { return icon.pixelColor(1, 11).alpha() > 0; }));

    item->setHighlighted(false);
    m_clock.advance(StatusItemFramePacer::kMinimumInterval);
    EXPECT_TRUE(panelShows(panel, [&](const QImage& icon) { return icon == idle; }));
}

TEST_F(StatusItemTest, WritesHowItFoundItsFrameToThePositionLogOnlyWhenAskedTo)
{
    FakeStatusNotifierWatcher panel(m_bus.connect("panel"));
    const QString logPath = m_desktop.filePath(StatusItemPositionLog::kFileName);
    {
        const std::unique_ptr<StatusItem> item = makeItem();
        item->frameOnScreen();
        EXPECT_FALSE(QFile::exists(logPath));
    }

    UserDefaults::standardUserDefaults().registerDefaults({{StatusItemPositionLog::kEnabledKey, true}});
    const std::unique_ptr<StatusItem> item = makeItem();
    ASSERT_TRUE(waitFor([&] { return item->isShownByHost(); }));
    GridHooks::shared().statusItem.clicked.set([] {});
    panel.activate(QPoint(1200, 12));
    const auto readLog = [&] {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    ASSERT_TRUE(waitFor([&] { return readLog().contains("lastClick: (1200, 12)"); })) << readLog().toStdString();
    const QString log = readLog();
    // Each run starts apart from the one before, then names the screens.
    EXPECT_TRUE(log.contains(QRegularExpression("^(\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d \\n{5}\\n)"
                                                "\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d StatusItem awakeFromNib\\n"
                                                ".* User has 1 screens\\n")))
        << log.toStdString();
    // The click is the best clue there is: an item of the usual size centred on it (the screen's
    // frame, 800 points high, counted from its bottom).
    EXPECT_TRUE(log.contains(QRegularExpression("lastClick: \\(1200, 12\\)\\npointerAtActivation: .*\\n"
                                                "statusItemFrame: \\{\\{1187, 777\\}, \\{26, 22\\}\\}\\n")))
        << log.toStdString();
}

// The launch goes on once the item is on the screen, or once nothing can show it: never inside show().
TEST_F(StatusItemTest, TellsWhenAPanelShowsItOrNothingCan)
{
    for (const bool panelRuns : {false, true}) {
        SCOPED_TRACE(panelRuns ? "a panel shows it" : "no tray at all");
        std::optional<FakeStatusNotifierWatcher> panel;
        if (panelRuns)
            panel.emplace(m_bus.connect("panel"));
        StatusItem item(m_application, m_desktop.path());
        int told = 0;
        item.show();
        item.whenShown([&told] { ++told; });
        EXPECT_EQ(told, 0);
        ASSERT_TRUE(waitFor([&] { return told == 1; }));
        // A panel may read the picture before its watcher has answered that it took the item.
        EXPECT_TRUE(waitFor([&] { return item.isShownByHost() == panelRuns; }));
        if (panelRuns)
            EXPECT_TRUE(panelShows(*panel, [](const QImage& icon) { return !icon.isNull(); }));
    }
}

// A panel that has taken the item draws it only once it has read its picture, which may come later.
TEST_F(StatusItemTest, TellsThatAPanelShowsItOnlyOnceThePanelHasReadItsPicture)
{
    FakeStatusNotifierWatcher panel(m_bus.connect("panel"));
    panel.holdReadings();
    StatusItem item(m_application, m_desktop.path());
    int told = 0;
    item.show();
    item.whenShown([&told] { ++told; });
    ASSERT_TRUE(waitFor([&] { return item.isShownByHost(); }));
    // Whatever the taking queued has come by now.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(told, 0);

    panel.releaseReadings();
    ASSERT_TRUE(waitFor([&] { return told == 1; }));
    EXPECT_TRUE(panelShows(panel, [](const QImage& icon) { return !icon.isNull(); }));
}

TEST_F(StatusItemTest, SaysOnceThatNoTrayShowsIt)
{
    LogCapture log;
    const std::unique_ptr<StatusItem> item = makeItem();
    ASSERT_TRUE(waitFor([&] { return m_notifications.calls().size() == 1; }))
        << log.messages().join('\n').toStdString();
    EXPECT_FALSE(item->isShownByHost());
    EXPECT_FALSE(item->isEmbedded());
    EXPECT_EQ(m_notifications.calls().front().summary, QStringLiteral("Quillbin is running"));
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("No system tray is running")).size(), 1);

    // A panel starts whose watcher has no host: the item asks again, and is still shown nowhere.
    FakeStatusNotifierWatcher panel(m_bus.connect("panel"), false);
    ASSERT_TRUE(waitFor(
        [&] { return log.contains(QStringLiteral("The tray watcher has no panel that shows the tray item")); }));
    EXPECT_FALSE(item->isShownByHost());
    EXPECT_EQ(m_notifications.calls().size(), 1u);
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("No system tray is running")).size(), 1);
}

} // namespace
