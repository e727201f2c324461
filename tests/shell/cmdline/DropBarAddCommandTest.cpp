#include "shell/cmdline/DropBarAddCommand.h"

#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarStacks.h"
#include "platform/os/UserDefaults.h"
#include "shell/cmdline/CmdLineRequest.h"
#include "support/BridgeListener.h"
#include "support/LogCapture.h"
#include "support/PrivateSessionBus.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Every listener on the connection hears the replies to all of its requests.
bool finished(const BridgeListener& listener, const QString& id)
{
    return !listener.replies().filter(QRegularExpression("^finish " + id + " ")).isEmpty();
}

// Adds answered over a bus of their own to a listener that stands for qb, with the application's
// Drop Bar; files are deleted while their adds wait in the Drop Bar's queue.
class DropBarAddCommandTest : public ::testing::Test
{
protected:
    DropBarAddCommandTest()
    {
        DropbarController::resetShared();
        QDir().mkpath(folder());
    }

    ~DropBarAddCommandTest() override { DropbarController::resetShared(); }

    QString folder() const { return m_home.home() + "/files"; }

    QStringList makeFiles(const QString& prefix, int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            QFile file(folder() + QString("/%1%2.txt").arg(prefix).arg(i, 3, 10, QChar('0')));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            paths.append(file.fileName());
        }
        return paths;
    }

    // Starts the add and returns the listener that hears its replies.
    std::unique_ptr<BridgeListener> add(const QString& id, const QStringList& files, bool oneStack)
    {
        auto listener = std::make_unique<BridgeListener>(m_client);
        EXPECT_TRUE(listener->isListening());
        DropBarAddCommand::start(std::make_shared<CmdLineRequest>(m_server, m_client.baseService(), id), files,
                                 oneStack);
        return listener;
    }

    static QStringList storedFiles()
    {
        QStringList paths;
        const QVariantList dropbars = DropbarController::sharedDropbarController().dropbars();
        for (qsizetype i = 1; i < dropbars.size(); ++i) {
            for (const QUrl& url : DropbarStacks::resolvableFileUrls(dropbars.at(i).toMap()))
                paths.append(url.toLocalFile());
        }
        paths.sort();
        return paths;
    }

    TemporaryHome m_home;
    PrivateSessionBus m_bus;
    QDBusConnection m_server = m_bus.connect("application");
    QDBusConnection m_client = m_bus.connect("qb");
};

// The files' add waits in the queue behind another add, and a third of them are deleted meanwhile.
// Only what was stored is counted, and the rest are reported with the missing file.
TEST_F(DropBarAddCommandTest, FilesDeletedWhileQueuedAreReportedAsMissing)
{
    ASSERT_TRUE(m_bus.isRunning());
    const QStringList first = makeFiles("first", 1);
    const QStringList files = makeFiles("file", 60);
    QStringList deleted;
    for (qsizetype i = 1; i < files.size(); i += 3)
        deleted.append(files.at(i));
    QStringList kept = files;
    for (const QString& path : deleted)
        kept.removeOne(path);
    const QString never = folder() + "/never.txt";

    const auto firstListener = add("first", first, false);
    const auto listener = add("many", QStringList {never} + files, false);
    for (const QString& path : deleted)
        ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(waitFor([&] { return finished(*firstListener, "first") && finished(*listener, "many"); }, 60000));

    EXPECT_EQ(listener->replies().filter(" many "),
              QStringList({"response many Error: The following files do not exist: "
                               + (QStringList {never} + deleted).join(", "),
                           "response many Successfully added 40 files to Drop Bar", "finish many false"}));
    QStringList stored = first + kept;
    stored.sort();
    EXPECT_EQ(storedFiles(), stored);
}

// A stack is stored whole or not at all: one vanished file keeps the others out too, and they are
// reported as not added rather than as missing. The add before it, of one file, is counted alone.
TEST_F(DropBarAddCommandTest, AStackWithAFileDeletedWhileQueuedIsNotStored)
{
    ASSERT_TRUE(m_bus.isRunning());
    const QStringList first = makeFiles("first", 1);
    const QStringList stacked = makeFiles("stacked", 3);

    const auto firstListener = add("first", first, false);
    const auto stackListener = add("stack", stacked, true);
    ASSERT_TRUE(QFile::remove(stacked.at(1)));
    ASSERT_TRUE(waitFor([&] { return finished(*firstListener, "first") && finished(*stackListener, "stack"); }, 60000));

    EXPECT_EQ(firstListener->replies().filter(" first "),
              QStringList({"response first Successfully added 1 file to Drop Bar", "finish first true"}));
    EXPECT_EQ(stackListener->replies().filter(" stack "),
              QStringList({"response stack Error: The following files do not exist: " + stacked.at(1),
                           "response stack Error: Could not add the following files to Drop Bar: " + stacked.at(0)
                               + ", " + stacked.at(2),
                           "finish stack false"}));
    EXPECT_EQ(storedFiles(), first);
}

} // namespace

// An add whose settings file cannot be written is not acknowledged: qb hears an error and a failed
// finish, never a success.
TEST_F(DropBarAddCommandTest, AnAddThatCannotReachTheSettingsFileFails)
{
    ASSERT_TRUE(m_bus.isRunning());
    // A plain file in the place of the settings folder, so the settings file cannot be written.
    const QString settingsFolder = QFileInfo(UserDefaults::standardFilePath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFolder).absolutePath()));
    QFile blocker(settingsFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LogCapture log;
    UserDefaults::resetShared();
    DropbarController::resetShared();

    const auto listener = add("blocked", makeFiles("blocked", 1), false);
    ASSERT_TRUE(waitFor([&] { return finished(*listener, "blocked"); }, 60000));

    EXPECT_EQ(
        listener->replies(),
        QStringList({"response blocked Error: Could not save the Drop Bar: the settings file could not be written",
                     "finish blocked false"}));
    EXPECT_FALSE(log.linesStartingWith("Error writing file at " + UserDefaults::standardFilePath()).isEmpty());
    // Written on the way out too; the store goes while the log still catches what it says.
    DropbarController::resetShared();
    UserDefaults::resetShared();
}
