#include "QuillbinVersion.h"
#include "platform/os/UserDefaults.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr int kWaitMilliseconds = 30000;

struct Launch
{
    const char* name;
    const char* qpaPlatform; // nullptr: left to Quillbin, which picks xcb
    bool onTestDisplay;
    bool installed; // from a copy installed with `cmake --install`, else from the build tree
};

class QuillbinLaunchTest : public ::testing::TestWithParam<Launch>
{
};

// Installs the build into a new prefix and returns its bin/Quillbin, or an empty string after a failure.
QString installedQuillbin(const QString& prefix)
{
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QUILLBIN_CMAKE_COMMAND, {"--install", QUILLBIN_BUILD_ROOT, "--prefix", prefix});
    if (!install.waitForFinished(kWaitMilliseconds) || install.exitStatus() != QProcess::NormalExit
        || install.exitCode() != 0) {
        ADD_FAILURE() << "cmake --install failed: " << install.readAll().toStdString();
        return {};
    }
    for (const char* file : {"/bin/Quillbin", "/bin/qb"})
        EXPECT_TRUE(QFileInfo(prefix + file).isExecutable()) << file;
    EXPECT_TRUE(QFileInfo::exists(prefix + "/share/quillbin/Resources/DefaultUserDefaults.plist"));
    EXPECT_TRUE(QFileInfo::exists(prefix + "/lib/quillbin/quillbin_http_transport.so"));
    return prefix + "/bin/Quillbin";
}

// Quillbin's environment as a desktop session starts it: the platform it picks itself, this test's
// bus, and the test's X display or none at all.
QProcessEnvironment sessionEnvironment(const QString& busAddress, bool onTestDisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    if (onTestDisplay) {
        const QString display = qEnvironmentVariable("QUILLBIN_TEST_DISPLAY");
        EXPECT_FALSE(display.isEmpty()) << "QUILLBIN_TEST_DISPLAY is not set: run the tests through scripts/test";
        environment.insert("DISPLAY", display);
    }
    return environment;
}

} // namespace

// Quillbin makes the folders that launch creates, keeps running with no window open, and quits
// cleanly when it is sent SIGTERM.
TEST_P(QuillbinLaunchTest, CreatesTheLaunchFoldersAndQuitsOnSigterm)
{
    const Launch& launch = GetParam();
    TemporaryHome home;
    // A bus of its own, so that this start never finds another Quillbin to hand itself over to.
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    const QString program
        = launch.installed ? installedQuillbin(home.root() + "/prefix") : QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin");
    ASSERT_FALSE(program.isEmpty());
    QuillbinProcess quillbin(bus.address());
    quillbin.setProgram(program);
    // Found from the executable's own folder, as in an installed copy.
    quillbin.setEnvironmentVariable("QUILLBIN_SHARE_DIR", {});
    quillbin.setEnvironmentVariable("QT_QPA_PLATFORM", launch.qpaPlatform);
    if (launch.onTestDisplay) {
        const QString display = qEnvironmentVariable("QUILLBIN_TEST_DISPLAY");
        ASSERT_FALSE(display.isEmpty()) << "QUILLBIN_TEST_DISPLAY is not set: run the tests through scripts/test";
        quillbin.setEnvironmentVariable("DISPLAY", display);
    }
    ASSERT_TRUE(quillbin.start());

    const QString support = home.supportFolder();
    const bool launched = waitFor(
        [&] {
            return !quillbin.isRunning()
                || (QFileInfo(support + "/Promised Files").isDir() && QFileInfo(support + "/Saved Text").isDir());
        },
        kWaitMilliseconds);
    ASSERT_TRUE(launched);
    ASSERT_TRUE(quillbin.isRunning()) << quillbin.log().toStdString();

    EXPECT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();
    const QString errors = quillbin.log();
    EXPECT_FALSE(errors.contains("DefaultUserDefaults.plist")) << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(support + "/Sounds"));
    // It holds the user's texts: the folders launch makes are reached only through it.
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(support).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700);
    // Registered defaults are never written: the settings file holds only what launch stores.
    const UserDefaults stored(UserDefaults::standardFilePath());
    EXPECT_FALSE(stored.hasStoredValue("PlaySounds"));
    EXPECT_EQ(stored.value("NumLaunches"), QVariant(qint64(1)));
}

INSTANTIATE_TEST_SUITE_P(Launches,
                         QuillbinLaunchTest,
                         ::testing::Values(Launch {"Offscreen", "offscreen", false, false},
                                           Launch {"X11", nullptr, true, false},
                                           Launch {"InstalledCopy", "offscreen", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct InformationCase
{
    const char* name;
    QStringList arguments;
    const char* expectedStart;
    bool onTestDisplay;
};

class QuillbinInformationTest : public ::testing::TestWithParam<InformationCase>
{
};

// Help and version are printed with or without a display, and nothing starts: no folder is made,
// and the option is never taken for a file to open.
TEST_P(QuillbinInformationTest, PrintsAndExitsWithoutStarting)
{
    const InformationCase& information = GetParam();
    TemporaryHome home;
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QProcess quillbin;
    quillbin.setProcessEnvironment(sessionEnvironment(bus.address(), information.onTestDisplay));
    quillbin.start(QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin"), information.arguments);
    ASSERT_TRUE(quillbin.waitForFinished(kWaitMilliseconds));

    const QString output = QString::fromLocal8Bit(quillbin.readAllStandardOutput());
    EXPECT_EQ(quillbin.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quillbin.exitCode(), 0);
    EXPECT_TRUE(output.startsWith(information.expectedStart)) << output.toStdString();
    EXPECT_TRUE(output.endsWith('\n')) << output.toStdString();
    EXPECT_EQ(quillbin.readAllStandardError().toStdString(), "");
    EXPECT_FALSE(QDir(home.supportFolder()).exists());
}

const char* const kUsage = "Usage: Quillbin [options] [<file or quillbin: URL> ...]\n";
const char* const kVersion = "Quillbin " QUILLBIN_VERSION "\n";

INSTANTIATE_TEST_SUITE_P(Options,
                         QuillbinInformationTest,
                         ::testing::Values(InformationCase {"Help", {"--help"}, kUsage, false},
                                           InformationCase {"ShortHelp", {"-h"}, kUsage, false},
                                           InformationCase {"Version", {"--version"}, kVersion, false},
                                           InformationCase {"HelpAfterAFile", {"a.quillbin", "--help"}, kUsage, false},
                                           InformationCase {"HelpOnADisplay", {"--help"}, kUsage, true},
                                           InformationCase {"VersionOnADisplay", {"--version"}, kVersion, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
