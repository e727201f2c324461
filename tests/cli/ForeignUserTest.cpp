/*
 * Sends the application the same request as its own user and as another one, and expects only the
 * second to be refused. SharedBus runs a dbus-daemon that both users can connect to, and run()
 * starts a client as either of them and collects its output and exit code in an Outcome. Changing
 * the user takes root, so the test is skipped without it.
 */
#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Given to setpriv as both the user id and the group id, as text because it goes on a command
// line.
constexpr char kOtherUser[] = "65534";

// A bus that admits every user, as a machine's shared bus could, so that a process of another user
// can reach the application at all.
class SharedBus
{
public:
    SharedBus()
    {
        // QTemporaryDir makes a folder that only its owner can enter, so the other user could not
        // reach the socket inside. A failure here leaves the address empty and no daemon running.
        if (!m_folder.isValid() || ::chmod(QFile::encodeName(m_folder.path()).constData(), 0755) != 0)
            return;
        const QString socket = m_folder.filePath("bus");
        QFile config(m_folder.filePath("bus.conf"));
        if (!config.open(QIODevice::WriteOnly))
            return;
        // EXTERNAL authentication ties each connection to the user id of the process behind its
        // socket, so callers can be told apart by user. The default policy then lets every user
        // connect, send and own names.
        config.write(QString("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:path=%1</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow user=\"*\"/>\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n")
                         .arg(socket)
                         .toUtf8());
        // Closing flushes the configuration to disk before the daemon reads it.
        config.close();
        // The socket must be writable by the other user too.
        m_daemon.setChildProcessModifier([] { ::umask(0); });
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
        m_daemon.start("dbus-daemon", {"--config-file=" + config.fileName(), "--nofork", "--print-address"});
        // Output may arrive in pieces, so this goes on until a whole line is there. It also ends
        // when the daemon exits or stays silent for 10 seconds.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) { }
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }

    ~SharedBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(10000);
    }

    const QString& address() const { return m_address; }

private:
    // Declared before the daemon, so the folder with the socket is removed only after the process
    // object is gone.
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};

struct Outcome
{
    QString standardOutput;
    QString standardError;
    // Stays -1 when the program ran past its 30 seconds or crashed.
    int exitCode = -1;
};

// Runs the program on the bus, as the other user when asked. It waits in the event loop, so that the
// application's log is read meanwhile.
Outcome run(const QString& busAddress, bool asOtherUser, const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    process.setProcessEnvironment(environment);
    // setpriv changes the ids and then becomes the program, which keeps the environment and so the
    // bus address. --clear-groups drops root's supplementary groups, which would otherwise stay
    // with it.
    if (asOtherUser)
        process.start("setpriv",
                      QStringList {"--reuid", kOtherUser, "--regid", kOtherUser, "--clear-groups", program}
                          + arguments);
    else
        process.start(program, arguments);
    if (!waitFor([&] { return process.state() == QProcess::NotRunning; }, 30000))
        return {};
    return {QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()),
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
}

// The request is a dictionary in GVariant text form, where the angle brackets wrap the value as a
// variant. It carries no request id, as gdbus waits only for the reply to the call.
const QStringList kSubmitList {"call",
                               "--session",
                               "--dest",
                               "com.velmora.Quillbin",
                               "--object-path",
                               "/com/velmora/Quillbin/CmdLine",
                               "--method",
                               "com.velmora.Quillbin.CmdLine.Submit",
                               "{'action': <'list'>}"};

TEST(ForeignUserTest, RequestsOfAnotherUserAreRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "switching to another user needs root";
    const QString gdbus = QStandardPaths::findExecutable("gdbus");
    ASSERT_FALSE(gdbus.isEmpty());
    // Checked up front, so that a missing tool is not taken for a refused request.
    ASSERT_FALSE(QStandardPaths::findExecutable("setpriv").isEmpty());

    TemporaryHome home;
    SharedBus bus;
    ASSERT_TRUE(busStarted(bus.address()));
    ASSERT_TRUE(PreparedHome::writeGrid(home, {}));
    ApplicationUnderTest application(bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    // Shows that the call itself works, which leaves the user as the only difference in the next
    // one.
    const Outcome own = run(bus.address(), false, gdbus, kSubmitList);
    EXPECT_EQ(own.exitCode, 0) << own.standardError.toStdString();

    const Outcome other = run(bus.address(), true, gdbus, kSubmitList);
    EXPECT_NE(other.exitCode, 0);
    // A failing setpriv would give a non-zero code as well; the error's name shows that the call
    // was refused.
    EXPECT_TRUE(other.standardError.contains("org.freedesktop.DBus.Error.AccessDenied"))
        << other.standardError.toStdString();

    // To qb, a refused request is an application it cannot reach.
    const Outcome tool = run(bus.address(), true, QUILLBIN_BIN_DIR "/qb", {"list"});
    EXPECT_EQ(tool.standardOutput.toStdString(), "Could not communicate with Quillbin, check Quillbin is running\n");
    EXPECT_EQ(tool.exitCode, 69);
}

} // namespace
