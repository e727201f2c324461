#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

// A run killed with the application leaves its task description file, which holds the action's
// secret; the next launch removes it, and keeps only one a running process still names.
TEST(QuillbinTaskFilesLaunch, FilesLeftByAKilledRunAreRemovedAtLaunch)
{
    TemporaryHome home;
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    const QString tasks = home.supportFolder() + "/Tasks";
    ASSERT_TRUE(QDir().mkpath(tasks));
    const QString abandoned = tasks + "/task-12345";
    const QString writtenAside = tasks + "/.task-AbC123.tmp";
    const QString inUse = tasks + "/task-67891";
    for (const QString& path : {abandoned, writtenAside, inUse})
        ASSERT_TRUE(writeFile(path, "VARIABLE: SECRET=hunter2\n"));
    // A shell of its own reading from a pipe stays in its own process, naming the file in its arguments
    // as a runner does.
    QProcess reader;
    reader.start("sh", {"-c", "read line", "sh", inUse});
    ASSERT_TRUE(reader.waitForStarted());

    QuillbinProcess quillbin(bus.address());
    ASSERT_TRUE(quillbin.start());
    ASSERT_TRUE(quillbin.waitForLog("Start-up sequence finished")) << quillbin.log().toStdString();
    EXPECT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();

    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_FALSE(QFileInfo::exists(writtenAside));
    EXPECT_TRUE(QFileInfo::exists(inUse));
    reader.closeWriteChannel();
    EXPECT_TRUE(reader.waitForFinished());
}
