/*
 * Runs update checks against a local action server and looks at the alerts shown, the requests
 * made and the versions installed afterwards. The fixture puts its own installer, downloader and
 * updates controller in place of the shared ones. A test writes installed actions, then either
 * builds the server's files with the tool or overrides the versions list, starts a check directly
 * or through an engine hook, and waits for it to end. Each full line of that list holds name,
 * version, unique ID, MD5 and description, separated by tabs.
 */
#include "library/updates/ActionUpdatesController.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/gridaction/GridAction.h"
#include "library/download/ActionDownloader.h"
#include "library/install/ActionFilesController.h"
#include "library/install/ActionLibraryStartup.h"
#include "library/support/InstallTestEnvironment.h"
#include "library/support/LocalActionServer.h"
#include "platform/core/NotificationCenter.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <limits>

namespace {

const QString kVersionsPath = QStringLiteral("/actions/quillbin4-actions-zipped/versions.txt");

// Everything a check needs, private to one test. The order of the members matters: they are built
// from top to bottom and destroyed in reverse.
class ActionUpdatesTest : public testing::Test
{
protected:
    // The address goes into the settings of the private home, so this relies on env having been
    // constructed.
    void SetUp() override { ASSERT_TRUE(server.makeCurrent()); }

    // Whatever the outcome, nothing a check or its downloads made is left once they are over.
    void TearDown() override
    {
        // A test that stopped at a failed assertion may leave a check or download running, whose
        // work folder is rightly still there; only an idle end is examined.
        if (!updates.isCheckInProgress() && !downloader.isBusy()) {
            // The server's own folders are there too, named by QTemporaryDir.
            EXPECT_EQ(QDir(env.temporaryFolder())
                          .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                          .filter(QRegularExpression("^Quillbin-[0-9A-F-]{36}$")),
                      QStringList {});
        }
    }

    // An action in the user's Actions folder, as an install leaves it.
    void install(const QString& name, const QString& version, const QString& uniqueID)
    {
        const QString folder = env.userActionsFolder() + "/" + name + ".qbbundle";
        QDir().mkpath(folder);
        QFile script(folder + "/action.rb");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(InstallTestEnvironment::header(name, {"Version: " + version, "UniqueID: " + uniqueID})
                     + "def clicked\nend\n");
        // Closing writes out what QFile still buffers, so the parser finds the complete script.
        script.close();
        // The action was written behind the parser's back, so a list it had cached would not
        // contain it.
        ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    }

    void serveVersions(const QByteArray& body, int status = 200)
    {
        // The body and status are captured by value because the server calls this after
        // serveVersions() has returned. Other paths fall through to the built files, and a later
        // call replaces the answer.
        server.setOverride([body, status](const QString& path) -> std::optional<LocalHttpServer::Answer> {
            if (path != kVersionsPath)
                return std::nullopt;
            return LocalHttpServer::Answer {status, body};
        });
    }

    ActionFilePtr entry(const QString& name) const
    {
        return ActionFileParser::sharedActionFileParser().getActionWithType(name);
    }

    // Runs a check to its end; the alerts it showed are then in env.alerts.
    bool check(const std::function<void()>& start)
    {
        start();
        // The end of the check is not the end of an accepted update: its download and install may
        // still be running, so tests that install wait for a further sign.
        return waitFor([&] { return !updates.isCheckInProgress(); });
    }

    // env comes first so that TMPDIR and the home are private before the server and the
    // controllers are made. Each Replacement follows the object it refers to and is therefore
    // destroyed before it.
    InstallTestEnvironment env;
    const ActionFilesController::Replacement installer = ActionFilesController::replaceShared(env.installer());
    LocalActionServer server;
    ActionDownloader downloader;
    const ActionDownloader::Replacement sharedDownloader = ActionDownloader::replaceShared(downloader);
    ActionUpdatesController updates;
    const ActionUpdatesController::Replacement sharedUpdates = ActionUpdatesController::replaceShared(updates);
};

// A versions list as the server sends it, and the title and full text of the one alert it has to
// lead to.
struct ManifestCase
{
    const char* name;
    QByteArray manifest;
    const char* title;
    const char* message;
};

class ActionUpdatesManifest : public ActionUpdatesTest, public testing::WithParamInterface<ManifestCase>
{
};

TEST_P(ActionUpdatesManifest, OffersWhatIsNewerForTheSameAction)
{
    // The installed versions are chosen for the comparisons in the cases: 1.9 meets 1.10, 1.2
    // meets 1.2.1 and 1.1.9, and 1.9.9 meets 1.10 and 2.
    install("Foo", "1.0", "X");
    install("Old", "1.9", "Y");
    install("Deep", "1.2", "Z");
    install("Ancient", "1.9.9", "W");
    serveVersions(GetParam().manifest);
    // Turns an offer down, its buttons being Install Update and Cancel in that order, so the case
    // ends with the first alert and no download starts.
    env.alerts.queueAnswer(1);
    ASSERT_TRUE(check([&] { updates.checkForActionUpdates(); }));
    // Offer or no offer, a check the user asked for shows exactly one alert.
    ASSERT_EQ(env.alerts.alerts().size(), 1u);
    EXPECT_EQ(env.alerts.alerts()[0].title, GetParam().title);
    EXPECT_EQ(env.alerts.alerts()[0].message, GetParam().message);
    EXPECT_FALSE(downloader.isBusy());
}

const char* const kNoUpdates = "There are no action updates available at this time.";

// Versions are compared component by component as numbers. From 1.9 to 1.10 the second component
// decides, 10 against 9; from 1.2 to 1.1.9 it decides as well, 1 against 2, and the 9 no longer
// counts. 1.0.0 equals 1.0. The name must match in case and the unique ID must be the same. In
// ShortLinesSkipped the Foo line has three fields and is passed over, while the Old line has six
// and is still used.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ActionUpdatesManifest,
    testing::Values(
        ManifestCase {"Newer", "Foo\t1.1\tX\tmd5\tA foo.\n", "1 Update Available",
                      "The following action has an update available:\n\n- Foo (1.1)\n"},
        ManifestCase {"OtherUniqueID", "Foo\t1.1\tOther\tmd5\tA foo.", "No Updates Available", kNoUpdates},
        ManifestCase {"NameDiffersInCase", "foo\t1.1\tX\tmd5\tA foo.", "No Updates Available", kNoUpdates},
        ManifestCase {"SameVersion", "Foo\t1.0\tX\tmd5\tA foo.", "No Updates Available", kNoUpdates},
        // Shown as the server wrote it.
        ManifestCase {"TenIsLargerThanNine", "Old\t1.10\tY\tmd5\tOld.", "1 Update Available",
                      "The following action has an update available:\n\n- Old (1.10)\n"},
        // A missing component counts as 0.
        ManifestCase {"ExtraComponentIsNewer", "Deep\t1.2.1\tZ\tmd5\tDeep.", "1 Update Available",
                      "The following action has an update available:\n\n- Deep (1.2.1)\n"},
        ManifestCase {"ExtraZeroComponentIsTheSame", "Foo\t1.0.0\tX\tmd5\tA foo.", "No Updates Available", kNoUpdates},
        ManifestCase {"ExtraComponentOfAnOlderVersion", "Deep\t1.1.9\tZ\tmd5\tDeep.", "No Updates Available",
                      kNoUpdates},
        ManifestCase {"FewerComponentsButNewer", "Ancient\t1.10\tW\tmd5\tAncient.", "1 Update Available",
                      "The following action has an update available:\n\n- Ancient (1.10)\n"},
        ManifestCase {"MajorVersion", "Ancient\t2\tW\tmd5\tAncient.", "1 Update Available",
                      "The following action has an update available:\n\n- Ancient (2)\n"},
        ManifestCase {"ShortLinesSkipped", "\n\nFoo\t1.1\tX\n\nOld\t1.10\tY\tmd5\tOld.\textra\n\n",
                      "1 Update Available", "The following action has an update available:\n\n- Old (1.10)\n"},
        ManifestCase {"Two", "Foo\t1.1\tX\tmd5\tA foo.\nOld\t1.10\tY\tmd5\tOld.", "2 Updates Available",
                      "The following actions have updates available:\n\n- Foo (1.1)\n- Old (1.10)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionUpdatesTest, InstallsTheOfferedUpdatesFromTheToolsServer)
{
    install("Foo", "1.0", "id-Foo");
    // Bar already has the version the server offers, so only Foo may appear in the alert.
    install("Bar", "1.1", "id-Bar");
    for (const char* name : {"Foo", "Bar"})
        server.addBundle(name, {"Version: 1.1", "UniqueID: id-" + QString(name)});
    QString error;
    ASSERT_TRUE(server.build(&error)) << error.toStdString();

    // No override is set, so the check reads the versions.txt the tool wrote, and no answer is
    // queued, so the offer is accepted.
    ASSERT_TRUE(check([&] { updates.checkForActionUpdates(); }));
    ASSERT_GE(env.alerts.alerts().size(), 1u);
    EXPECT_EQ(env.alerts.alerts()[0].title, "1 Update Available");
    EXPECT_EQ(env.alerts.alerts()[0].message, "The following action has an update available:\n\n- Foo (1.1)\n");
    EXPECT_EQ(env.alerts.alerts()[0].buttons, (QStringList {"Install Update", "Cancel"}));
    // The second alert comes once the download and the install are over, which can be after the
    // check itself has ended.
    ASSERT_TRUE(waitFor([&] { return env.alerts.alerts().size() == 2; }));
    EXPECT_EQ(env.alerts.alerts()[1].title, "Update Installed Successfully");
    EXPECT_EQ(env.alerts.alerts()[1].message, "Foo update was installed successfully.");
    EXPECT_EQ(entry("Foo")->version(), "1.1");
}

TEST_F(ActionUpdatesTest, ConfigurationWindowCheckReportsItsActionAndReopensTheWindow)
{
    install("Foo", "1.0", "id-Foo");
    install("Bar", "1.0", "id-Bar");
    // Bar has an update too, so leaving it alone shows that the check keeps to the action it was
    // asked about.
    for (const char* name : {"Foo", "Bar"})
        server.addBundle(name, {"Version: 1.1", "UniqueID: id-" + QString(name)});
    QString error;
    ASSERT_TRUE(server.build(&error)) << error.toStdString();
    ActionLibraryStartup::applicationDidFinishLaunching();
    std::vector<std::shared_ptr<GridAction>> reopened;
    // Set after the launch step, so that nothing done there can replace this recorder.
    EngineHooks::shared().editing.showEditWindowForAction.set(
        [&](const std::shared_ptr<GridAction>& gridAction) { reopened.push_back(gridAction); });
    QStringList closeNotices;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        &observer, "QBCloseActionConfigWindows",
        [&](const QString& name, const QVariantMap&) { closeNotices.append(name); });
    const auto gridAction = std::make_shared<GridAction>();

    EngineHooks::shared().library.checkForUpdatesForActionFile(entry("Foo"), gridAction, ActionConfigType::Edit);
    // The window reopens after the install, so waiting for it covers the check, the download and
    // both alerts.
    ASSERT_TRUE(waitFor([&] { return reopened.size() == 1; }));
    // Compares pointers: the window has to reopen for the very object passed in, not for an equal
    // one.
    EXPECT_EQ(reopened[0], gridAction);
    EXPECT_EQ(closeNotices, QStringList {"QBCloseActionConfigWindows"});
    ASSERT_EQ(env.alerts.alerts().size(), 2u);
    EXPECT_EQ(env.alerts.alerts()[0].title, "Action Update Available");
    EXPECT_EQ(env.alerts.alerts()[0].message, "Foo version 1.1 is available.\nYou have version 1.0.");
    EXPECT_EQ(env.alerts.alerts()[1].title, "Update Installed Successfully");
    // Neither the archive of Bar nor anything else with that name was requested.
    EXPECT_EQ(server.targets().filter("Bar").size(), 0);
    EXPECT_EQ(entry("Foo")->version(), "1.1");
    EXPECT_EQ(entry("Bar")->version(), "1.0");
}

// Started from one configuration window and then, while it runs, from another: the second is refused
// with its reason, and the first reopens its own window.
TEST_F(ActionUpdatesTest, ACheckAskedForWhileOneRunsIsRefusedAndTheFirstKeepsItsWindow)
{
    install("Foo", "1.0", "id-Foo");
    install("Bar", "1.0", "id-Bar");
    for (const char* name : {"Foo", "Bar"})
        server.addBundle(name, {"Version: 1.1", "UniqueID: id-" + QString(name)});
    QString error;
    ASSERT_TRUE(server.build(&error)) << error.toStdString();
    ActionLibraryStartup::applicationDidFinishLaunching();
    std::vector<std::shared_ptr<GridAction>> edited;
    QStringList added;
    EngineHooks::shared().editing.showEditWindowForAction.set(
        [&](const std::shared_ptr<GridAction>& gridAction) { edited.push_back(gridAction); });
    EngineHooks::shared().editing.showAddWindowForAction.set(
        [&](const ActionFilePtr& actionFile) { added.append(actionFile->actionName()); });
    const auto first = std::make_shared<GridAction>();

    // The three requests follow each other without the event loop running in between, so the first
    // is still waiting for its answer when the other two arrive.
    EngineHooks::shared().library.checkForUpdatesForActionFile(entry("Foo"), first, ActionConfigType::Edit);
    EngineHooks::shared().library.checkForUpdatesForActionFile(entry("Bar"), std::make_shared<GridAction>(),
                                                               ActionConfigType::Add);
    updates.checkForActionUpdates();
    // One refusal each for the second and third request; the first has had no chance to show
    // anything yet.
    ASSERT_EQ(env.alerts.alerts().size(), 2u);
    for (const AlertHelper::Alert& alert : env.alerts.alerts()) {
        EXPECT_EQ(alert.title, "An update check is already under way");
        EXPECT_EQ(alert.message, "Check for action updates again once the one under way has finished.");
    }

    ASSERT_TRUE(waitFor([&] { return !edited.empty(); }));
    EXPECT_EQ(edited, std::vector<std::shared_ptr<GridAction>> {first});
    // The refused request asked for an Add window, and none may open for it, now or after the
    // first check ends.
    EXPECT_EQ(added, QStringList {});
    // The refused checks never got as far as the server: the list was fetched once, for the first.
    EXPECT_EQ(server.targets().filter("versions.txt").size(), 1);
    EXPECT_EQ(server.targets().filter("Bar").size(), 0);
    EXPECT_EQ(entry("Foo")->version(), "1.1");
    EXPECT_EQ(entry("Bar")->version(), "1.0");
}

// An answer from the server after an action's console error, and the title of the alert it leads
// to, if any.
struct QuietCase
{
    const char* name;
    QByteArray manifest;
    int status;
    const char* title; // nullptr: nothing is shown
};

class ActionUpdatesAfterFailure : public ActionUpdatesTest, public testing::WithParamInterface<QuietCase>
{
};

// This check is started on the user's behalf after an error, so having nothing newer or failing to
// reach the list stays silent, unlike a check the user asks for.
TEST_P(ActionUpdatesAfterFailure, SpeaksOnlyWhenThereIsAnUpdate)
{
    install("Foo", "1.0", "X");
    serveVersions(GetParam().manifest, GetParam().status);
    ActionLibraryStartup::applicationDidFinishLaunching();
    // Used only if an offer appears, which it then declines; the silent cases never consume it.
    env.alerts.queueAnswer(1);
    ASSERT_TRUE(check([&] { EngineHooks::shared().library.checkForUpdatesToResolveConsoleError(entry("Foo")); }));
    if (GetParam().title) {
        ASSERT_EQ(env.alerts.alerts().size(), 1u);
        EXPECT_EQ(env.alerts.alerts()[0].title, GetParam().title);
    } else {
        // The streamed title is evaluated only when the expectation fails, and then there is an
        // alert to index.
        EXPECT_EQ(env.alerts.alerts().size(), 0u) << env.alerts.alerts()[0].title.toStdString();
    }
    EXPECT_EQ(updates.downloadProgress(), nullptr);
}

// ServerFails sends status 500 with an empty list; checkForActionUpdates() would report such a
// failure, but here nothing may be shown.
INSTANTIATE_TEST_SUITE_P(Cases,
                         ActionUpdatesAfterFailure,
                         testing::Values(QuietCase {"Newer", "Foo\t1.1\tX\tmd5\tA foo.", 200,
                                                    "Action Update Available"},
                                         QuietCase {"NothingNewer", "Foo\t1.0\tX\tmd5\tA foo.", 200, nullptr},
                                         QuietCase {"ServerFails", "", 500, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionUpdatesTest, FailedCheckSaysWhyEvenAfterACancelledOne)
{
    server.setOverride([](const QString& path) -> std::optional<LocalHttpServer::Answer> {
        if (path != kVersionsPath)
            return std::nullopt;
        // The answer has to leave the check unfinished, so that there is a progress window to
        // cancel.
        return LocalHttpServer::Answer {200, QByteArray(4096, 'x'), "text/plain", {}, 10};
    });
    updates.checkForActionUpdates();
    // Waits until the request has reached the server, so that the cancel hits a running transfer.
    ASSERT_TRUE(waitFor([&] { return server.targets().size() == 1; }));
    ASSERT_NE(updates.downloadProgress(), nullptr);
    EXPECT_TRUE(updates.downloadProgress()->isVisible());
    updates.downloadProgress()->cancelButton()->click();
    // Tested without waiting: the click itself has to end the check, or the next one would be
    // refused as already under way.
    EXPECT_FALSE(updates.isCheckInProgress());

    // Replaces the unfinished answer, so the second check fails on its own account.
    serveVersions("", 404);
    ASSERT_TRUE(check([&] { updates.checkForActionUpdates(); }));
    // The single alert belongs to the second check, so the cancelled one raised none and did not
    // silence its successor.
    ASSERT_EQ(env.alerts.alerts().size(), 1u);
    EXPECT_EQ(env.alerts.alerts()[0].title, "Failed to check for action updates.");
    // Only the closing text is compared; the reason before it is left open.
    EXPECT_TRUE(env.alerts.alerts()[0].message.endsWith(
        "\n\nIf you continue to have problems, please email us at support@velmora.com"))
        << env.alerts.alerts()[0].message.toStdString();
}

// A versions list that never ends is refused at the cap, which the alert states, and leaves no file;
// the server was held back to little more than the cap.
TEST_F(ActionUpdatesTest, AVersionsListThatNeverEndsIsRefusedAtTheCap)
{
    install("Foo", "1.0", "X");
    server.setOverride([](const QString& path) -> std::optional<LocalHttpServer::Answer> {
        if (path != kVersionsPath)
            return std::nullopt;
        // The largest qint64 as the length makes the body endless in practice, so only the cap can
        // end the transfer.
        return LocalHttpServer::Answer {200, {}, "text/plain", {}, std::nullopt, std::numeric_limits<qint64>::max()};
    });
    ASSERT_TRUE(check([&] { updates.checkForActionUpdates(); }));
    ASSERT_EQ(env.alerts.alerts().size(), 1u);
    EXPECT_EQ(env.alerts.alerts()[0].title, "Failed to check for action updates.");
    EXPECT_TRUE(env.alerts.alerts()[0].message.startsWith("The answer is larger than 4 MB, the most that is accepted."))
        << env.alerts.alerts()[0].message.toStdString();
    // The bound is 68 MB, or 71303168 bytes: the 4 MB cap plus 64 MB of leeway, since the server
    // may have handed data to the socket buffers that the client never accepted.
    EXPECT_LT(server.bodyBytesSent(), qint64(4 + 64) * 1024 * 1024);
}

} // namespace
