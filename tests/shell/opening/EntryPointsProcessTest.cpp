#include "../DesktopFixture.h"
#include "bus/BusNames.h"
#include "support/GdbusCall.h"
#include "support/ImageBytes.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString kShareProgram = QStringLiteral(QUILLBIN_BIN_DIR "/QuillbinShare");

void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

struct Finished
{
    int exitCode = -1;
    QString errors;
};

// Runs the share helper as a file manager would, in the home folder, reaching the test's bus.
Finished share(const QString& home,
               const QString& busAddress,
               const QStringList& arguments,
               const std::optional<QByteArray>& standardInput = std::nullopt)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // xdg-open asks the desktop's URL handlers only where there is a display.
    environment.insert("DISPLAY", qEnvironmentVariable("QUILLBIN_TEST_DISPLAY", ":0"));
    environment.insert("BROWSER", "false");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    process.start(kShareProgram, arguments);
    if (!process.waitForStarted())
        return {};
    if (standardInput) {
        process.write(*standardInput);
        process.closeWriteChannel();
    }
    if (!waitFor([&] { return process.state() == QProcess::NotRunning; }))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The list as plistutil, a reader of property lists of its own, reads it.
QString listAsPlistutilReadsIt(const QString& path)
{
    QProcess plistutil;
    plistutil.start("plistutil", {"-i", path, "-f", "xml"});
    if (!plistutil.waitForFinished() || plistutil.exitCode() != 0)
        return QStringLiteral("plistutil failed: ") + QString::fromLocal8Bit(plistutil.readAllStandardError());
    return QString::fromUtf8(plistutil.readAllStandardOutput());
}

class EntryPointsProcessTest : public ::testing::Test
{
protected:
    QString listPath() const { return m_home.dataHome() + "/QuillbinShare/sharedfiles.plist"; }

    TemporaryHome m_home;
    DesktopFixture m_desktop {m_home.root(), m_home.dataHome(), m_home.configHome()};
};

} // namespace

// Files shared with the helper reach the running application, which opens its grid on them.
TEST_F(EntryPointsProcessTest, SharedFilesOpenTheRunningApplicationsGrid)
{
    // xdg-open, which the share helper starts, starts the build's Quillbin on the hand-off URL.
    m_desktop.installSchemeHandler("quillbin", QStringLiteral(QUILLBIN_BIN_DIR "/Quillbin"));
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QuillbinProcess quillbin(bus.address());
    quillbin.setEnvironmentVariable("QT_LOGGING_RULES", "quillbin.shell.debug=true");
    ASSERT_TRUE(quillbin.start());
    ASSERT_TRUE(quillbin.waitForLog("Start-up sequence finished")) << quillbin.log().toStdString();

    writeFile(m_home.home() + "/a.txt", "words");
    writeFile(m_home.home() + "/b.png", pngBytes(QSize(4, 4), Qt::red));
    const Finished finished = share(m_home.home(), bus.address(), {"a.txt", "b.png"});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.toStdString();

    const QString list = listAsPlistutilReadsIt(listPath());
    EXPECT_TRUE(list.contains("<string>" + m_home.home() + "/a.txt</string>")) << list.toStdString();
    EXPECT_TRUE(list.contains("<string>" + m_home.home() + "/b.png</string>")) << list.toStdString();
    EXPECT_TRUE(quillbin.waitForLog("Opening URL quillbin://openviashare")) << quillbin.log().toStdString();
    EXPECT_TRUE(quillbin.waitForLog("Grid status message: Choose action for 2 items")) << quillbin.log().toStdString();
    EXPECT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();
}

// Where no handler of "quillbin:" URLs is installed, as for the programs of a build folder, shared
// files still reach the running application: over the session bus.
TEST_F(EntryPointsProcessTest, SharedFilesReachTheRunningApplicationWithoutAURLHandler)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QuillbinProcess quillbin(bus.address());
    quillbin.setEnvironmentVariable("QT_LOGGING_RULES", "quillbin.shell.debug=true");
    ASSERT_TRUE(quillbin.start());
    ASSERT_TRUE(quillbin.waitForLog("Start-up sequence finished")) << quillbin.log().toStdString();

    writeFile(m_home.home() + "/a.txt", "words");
    const Finished finished = share(m_home.home(), bus.address(), {"a.txt"});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.toStdString();
    EXPECT_TRUE(quillbin.waitForLog("Opening URL quillbin://openviashare")) << quillbin.log().toStdString();
    EXPECT_TRUE(quillbin.waitForLog("Grid status message: Choose action for a.txt")) << quillbin.log().toStdString();
    EXPECT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();
}

// With no Quillbin running and nothing to start it on the URL, the helper says so and fails; the
// list it wrote stays for a later try.
TEST_F(EntryPointsProcessTest, WithNothingToReachTheHelperSaysWhyAndFails)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    writeFile(m_home.home() + "/a.txt", "words");
    const Finished finished = share(m_home.home(), bus.address(), {"a.txt"});
    EXPECT_EQ(finished.exitCode, 1) << finished.errors.toStdString();
    EXPECT_EQ(finished.errors,
              "QuillbinShare: Quillbin is not running, and no application is registered for quillbin: URLs to start "
              "it\n");
    EXPECT_TRUE(listAsPlistutilReadsIt(listPath()).contains("<string>" + m_home.home() + "/a.txt</string>"));
}

namespace {

struct ShareCase
{
    const char* name;
    QStringList arguments; // "~" stands for the home folder
    std::optional<QByteArray> standardInput; // nothing: never closed
    int exitCode;
    QStringList listed; // "~" and "%S" stand for the home and the share folder; empty: no list
};

class ShareHelperTest : public EntryPointsProcessTest, public ::testing::WithParamInterface<ShareCase>
{
};

} // namespace

// What the helper lists for each kind of item, and when it lists nothing and opens nothing.
TEST_P(ShareHelperTest, ListsWhatItCanHandOver)
{
    const ShareCase& shareCase = GetParam();
    // No application runs here: the hand-off URL goes nowhere.
    m_desktop.installSchemeHandler("quillbin", "/bin/true");
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    writeFile(m_home.home() + "/a.txt", "words");
    writeFile(m_home.home() + "/tab\tname.txt", "words");
    writeFile(m_home.home() + "/bell\x07name.txt", "words");

    QStringList arguments;
    for (const QString& argument : shareCase.arguments)
        arguments.append(QString(argument).replace("~", m_home.home()));
    const Finished finished = share(m_home.home(), bus.address(), arguments, shareCase.standardInput);
    EXPECT_EQ(finished.exitCode, shareCase.exitCode) << finished.errors.toStdString();
    if (shareCase.listed.isEmpty()) {
        EXPECT_FALSE(QFileInfo::exists(listPath()));
        return;
    }
    const QString list = listAsPlistutilReadsIt(listPath());
    QString expected;
    for (QString path : shareCase.listed) {
        path.replace("~", m_home.home()).replace("%S", m_home.dataHome() + "/QuillbinShare");
        expected += "\t<string>" + path.toHtmlEscaped() + "</string>\n";
        if (path.endsWith(".png")) {
            EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
        }
    }
    EXPECT_TRUE(list.contains("<array>\n" + expected + "</array>")) << list.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Shares,
    ShareHelperTest,
    ::testing::Values(
        ShareCase {"FileURLAndPath", {"file://~/a.txt", "./a.txt"}, std::nullopt, 0, {"~/a.txt", "~/a.txt"}},
        ShareCase {"ImageFromStandardInput",
                   {"--image-name", "../photo.jpg", "-", "a.txt"},
                   pngBytes(QSize(3, 3), Qt::blue),
                   0,
                   {"%S/Images/_photo.jpg.png", "~/a.txt"}},
        ShareCase {"ImageWithoutAName", {"-"}, pngBytes(QSize(3, 3), Qt::blue), 0, {"%S/Images/image.png"}},
        ShareCase {"NotAnImage", {"a.txt", "-"}, QByteArray("plain words"), 0, {"~/a.txt"}},
        ShareCase {"NamesXmlCannotHold", {"tab\tname.txt", "bell\x07name.txt"}, std::nullopt, 0, {"~/tab\tname.txt"}},
        ShareCase {"MissingFilesOnly", {"gone.txt", "https://example.com/"}, std::nullopt, 1, {}},
        // An image that never finishes arriving: the helper gives up after its time-out.
        ShareCase {"StandardInputNeverEnds", {"a.txt", "-"}, std::nullopt, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A later start with a "quillbin:" URL hands it to the running application, which follows it: an
// action name that could reach outside the server's folder is refused before anything is asked.
TEST(EntryPointsURLTest, SecondStartsURLReachesTheRunningApplication)
{
    TemporaryHome home;
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QuillbinProcess first(bus.address());
    first.allowWarning("Refused the add-on action URL quillbin://../x: the name holds a \"..\" segment");
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitForLog("Start-up sequence finished")) << first.log().toStdString();

    QuillbinProcess second(bus.address());
    ASSERT_TRUE(second.start({"quillbin://../x"}));
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 0) << second.log().toStdString();
    EXPECT_TRUE(first.waitForLog("Refused the add-on action URL quillbin://../x")) << first.log().toStdString();
    EXPECT_TRUE(first.terminate()) << first.log().toStdString();
}
