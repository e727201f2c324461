#include "platform/os/StatusNotifierItem.h"

#include "support/FakeStatusNotifierWatcher.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>

namespace {

class StatusNotifierItemTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_bus.isRunning()) << "dbus-daemon could not be started"; }

    PrivateSessionBus m_bus;
};

TEST_F(StatusNotifierItemTest, RegistersShowsItsFramesAndReportsWhereItWasClicked)
{
    FakeStatusNotifierWatcher panel(m_bus.connect("panel"));
    ASSERT_TRUE(panel.isRegistered());
    QDBusConnection application = m_bus.connect("application");
    StatusNotifierItem item("quillbin", "Quillbin", application);
    QSignalSpy finished(&item, &StatusNotifierItem::registrationFinished);
    // A frame with every channel distinct, so a wrong byte order shows.
    QImage first(25, 22, QImage::Format_ARGB32);
    first.fill(QColor(10, 20, 30, 200).rgba());
    first.setPixel(3, 4, qRgba(250, 0, 0, 255));
    item.setIcon(first);

    item.registerItem();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1 && panel.icons().size() == 1; }));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(panel.registeredItems(), QStringList {application.baseService()});
    EXPECT_EQ(panel.icons().front(), first);

    QImage second = first;
    second.fill(Qt::transparent);
    item.setIcon(second);
    ASSERT_TRUE(waitFor([&] { return panel.icons().size() == 2; }));
    EXPECT_EQ(panel.icons().back(), second);

    QSignalSpy activated(&item, &StatusNotifierItem::activated);
    QSignalSpy menu(&item, &StatusNotifierItem::contextMenuRequested);
    panel.activate(QPoint(1200, 24));
    panel.openContextMenu(QPoint(1210, 20));
    ASSERT_TRUE(waitFor([&] { return activated.count() == 1 && menu.count() == 1; }));
    EXPECT_EQ(activated.at(0).at(0).toPoint(), QPoint(1200, 24));
    EXPECT_EQ(menu.at(0).at(0).toPoint(), QPoint(1210, 20));
}

struct NoHostCase
{
    const char* name;
    bool watcher;
};

class StatusNotifierItemNoHostTest : public StatusNotifierItemTest, public ::testing::WithParamInterface<NoHostCase>
{
};

TEST_P(StatusNotifierItemNoHostTest, SaysThatNothingShowsIt)
{
    QDBusConnection panel = m_bus.connect("panel");
    std::unique_ptr<FakeStatusNotifierWatcher> watcher;
    if (GetParam().watcher)
        watcher = std::make_unique<FakeStatusNotifierWatcher>(panel, false);
    StatusNotifierItem item("quillbin", "Quillbin", m_bus.connect("application"));
    QSignalSpy finished(&item, &StatusNotifierItem::registrationFinished);

    item.registerItem();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(item.isRegistered());
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         StatusNotifierItemNoHostTest,
                         ::testing::Values(NoHostCase {"NoWatcher", false}, NoHostCase {"WatcherWithoutHost", true}),
                         [](const ::testing::TestParamInfo<NoHostCase>& info) { return info.param.name; });

TEST_F(StatusNotifierItemTest, RegistersAgainWithAPanelThatStartsLater)
{
    QDBusConnection application = m_bus.connect("application");
    StatusNotifierItem item("quillbin", "Quillbin", application);
    QSignalSpy finished(&item, &StatusNotifierItem::registrationFinished);
    item.registerItem();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    ASSERT_FALSE(item.isRegistered());

    FakeStatusNotifierWatcher watcher(m_bus.connect("panel"));
    ASSERT_TRUE(waitFor([&] { return finished.count() == 2; }));
    EXPECT_TRUE(item.isRegistered());
    EXPECT_EQ(watcher.registeredItems(), QStringList {application.baseService()});
}

} // namespace
