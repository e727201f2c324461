#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "engine/catalogue/FakeDesktop.h"
#include "support/FakeNotificationServer.h"
#include "support/ImageBytes.h"
#include "support/SessionBusTest.h"
#include "support/SshServer.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

bool writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
        && (!permissions || file.setPermissions(permissions));
}

// What goes with the event on the command line.
enum class Input { none, file, text };

struct EventCase
{
    const char* item;
    const char* event;
    Input input;
    QString standardOutput;
    int exitCode;
};

using BuiltInEventsTest = SessionBusTest;

// Every built-in action on the grid of the real application, each run by the real qb in every way a
// run can come in: a click, a dropped file and a dropped text. A way in the action takes does its
// job; one it does not take fails at once, saying why.
TEST_F(BuiltInEventsTest, EveryWayIntoEveryBuiltInActionEndsWithItsOutcome)
{
    if (SshServer::user().isEmpty())
        GTEST_SKIP() << "no test user: run the tests through scripts/test, which creates one";
    TemporaryHome home;
    const FakeNotificationServer notifications(m_bus.connect("notifications"));
    SshServer server;
    ASSERT_TRUE(server.unavailableReason().isEmpty()) << server.unavailableReason().toStdString();
    ASSERT_TRUE(writeFile(QDir::homePath() + "/.ssh/known_hosts", server.knownHostsLine(true, false)));

    const QString files = home.root() + "/files";
    const QString viewer = home.dataHome() + "/applications/viewer.desktop";
    const QString gone = home.dataHome() + "/applications/gone.desktop";
    const QString shortcutLog = home.root() + "/shortcut.log";
    ASSERT_TRUE(writeFile(viewer, "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %F\n"));
    ASSERT_TRUE(writeFile(home.supportFolder() + "/Shortcuts/Hello",
                          "#!/bin/sh\nprintf 'ran\\n' >> '" + shortcutLog.toUtf8() + "'\n",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QVariantMap images {
        {"output_format", "1"},    {"output_width", "10"},        {"keep_originals", "1"},
        {"output_quality", "100"}, {"output_folder_option", "0"},
    };
    QVariantMap convert = images;
    convert.insert("convert_only", "1");
    ASSERT_TRUE(PreparedHome::writeGrid(home,
                                        {
                                            {"Viewer", "Open Application", {{"path", viewer}}},
                                            {"Gone", "Open Application", {{"path", gone}}},
                                            {"Resize", "Resize Images", images},
                                            {"Convert", "Convert Images", convert},
                                            {"Web", "Open URL", {{"url", "example.com/news"}}},
                                            {"Trash", "Move to Trash"},
                                            {"Hello", "Run Shortcut", {{"shortcut_name", "Hello"}}},
                                            {"Upload", "SFTP Upload", PreparedHome::uploadOptions(server)},
                                            {"Script", "Run AppleScript"},
                                        }));
    // The desktop's opener and launcher record what they are asked instead of opening anything.
    const FakeDesktop desktop(home.root() + "/desktop", home.dataHome());
    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    const auto noText = [](const char* item) {
        return QString("Error: Action '%1' does not support text input and no valid file paths were provided.\n")
            .arg(item);
    };
    const QString missingViewer = "Error: The application \"Gone\" cannot be found at " + gone + ".\n";
    const QString noAppleScript = "Error: Run AppleScript is not available on this system.\n";
    const EventCase cases[] = {
        {"Viewer", "clicked", Input::none, "", 0},
        {"Viewer", "dragged", Input::file, "", 0},
        {"Viewer", "dragged", Input::text, noText("Viewer"), 1},
        {"Gone", "clicked", Input::none, missingViewer, 1},
        {"Gone", "dragged", Input::file, missingViewer, 1},
        {"Gone", "dragged", Input::text, noText("Gone"), 1},
        // A click on an action that takes no clicks is taken for a drop of nothing.
        {"Resize", "clicked", Input::none, noText("Resize"), 1},
        {"Resize", "dragged", Input::file, "", 0},
        {"Resize", "dragged", Input::text, noText("Resize"), 1},
        {"Convert", "clicked", Input::none, noText("Convert"), 1},
        {"Convert", "dragged", Input::file, "", 0},
        {"Convert", "dragged", Input::text, noText("Convert"), 1},
        {"Web", "clicked", Input::none, "", 0},
        {"Web", "dragged", Input::file, "Error: Open URL does not take dropped files.\n", 1},
        {"Web", "dragged", Input::text, noText("Web"), 1},
        // The drop makes the Trash folder that the click then shows.
        {"Trash", "dragged", Input::file, "", 0},
        {"Trash", "clicked", Input::none, "", 0},
        {"Trash", "dragged", Input::text, noText("Trash"), 1},
        {"Hello", "clicked", Input::none, "", 0},
        {"Hello", "dragged", Input::file, "", 0},
        {"Hello", "dragged", Input::text, noText("Hello"), 1},
        {"Upload", "clicked", Input::none, noText("Upload"), 1},
        {"Upload", "dragged", Input::file, "https://files.example.com/Upload.png\n", 0},
        {"Upload", "dragged", Input::text, noText("Upload"), 1},
        {"Script", "clicked", Input::none, noAppleScript, 1},
        {"Script", "dragged", Input::file, noAppleScript, 1},
        {"Script", "dragged", Input::text, noText("Script"), 1},
    };
    for (const EventCase& c : cases) {
        const char* inputs[] = {"", " a file", " a text"};
        SCOPED_TRACE(std::string(c.item) + " " + c.event + inputs[int(c.input)]);
        QStringList arguments {"run", c.item, c.event};
        if (c.input == Input::file) {
            // A file of its own for every item, as the Trash and the upload take theirs away or keep them.
            const QString file = files + "/" + c.item + ".png";
            ASSERT_TRUE(writeFile(file, pngBytes({30, 20}, Qt::red)));
            arguments.append(file);
        } else if (c.input == Input::text) {
            arguments.append("some words");
        }

        const QbResult result = runQb(arguments, m_bus.address());
        EXPECT_EQ(result.standardOutput.toStdString(), c.standardOutput.toStdString());
        EXPECT_EQ(result.standardError.toStdString(), "");
        EXPECT_EQ(result.exitCode, c.exitCode);
    }

    // What the runs that were taken did. Open Application's click hands its launch over without
    // waiting for it, so the launches of two runs may be recorded in either order. Open URL and the
    // Trash's click show what they show through gio, which has ended by the time their runs have.
    desktop.waitForLaunches("gio", 4);
    QStringList launches = desktop.recordedArguments("gio");
    launches.sort();
    EXPECT_EQ(launches.join('\n').toStdString(),
              ("launch|" + viewer + "\nlaunch|" + viewer + "|" + files + "/Viewer.png\nopen|" + home.dataHome()
               + "/Trash/files\nopen|https://example.com/news")
                  .toStdString());
    EXPECT_EQ(desktop.recordedArguments("xdg-open"), QStringList());
    EXPECT_TRUE(QFileInfo::exists(files + "/Resize-resized.png"));
    EXPECT_TRUE(QFileInfo::exists(files + "/Convert-converted.png"));
    EXPECT_TRUE(QFileInfo::exists(home.dataHome() + "/Trash/files/Trash.png"));
    EXPECT_FALSE(QFileInfo::exists(files + "/Trash.png"));
    QFile shortcutRuns(shortcutLog);
    ASSERT_TRUE(shortcutRuns.open(QIODevice::ReadOnly));
    EXPECT_EQ(shortcutRuns.readAll(), "ran\nran\n");
    QFile uploaded(server.remoteFolder() + "/Upload.png");
    ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(uploaded.readAll(), pngBytes({30, 20}, Qt::red));
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

} // namespace
