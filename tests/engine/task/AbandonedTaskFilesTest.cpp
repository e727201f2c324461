#include "engine/task/AbandonedTaskFiles.h"

#include "engine/task/Task.h"
#include "platform/os/UserDefaults.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

bool writeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("VARIABLE: SECRET=hunter2\n") > 0;
}

struct LeftFile
{
    const char* name;
    bool namedByARunningProcess;
    bool removed;
};

// Task files as a killed run leaves them: written, written aside and not yet named, still read by a
// runner that outlived the application; and what is no task file at all.
const LeftFile kLeftFiles[] = {
    {"task-12345", false, true},
    {".task-Ab12Cd.tmp", false, true},
    {"task-67891", true, false},
    {"notes.txt", false, false},
};

struct RunningProcess
{
    QProcess process;
    // A shell waiting on its input stays a process of its own, with the file among its arguments.
    explicit RunningProcess(const QString& argument)
    {
        process.start("sh", {"-c", "read line", "sh", argument});
        EXPECT_TRUE(process.waitForStarted());
    }
    ~RunningProcess()
    {
        process.closeWriteChannel();
        process.waitForFinished();
    }
};

} // namespace

TEST(AbandonedTaskFiles, RemovesTaskFilesNoRunningProcessNames)
{
    TemporaryHome home;
    const QString folder = Task::tasksDirectory();
    std::vector<std::unique_ptr<RunningProcess>> readers;
    for (const LeftFile& left : kLeftFiles) {
        ASSERT_TRUE(writeFile(folder + "/" + left.name));
        if (left.namedByARunningProcess)
            readers.push_back(std::make_unique<RunningProcess>(folder + "/" + left.name));
    }

    EXPECT_EQ(AbandonedTaskFiles::remove(folder), 2);

    for (const LeftFile& left : kLeftFiles)
        EXPECT_EQ(QFileInfo::exists(folder + "/" + left.name), !left.removed) << left.name;
}

TEST(AbandonedTaskFiles, KeepsEveryFileWhenTheUserKeepsTaskFiles)
{
    TemporaryHome home;
    const QString folder = Task::tasksDirectory();
    ASSERT_TRUE(writeFile(folder + "/task-12345"));
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue("KeepTaskDescriptionFiles", true));

    EXPECT_EQ(AbandonedTaskFiles::remove(folder), 0);
    EXPECT_TRUE(QFileInfo::exists(folder + "/task-12345"));
}

TEST(AbandonedTaskFiles, AMissingFolderRemovesNothing)
{
    TemporaryHome home;
    EXPECT_EQ(AbandonedTaskFiles::remove(home.supportFolder() + "/Tasks"), 0);
}
