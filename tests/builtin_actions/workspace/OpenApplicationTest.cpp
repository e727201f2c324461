/*
 * Runs the Open Application action on a desktop entry that the fixture writes into the test's
 * home, and checks the launch by the arguments recorded for gio. The action is stored with a path
 * that begins with "~", while the expected arguments hold the full path, so these tests also cover
 * the expansion. Dropped files follow the entry in one launch.
 */
#include "../support/BuiltInRunFixture.h"
#include "engine/catalogue/FakeDesktop.h"
#include "support/LogCapture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class OpenApplicationTest : public BuiltInRunFixture
{
protected:
    OpenApplicationTest()
    {
        QFile file(m_entry);
        file.open(QIODevice::WriteOnly);
        // %F is the field code for a list of files, so one launch can take them all. The file is
        // flushed when it is destroyed at the end of the constructor.
        file.write("[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %F\n");
    }

    // Stored as the options pane stores it, under the home folder's "~".
    GridActionPtr storedItem() const
    {
        // Cutting the home folder's length off the front leaves "/viewer.desktop", which is stored
        // as "~/viewer.desktop".
        return dispatch.storedGridAction("Open Application",
                                         {{"path", "~" + m_entry.mid(dispatch.env.home.home().size())}});
    }

    // Initialized before the constructor's body, which writes to this path, and after the base
    // class, whose dispatch it reads.
    QString m_entry = dispatch.env.home.home() + "/viewer.desktop";
};

TEST_F(OpenApplicationTest, DroppedFilesOpenInOneLaunchOfTheApplication)
{
    const QStringList files {dispatch.makeFile("one.txt"), dispatch.makeFile("two words.png"),
                             dispatch.makeFile("-three")};
    const auto reply = drop(storedItem(), files);
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(reply->finishes, QList<bool> {true});
    EXPECT_EQ(desktop.recordedArguments("gio"), QStringList {"launch|" + m_entry + "|" + files.join('|')});
}

TEST_F(OpenApplicationTest, AClickLaunchesTheApplicationAlone)
{
    const auto reply = click(storedItem());
    ASSERT_TRUE(desktop.waitForLaunches("gio", 1));
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(desktop.recordedArguments("gio"), QStringList {"launch|" + m_entry});
}

TEST_F(OpenApplicationTest, AFailedOpenIsLoggedAndTheRunStillFinishes)
{
    ScopedEnvironmentVariable failure("QUILLBIN_TEST_GIO_ERROR", "viewer cannot open these files");
    const LogCapture log;
    const auto reply = drop(storedItem(), {dispatch.makeFile("one.txt")});
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_TRUE(log.contains("Error opening application: viewer cannot open these files"))
        << log.messages().join('\n').toStdString();
    // This failure shows in the log alone and must raise no alert.
    EXPECT_TRUE(dispatch.env.alerts.alerts().empty());
}

} // namespace
