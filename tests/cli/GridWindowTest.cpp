#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "bus/BusNames.h"
#include "grid/geometry/GridColumns.h"
#include "grid/geometry/GridMetrics.h"
#include "support/FakeNotificationServer.h"
#include "support/QuillbinProcess.h"
#include "support/ScreenCapture.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The real application on an X display of its own, composited, reached with the real qb.
class GridWindowTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_display.isRunning());
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        // The desktop's notification server, which hears of every stack added to the Drop Bar.
        m_notifications = std::make_unique<FakeNotificationServer>(m_bus.connect("notifications"));
        ASSERT_TRUE(m_notifications->isRegistered());
        ASSERT_TRUE(PreparedHome::writeGrid(m_home,
                                            {{"Template", "Custom Action Ruby Template"},
                                             {"Second", "Custom Action Ruby Template"},
                                             {"Third", "Custom Action Ruby Template"},
                                             {"Fourth", "Custom Action Ruby Template"}}));
        m_application.useX11Display(m_display.name());
        ASSERT_TRUE(m_display.movePointer(GridPointer::kOpeningPointer));
        ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    }

    void TearDown() override { EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString(); }

    QString qb(const QStringList& arguments)
    {
        return QString::fromUtf8(runQb(arguments, m_bus.address()).standardOutput);
    }

    QRect gridWindowGeometry() const { return ::gridWindowGeometry(m_display); }

    bool gridIsMapped() const { return !gridWindowGeometry().isEmpty(); }

    bool openGrid()
    {
        return qb({"open"}) == "Quillbin grid opened\n" && waitFor([&] { return gridIsMapped(); });
    }

    TestDisplay m_display {TestDisplay::kScreenSize};
    TemporaryHome m_home;
    std::unique_ptr<FakeNotificationServer> m_notifications;
    ApplicationUnderTest m_application {m_bus.address()};
};

TEST_F(GridWindowTest, OpensUnderThePointerAtItsComputedSizeAndShowsATranslucentPanel)
{
    ASSERT_TRUE(openGrid()) << m_application.log().toStdString();
    // Read once the window stands still: the X server may map it before its first move is done.
    const QRect frame = settledGeometry([&] { return gridWindowGeometry(); });

    // Four actions beside the Drop Bar section's two items: the widest section has four.
    const int columns = GridColumns::numCols(4);
    EXPECT_EQ(frame.width(), GridMetrics::gridWidth(64, columns));
    EXPECT_NEAR(frame.center().x(), GridPointer::kOpeningPointer.x(), 1);
    EXPECT_LE(frame.top(), GridPointer::kOpeningPointer.y());

    // After the opening animation the middle of the panel is the panel's colour mixed with the desktop
    // behind it: lighter than the desktop, darker than the opaque panel colour.
    const int desktop = ScreenCapture::grab(m_display.name(), QRect(0, TestDisplay::kScreenSize.height() - 10, 10, 10))
                            .pixelColor(5, 5)
                            .lightness();
    QImage shown;
    int middle = desktop;
    EXPECT_TRUE(waitFor([&] {
        shown = ScreenCapture::grab(m_display.name(), frame);
        middle = shown.isNull() ? desktop : shown.pixelColor(shown.width() / 2, shown.height() / 2).lightness();
        return middle > desktop + 40;
    })) << middle
        << " over " << desktop << " " << ScreenCapture::keep(shown, "grid-open").toStdString();
    EXPECT_LT(middle, 240) << "an opaque panel hides what lies behind it";
    ScreenCapture::keep(shown, "grid-open");
}

TEST_F(GridWindowTest, ClosesOnQbCloseOnEscapeAndOnAClickOnTheDesktop)
{
    ASSERT_TRUE(openGrid()) << m_application.log().toStdString();
    EXPECT_EQ(qb({"close"}), "Quillbin grid closed\n");
    EXPECT_TRUE(waitFor([&] { return !gridIsMapped(); }));

    ASSERT_TRUE(openGrid());
    ASSERT_TRUE(m_display.pressKey("Escape"));
    EXPECT_TRUE(waitFor([&] { return !gridIsMapped(); })) << m_application.log().toStdString();

    ASSERT_TRUE(openGrid());
    ASSERT_TRUE(m_display.click(QPoint(100, TestDisplay::kScreenSize.height() - 100)));
    EXPECT_TRUE(waitFor([&] { return !gridIsMapped(); })) << m_application.log().toStdString();
}

TEST_F(GridWindowTest, StacksAddedByQbRebuildTheOpenGrid)
{
    ASSERT_TRUE(openGrid());
    ASSERT_EQ(gridWindowGeometry().width(), GridMetrics::gridWidth(64, GridColumns::numCols(4)));

    // Three stacks beside the "Add to Grid" and Drop Bar items make the Drop Bar section the widest.
    QTemporaryDir files;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        QFile file(files.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_EQ(QString::fromUtf8(runQb({"add", name}, m_bus.address(), files.path()).standardOutput),
                  QStringLiteral("Successfully added 1 file to Drop Bar\n"));
    }

    const int wider = GridMetrics::gridWidth(64, GridColumns::numCols(5));
    EXPECT_TRUE(waitFor([&] { return gridWindowGeometry().width() == wider; }))
        << gridWindowGeometry().width() << " " << m_application.log().toStdString();
}

using GridWindowLaunchTest = SessionBusTest;

// A qb open held while the application launches is answered after the grid's first build, so it
// opens a grid rather than nothing.
TEST_F(GridWindowLaunchTest, AnOpenRequestMadeDuringLaunchOpensTheGrid)
{
    TestDisplay display(TestDisplay::kScreenSize);
    ASSERT_TRUE(display.isRunning());
    TemporaryHome home;
    const QString connectionName = "early-open-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        const QDBusConnection connection = QDBusConnection::connectToBus(m_bus.address(), connectionName);
        QDBusServiceWatcher watcher(CmdLineBridgeNames::service, connection, QDBusServiceWatcher::WatchForRegistration);
        bool owned = false;
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, [&owned] { owned = true; });

        QuillbinProcess application(m_bus.address());
        application.useX11Display(display.name());
        ASSERT_TRUE(application.start());
        ASSERT_TRUE(waitFor([&] { return owned || !application.isRunning(); }, 30000));
        EXPECT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
        EXPECT_TRUE(waitFor([&] {
            return !display.run("sh", {"-c", "xdotool search --onlyvisible --name '^GridWindow$' || true"}).isEmpty();
        })) << application.log().toStdString();
        EXPECT_TRUE(application.terminate()) << application.log().toStdString();
    }
    QDBusConnection::disconnectFromBus(connectionName);
}

} // namespace
