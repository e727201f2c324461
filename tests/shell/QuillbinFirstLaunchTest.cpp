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
#include <QStandardPaths>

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

// The grid a first start makes on a machine with a Downloads folder, an image viewer and a mail
// handler.
const std::vector<GridRow> kDefaults {{"Downloads", "Move Files", 1, 0, "D"},
                                      {DesktopFixture::kImageViewerName, "Open Application", 1, 1, "F"},
                                      {"Email", "Email", 2, 0, "E"},
                                      {"Shorten URL", "Shorten URL", 2, 2, "S"}};

// A program first on PATH that runs the real xdg-mime only once the gate file is gone.
void writeGatedXdgMime(const QString& folder, const QString& gate)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString realXdgMime = QStandardPaths::findExecutable("xdg-mime");
    ASSERT_FALSE(realXdgMime.isEmpty()) << "xdg-mime is missing: install xdg-utils (scripts/deps.txt)";
    QFile program(folder + "/xdg-mime");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(QStringLiteral("#!/bin/sh\nwhile [ -e '%1' ]; do sleep 0.05; done\nexec '%2' \"$@\"\n")
                      .arg(gate, realXdgMime)
                      .toUtf8());
    program.close();
    ASSERT_TRUE(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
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

    for (const qint64 launchNumber : {1, 2}) {
        SCOPED_TRACE(launchNumber);
        QuillbinProcess quillbin(bus.address());
        ASSERT_TRUE(quillbin.start());
        ASSERT_TRUE(quillbin.waitForLog("Start-up sequence finished")) << quillbin.log().toStdString();
        ASSERT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();

        EXPECT_EQ(storedRows(home.supportFolder() + "/Actions.qbdb"), kDefaults);
        const UserDefaults settings(UserDefaults::standardFilePath());
        EXPECT_EQ(settings.value("NumLaunches"), QVariant(launchNumber));
        EXPECT_EQ(settings.value("AssignedServiceKeys"), QVariant(true));
        EXPECT_EQ(settings.value("LaunchAtLogin"), QVariant(true));
        EXPECT_EQ(autostartExecLine(), "Exec=" + LoginItem::execArgument(QUILLBIN_BIN_DIR "/Quillbin").toUtf8());
    }
}

// A busy machine can make xdg-mime take many seconds to answer. A first start waits for its answers,
// however long they take, and fills the grid with them; nothing in its log calls that an error.
TEST(QuillbinFirstLaunch, ASlowDesktopLookupStillFillsTheGrid)
{
    TemporaryHome home;
    DesktopFixture desktop(home.root(), home.dataHome(), home.configHome());
    desktop.installMailHandler();
    desktop.installImageViewer();
    QDir().mkpath(home.home() + "/Downloads");
    const QString slowTools = home.root() + "/slow-tools";
    const QString gate = home.root() + "/xdg-mime-held";
    writeGatedXdgMime(slowTools, gate);
    QFile held(gate);
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    held.close();
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());

    QuillbinProcess quillbin(bus.address());
    quillbin.setEnvironmentVariable("PATH", slowTools + ":" + qEnvironmentVariable("PATH"));
    ASSERT_TRUE(quillbin.start());
    ASSERT_TRUE(quillbin.waitForLog("Still waiting for xdg-mime to name the handler of"))
        << quillbin.log().toStdString();
    ASSERT_TRUE(QFile::remove(gate));
    ASSERT_TRUE(quillbin.waitForLog("Start-up sequence finished")) << quillbin.log().toStdString();
    ASSERT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();

    EXPECT_EQ(storedRows(home.supportFolder() + "/Actions.qbdb"), kDefaults);
}

} // namespace
