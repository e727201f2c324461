#include "DesktopFixture.h"
#include "LaunchFixture.h"
#include "engine/database/GridDatabase.h"
#include "platform/os/LoginItem.h"
#include "platform/os/UserDefaults.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

std::vector<GridRow> storedRows(const QString& databasePath)
{
    GridDatabase database(databasePath);
    EXPECT_TRUE(database.loadDatabase());
    std::vector<GridRow> rows;
    for (const GridActionPtr& action : database.getAllActions())
        rows.push_back({action->name(), action->type(), action->category(), action->position(), action->servicesKey()});
    std::sort(rows.begin(), rows.end(), [](const GridRow& a, const GridRow& b) {
        return std::tie(a.category, a.position) < std::tie(b.category, b.position);
    });
    return rows;
}

QByteArray autostartExecLine()
{
    QFile entry(LoginItem::autostartEntryPath());
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("Exec="))
            return line;
    return {};
}

// The built application on a new user's machine: the first start fills the grid and turns the
// login item on, the second only counts itself.
TEST(QuillbinFirstLaunch, TheFirstStartFillsTheGridAndEveryStartCountsItself)
{
    TemporaryHome home;
    DesktopFixture desktop(home.root(), home.dataHome(), home.configHome());
    desktop.installMailHandler();
    desktop.installImageViewer();
    QDir().mkpath(home.home() + "/Downloads");
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    const std::vector<GridRow> defaults {{"Downloads", "Move Files", 1, 0, "D"},
                                         {DesktopFixture::kImageViewerName, "Open Application", 1, 1, "F"},
                                         {"Email", "Email", 2, 0, "E"},
                                         {"Shorten URL", "Shorten URL", 2, 3, "S"}};

    for (const qint64 launchNumber : {1, 2}) {
        SCOPED_TRACE(launchNumber);
        QuillbinProcess quillbin(bus.address());
        ASSERT_TRUE(quillbin.start());
        ASSERT_TRUE(quillbin.waitForLog("Start-up sequence finished")) << quillbin.log().toStdString();
        ASSERT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();

        EXPECT_EQ(storedRows(home.supportFolder() + "/Actions.qbdb"), defaults);
        const UserDefaults settings(UserDefaults::standardFilePath());
        EXPECT_EQ(settings.value("NumLaunches"), QVariant(launchNumber));
        EXPECT_EQ(settings.value("AssignedServiceKeys"), QVariant(true));
        EXPECT_EQ(settings.value("LaunchAtLogin"), QVariant(true));
        EXPECT_EQ(autostartExecLine(), "Exec=" + LoginItem::execArgument(QUILLBIN_BIN_DIR "/Quillbin").toUtf8());
    }
}

} // namespace
