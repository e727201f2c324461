#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/FakeNotificationServer.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>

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

} // namespace
