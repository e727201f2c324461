#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "library/support/LocalActionServer.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"
#include "support/WindowManager.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The "quillbin:" addresses the desktop opens at once, and the key the user answers their question with.
struct Opening
{
    QStringList addresses;
    QString question; // the title of the question they ask
    QString key; // "Return" presses "Download", the default button; "Escape" presses "Cancel"
    QStringList installed; // the actions whose install alerts follow, in order
};

struct LinkCase
{
    const char* name;
    bool firstAtStart; // the first address starts the application; else a later start hands it over
    QList<Opening> openings;
    QStringList installed; // what the user Actions folder holds afterwards
    QStringList requested; // the paths the server was asked for, in order
};

// The real application on a managed display of its own: the desktop opens "quillbin:" addresses by
// starting it with them, and a start while it runs hands them to it. The user answers the download
// question on screen; the server is a local one built by scripts/make-action-server. The application
// has a temporary folder of its own, which its downloads leave as they found it.
class AddOnActionLinkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temporary.isValid());
        ASSERT_TRUE(m_display.isRunning());
        ASSERT_TRUE(m_windowManager.isRunning());
        ASSERT_TRUE(m_bus.isRunning());
        ASSERT_TRUE(m_display.movePointer(GridPointer::kOpeningPointer));
        m_server.addBundle("Foo", {"Version: 1.0"});
        m_server.addBundle("Image Resizer", {"Version: 2.1"});
        QString error;
        ASSERT_TRUE(m_server.build(&error)) << error.toStdString();
        ASSERT_TRUE(m_server.makeCurrent());
        prepare(m_application);
    }

    void prepare(ApplicationUnderTest& application)
    {
        application.useX11Display(m_display.name());
        application.setEnvironmentVariable("TMPDIR", m_temporary.path());
    }

    // The addresses handed to the running application as a second start does: that start ends at once.
    void openInRunningApplication(const QStringList& addresses)
    {
        QuillbinProcess second(m_bus.address());
        ASSERT_TRUE(second.start(addresses));
        ASSERT_TRUE(second.waitForExit());
        EXPECT_EQ(second.exitCode(), 0) << second.log().toStdString();
    }

    // Waits for the alert with that title to hold the keyboard, then presses the keys in it.
    void answer(const QString& title, const QStringList& keys)
    {
        ASSERT_TRUE(waitFor([&] { return m_application.log().contains("Showing the alert \"" + title + "\""); }))
            << m_application.log().toStdString();
        ASSERT_TRUE(waitFor([&] { return m_display.activeWindowName() == kAlertWindowTitle; }))
            << m_display.activeWindowName().toStdString();
        for (const QString& key : keys)
            ASSERT_TRUE(m_display.pressKey(key));
    }

    QStringList requestedPaths() const
    {
        QStringList paths;
        for (const QString& target : m_server.targets())
            paths.append(QString(target).replace(QRegularExpression("\\?[0-9]+$"), "?TIME"));
        return paths;
    }

    // The folders of the application's own kind in its temporary folder.
    QStringList workFolders() const
    {
        return QDir(m_temporary.path()).entryList({"Quillbin-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    static inline const QString kAlertWindowTitle = "Quillbin";

    TestDisplay m_display;
    WindowManager m_windowManager {m_display};
    TemporaryHome m_home;
    QTemporaryDir m_temporary;
    PrivateSessionBus m_bus;
    LocalActionServer m_server;
    ApplicationUnderTest m_application {m_bus.address()};
};

class AddOnActionLinkTest : public AddOnActionLinkFixture, public ::testing::WithParamInterface<LinkCase>
{
};

TEST_P(AddOnActionLinkTest, DownloadsWhatTheUserConfirms)
{
    const LinkCase& linkCase = GetParam();
    const QList<Opening>& openings = linkCase.openings;
    ASSERT_TRUE(m_application.start(linkCase.firstAtStart ? openings.first().addresses : QStringList {}))
        << m_application.log().toStdString();
    for (qsizetype index = 0; index < openings.size(); ++index) {
        const Opening& opening = openings.at(index);
        SCOPED_TRACE(opening.addresses.join(' ').toStdString());
        if (index > 0 || !linkCase.firstAtStart) {
            ASSERT_NO_FATAL_FAILURE(openInRunningApplication(opening.addresses));
        }
        ASSERT_NO_FATAL_FAILURE(answer(opening.question, {opening.key}));
        // Each arrives in turn. "OK", the second button of a lone alert: the first would add the
        // action to the grid. The last ones stay unanswered, for the session to end while they wait.
        const bool last = index + 1 == openings.size();
        for (const QString& action : opening.installed) {
            ASSERT_NO_FATAL_FAILURE(
                answer(action + " Sucessfully Installed", last ? QStringList {} : QStringList {"Tab", "space"}));
        }
        const QString log = m_application.log();
        for (qsizetype next = 1; next < opening.installed.size(); ++next)
            EXPECT_LT(log.indexOf("\"" + opening.installed.at(next - 1) + " Sucessfully Installed\""),
                      log.indexOf("\"" + opening.installed.at(next) + " Sucessfully Installed\""));
    }

    const QString actions = m_home.supportFolder() + "/Actions";
    EXPECT_EQ(QDir(actions).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), linkCase.installed);
    for (const QString& bundle : linkCase.installed)
        EXPECT_TRUE(QFile::exists(actions + "/" + bundle + "/action.rb")) << bundle.toStdString();
    EXPECT_EQ(requestedPaths(), linkCase.requested);
    EXPECT_EQ(workFolders(), QStringList {});
    // An alert without "Cancel" refuses to close, which must not keep the application from quitting.
    EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
    EXPECT_EQ(workFolders(), QStringList {});
}

INSTANTIATE_TEST_SUITE_P(
    Links,
    AddOnActionLinkTest,
    ::testing::Values(LinkCase {"ConfirmedAtStart",
                                true,
                                {{{"quillbin://Foo"}, "Download the action \u201cFoo\u201d?", "Return", {"Foo"}}},
                                {"Foo.qbbundle"},
                                {"/actions/quillbin4-actions-zipped/Foo.qbbundle?TIME"}},
                      // The download confirmed after the cancelled one marks the time by which a
                      // request for the cancelled action would have reached the server.
                      LinkCase {"CancelledThenAnotherConfirmed",
                                false,
                                {{{"quillbin://Foo"}, "Download the action \u201cFoo\u201d?", "Escape", {}},
                                 {{"quillbin://Image%20Resizer"},
                                  "Download the action \u201cImage Resizer\u201d?",
                                  "Return",
                                  {"Image Resizer"}}},
                                {"Image Resizer.qbbundle"},
                                {"/actions/quillbin4-actions-zipped/Image%20Resizer.qbbundle?TIME"}},
                      // Every name agreed to arrives, in the order given.
                      LinkCase {"SeveralNamesAtStart",
                                true,
                                {{{"quillbin://Image%20Resizer", "quillbin://Foo"},
                                  "Download 2 actions?",
                                  "Return",
                                  {"Image Resizer", "Foo"}}},
                                {"Foo.qbbundle", "Image Resizer.qbbundle"},
                                {"/actions/quillbin4-actions-zipped/Image%20Resizer.qbbundle?TIME",
                                 "/actions/quillbin4-actions-zipped/Foo.qbbundle?TIME"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A download cut short by a crash leaves its folder behind; the next start removes it, and only it.
TEST_F(AddOnActionLinkFixture, TheNextStartRemovesWhatACrashedDownloadLeft)
{
    m_server.setOverride([](const QString& path) -> std::optional<LocalHttpServer::Answer> {
        if (!path.endsWith("/Foo.qbbundle"))
            return std::nullopt;
        return LocalHttpServer::Answer {200, QByteArray(4096, 'x'), "application/octet-stream", {}, 100};
    });
    // Made for files handed to another program, as a mail's attachments are.
    const QString attachments = m_temporary.filePath("Quillbin-ATTACHMENTS");
    ASSERT_TRUE(QDir().mkpath(attachments));
    ASSERT_TRUE(m_application.start({"quillbin://Foo"})) << m_application.log().toStdString();
    ASSERT_NO_FATAL_FAILURE(answer("Download the action \u201cFoo\u201d?", {"Return"}));
    ASSERT_TRUE(waitFor([&] { return m_server.targets().size() == 1 && workFolders().size() == 2; }))
        << workFolders().join(' ').toStdString();
    ASSERT_TRUE(m_application.crash());
    ASSERT_EQ(workFolders().size(), 2) << workFolders().join(' ').toStdString();

    ApplicationUnderTest restarted(m_bus.address());
    prepare(restarted);
    ASSERT_TRUE(restarted.start()) << restarted.log().toStdString();
    EXPECT_TRUE(waitFor([&] { return workFolders() == QStringList {"Quillbin-ATTACHMENTS"}; }))
        << workFolders().join(' ').toStdString();
    EXPECT_TRUE(restarted.stop()) << restarted.log().toStdString();
}

// Bundles handed to the application together, as a file manager does: one that cannot be unpacked
// fails alone with its reason, the served bundles after it still install, and their unpacking
// leaves no folder behind.
TEST_F(AddOnActionLinkFixture, ADamagedArchiveAmongOthersFailsAloneAndTheRestInstall)
{
    QTemporaryDir items(QDir::temp().filePath("items-XXXXXX"));
    ASSERT_TRUE(items.isValid());
    const QString bad = items.filePath("Bad.qbbundle");
    QFile damaged(bad);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    ASSERT_EQ(damaged.write("not a zip archive"), 17);
    damaged.close();
    QStringList paths {bad};
    for (const QString& name : {QString("Foo"), QString("Image Resizer")}) {
        const QString served = m_server.outputFolder() + "/actions/quillbin4-actions-zipped/" + name + ".qbbundle";
        paths.append(items.filePath(name + ".qbbundle"));
        ASSERT_TRUE(QFile::copy(served, paths.last())) << served.toStdString();
    }

    m_application.allowWarning("Error unzipping action bundle at path");
    ASSERT_TRUE(m_application.start(paths)) << m_application.log().toStdString();
    ASSERT_NO_FATAL_FAILURE(answer("Unable to Install Action", {"Return"}));
    ASSERT_NO_FATAL_FAILURE(answer("New Actions Installed", {}));

    const QString actions = m_home.supportFolder() + "/Actions";
    EXPECT_EQ(QDir(actions).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList {"Foo.qbbundle", "Image Resizer.qbbundle"}));
    EXPECT_EQ(m_application.log().count("Showing the alert"), 2) << m_application.log().toStdString();
    EXPECT_EQ(workFolders(), QStringList {});
    EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
    EXPECT_EQ(workFolders(), QStringList {});
}

} // namespace
