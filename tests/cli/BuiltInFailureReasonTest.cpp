#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/BareDesktop.h"
#include "support/FakeNotificationServer.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A shortcut that fails with the reason a user should read; the real tool that ships beside the
// application runs it.
bool writeFailingShortcut(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\nprintf 'Error: boom\\n' >&2\nexit 1\n") > 0
        && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

using BuiltInFailureReasonTest = SessionBusTest;

// The reason a built-in action gives for failing travels from the real application to the real qb,
// which prints it as the application shows it and exits as a failed run.
TEST_F(BuiltInFailureReasonTest, QbPrintsWhyARunShortcutItemFailed)
{
    TemporaryHome home;
    const FakeNotificationServer notifications(m_bus.connect("notifications"));
    ASSERT_TRUE(writeFailingShortcut(home.supportFolder() + "/Shortcuts/Explode"));
    ASSERT_TRUE(PreparedHome::writeGrid(home, {{"Explode", "Run Shortcut", {{"shortcut_name", "Explode"}}}}));
    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    const QbResult result = runQb({"run", "Explode", "clicked"}, m_bus.address());
    EXPECT_EQ(result.standardOutput.toStdString(), "Error: boom\n");
    EXPECT_EQ(result.standardError.toStdString(), "");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

// On a desktop with no browser and no file manager, a click that shows something with the default
// application fails: qb prints gio's reason after what could not be opened, and the failure
// notification the user sees says the same.
TEST_F(BuiltInFailureReasonTest, QbAndTheUserLearnWhyNothingOpenedWhatAClickShows)
{
    TemporaryHome home;
    const FakeNotificationServer notifications(m_bus.connect("notifications"));
    const QString trash = home.dataHome() + "/Trash/files";
    ASSERT_TRUE(QDir().mkpath(trash));
    ASSERT_TRUE(PreparedHome::writeGrid(
        home, {{"Docs", "Open URL", {{"url", "https://example.com/docs"}}}, {"Bin", "Move to Trash"}}));
    // Made after the grid, whose tools it leaves out, and before the application, which runs on it.
    const BareDesktop desktop(home.root() + "/bare");
    ASSERT_TRUE(desktop.hasGio()) << "the system has gio";
    ApplicationUnderTest application(m_bus.address());
    application.allowWarning("Could not open");
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    const struct
    {
        const char* item;
        QString opened; // as gio names it
    } clicks[] = {
        {"Docs", "https://example.com/docs"},
        {"Bin", QUrl::fromLocalFile(trash).toString()},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.item);
        const size_t shown = notifications.calls().size();
        const QbResult result = runQb({"run", click.item, "clicked"}, m_bus.address());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.standardError.toStdString(), "");
        const QString printed = QString::fromUtf8(result.standardOutput);
        const QString opening = "Error: Could not open " + click.opened + ": ";
        EXPECT_TRUE(printed.startsWith(opening) && printed.endsWith('\n') && printed.size() > opening.size() + 1)
            << printed.toStdString();
        // The one-time notice that there is no tray may come among them.
        EXPECT_TRUE(waitFor([&] {
            const std::vector<FakeNotificationServer::Call>& calls = notifications.calls();
            return std::any_of(calls.begin() + qsizetype(shown), calls.end(),
                               [&](const auto& call) { return "Error: " + call.body + "\n" == printed; });
        })) << printed.toStdString();
    }
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

} // namespace
