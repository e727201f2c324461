/*
 * Runs the upload from end to end: qb asks the real application to run an SFTP Upload grid action
 * on a file, and the tests compare what qb prints and its exit code. One test uploads to a real
 * sshd and reads the stored file back; the other aims at a port where nothing listens. Home and
 * grid are prepared before the application starts.
 */
#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/FakeNotificationServer.h"
#include "support/SessionBusTest.h"
#include "support/SshServer.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Makes the missing parent folders first, as .ssh does not exist in a new home. A short write
// counts as failure, just like a file that cannot be opened.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

using SFTPRun = SessionBusTest;

// The real application uploads to a real sshd and the real qb prints the address it answers with.
TEST_F(SFTPRun, QbPrintsTheAddressOfTheUploadedFile)
{
    if (SshServer::user().isEmpty())
        GTEST_SKIP() << "no test user: run the tests through scripts/test, which creates one";
    TemporaryHome home;
    // Never read here, but kept for the whole test so that the application finds a notification
    // service on the private bus.
    const FakeNotificationServer notifications(m_bus.connect("notifications"));
    SshServer server;
    ASSERT_TRUE(server.unavailableReason().isEmpty()) << server.unavailableReason().toStdString();
    // The server's host key is in place before the application starts, in the file where OpenSSH
    // looks up known hosts.
    ASSERT_TRUE(writeFile(QDir::homePath() + "/.ssh/known_hosts", server.knownHostsLine(true, false)));
    QTemporaryDir files;
    ASSERT_TRUE(writeFile(files.filePath("a report.txt"), "quarterly"));

    ASSERT_TRUE(PreparedHome::writeGrid(home, {{"Upload", "SFTP Upload", PreparedHome::uploadOptions(server)}}));
    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    const QbResult result = runQb({"run", "Upload", "dragged", files.filePath("a report.txt")}, m_bus.address());
    // The space in the name is printed as it is, not as %20.
    EXPECT_EQ(result.standardOutput.toStdString(), "https://files.example.com/a report.txt\n");
    EXPECT_EQ(result.standardError.toStdString(), "");
    EXPECT_EQ(result.exitCode, 0);
    // The printed address alone would not prove that the content arrived, so the file is read from
    // the server's folder.
    QFile uploaded(server.remoteFolder() + "/a report.txt");
    ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(uploaded.readAll(), "quarterly");
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

// A failed upload gives qb the whole reason the alert shows, not the notification's bare "Upload Failed".
TEST_F(SFTPRun, QbPrintsWhyAnUploadToAClosedPortFailed)
{
    TemporaryHome home;
    const FakeNotificationServer notifications(m_bus.connect("notifications"));
    // Port 0 lets the system pick a free port. Once the listener is closed, connecting there is
    // refused at once and does not run into a time-out.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString closedPort = QString::number(closed.serverPort());
    closed.close();
    QTemporaryDir files;
    ASSERT_TRUE(writeFile(files.filePath("a report.txt"), "quarterly"));

    ASSERT_TRUE(PreparedHome::writeGrid(
        home,
        {{"Upload",
          "SFTP Upload",
          {{"server", "127.0.0.1"}, {"port", closedPort}, {"username", "someone"}, {"blank_password", "1"}}}}));
    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    const QbResult result = runQb({"run", "Upload", "dragged", files.filePath("a report.txt")}, m_bus.address());
    // The reason comes on standard output and standard error stays empty, so only the exit code 1
    // marks the failure.
    EXPECT_EQ(result.standardOutput.toStdString(),
              "Error: Could not connect to 127.0.0.1 port " + closedPort.toStdString() + ": Connection refused\n");
    EXPECT_EQ(result.standardError.toStdString(), "");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(waitFor([&] { return application.log().contains("Showing the alert \"Upload Failed\""); }))
        << application.log().toStdString();
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

} // namespace
