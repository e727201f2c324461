/*
 * Runs the downloader against a local HTTP server and a real installer working in a test folder,
 * and follows actions from request to installed bundle. Single downloads wait in a queue where a
 * failure does not hold up the next, while an update run shares one window and ends at its first
 * failure. Tests start a download, let the event loop run until an alert appears or the downloader
 * is idle, then compare alerts, requests, installed bundles and leftover files. Answers can be
 * replaced per path to bring about slow, endless, broken or redirected downloads.
 */
#include "library/download/ActionDownloader.h"

#include "library/install/ActionCopier.h"
#include "library/install/ActionFilesController.h"
#include "library/server/ActionServer.h"
#include "library/support/InstallTestEnvironment.h"
#include "library/support/LocalActionServer.h"
#include "platform/os/UserDefaults.h"
#include "support/WaitFor.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <limits>

namespace {

// Only the start of the sentence; the failure test expects it after a blank line and followed by a
// space and more text.
const QString kSupportSentence = QStringLiteral("If you continue to have problems, please email us at");

class ActionDownloaderTest : public testing::Test
{
protected:
    // Every test can fetch these four bundles. "Image Resizer" has a space, so its request has to
    // be percent-encoded; a name not listed here, such as "Nope", is what the tests use for a
    // failed download.
    void SetUp() override
    {
        for (const char* name : {"Foo", "Bar", "Baz", "Image Resizer"})
            server.addBundle(name, {"Version: 1.1", "UniqueID: id-" + QString(name)});
        QString error;
        ASSERT_TRUE(server.build(&error)) << error.toStdString();
        // Points the downloads at this server. The failure test calls it again after overwriting
        // the address.
        ASSERT_TRUE(server.makeCurrent());
    }

    // Whatever the outcome, nothing a download made is left once it is over.
    void TearDown() override
    {
        // A test that stopped at a failed ASSERT may leave a download under way, whose folder is
        // rightly still there, so the check applies only to an idle downloader.
        if (!downloader.isBusy()) {
            EXPECT_EQ(workFolders(), QStringList {});
        }
    }

    // The server's own folders are there too, named by QTemporaryDir.
    QStringList workFolders() const
    {
        // A download's folder is told from the others by the 36 uppercase hexadecimal digits and
        // dashes after the prefix, the length of a UUID written without braces.
        return QDir(env.temporaryFolder())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
            .filter(QRegularExpression("^Quillbin-[0-9A-F-]{36}$"));
    }

    // Downloads and alerts happen in the event loop, so a test has to wait for them here. The
    // title must match in full.
    bool waitForAlert(const QString& title)
    {
        return waitFor([&] { return alertIndex(title) >= 0; });
    }

    // Alerts are kept in the order they were raised, so comparing two indexes tells which came
    // first. Gives the first match, or -1 when there is none, so wait for the alert before using
    // the result as an index.
    int alertIndex(const QString& title) const
    {
        for (size_t i = 0; i < env.alerts.alerts().size(); ++i)
            if (env.alerts.alerts()[i].title == title)
                return int(i);
        return -1;
    }

    // Every file in the private temporary folder (the server's files are there too), as paths within it.
    QStringList downloadedFiles() const
    {
        QStringList files;
        // Searches subfolders too, because a downloaded bundle lies inside its own folder and not
        // at the top.
        QDirIterator it(env.temporaryFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(env.temporaryFolder()).relativeFilePath(it.next()));
        return files;
    }

    // The order matters: env owns the folder and the installer the others use, so it is built
    // first and destroyed last. The downloader is last, so it is gone before the server and the
    // installer it works with.
    InstallTestEnvironment env;
    const ActionFilesController::Replacement installer = ActionFilesController::replaceShared(env.installer());
    LocalActionServer server;
    ActionDownloader downloader;
};

TEST_F(ActionDownloaderTest, DownloadsTheNamedActionAndInstallsIt)
{
    // Taken before and after the downloads, these two bound the time in seconds that the request
    // carries as its query.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    downloader.downloadAction("Image Resizer");
    ASSERT_NE(downloader.downloadProgress(), nullptr);
    EXPECT_EQ(downloader.downloadProgress()->progressLabel()->text(), "Downloading Image Resizer Action...");
    // While the first runs, a second waits its turn: no second request, no second window yet.
    DownloadProgressWindowController* window = downloader.downloadProgress();
    downloader.downloadAction("Foo");
    EXPECT_EQ(downloader.downloadProgress(), window);
    EXPECT_EQ(downloader.waitingNames(), QStringList {"Foo"});
    // Only the running download has a folder; the waiting one gets its own when its turn comes.
    EXPECT_EQ(workFolders().size(), 1) << workFolders().join(' ').toStdString();

    ASSERT_TRUE(waitForAlert("Image Resizer Sucessfully Installed"));
    ASSERT_TRUE(waitForAlert("Foo Sucessfully Installed"));
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    // The requests follow the order of the calls, so the first target is Image Resizer's and the
    // second Foo's.
    ASSERT_EQ(server.targets().size(), 2) << server.targets().join(' ').toStdString();
    // The space arrives as %20, and the whole query is the number captured here.
    const QRegularExpressionMatch match
        = QRegularExpression("^/actions/quillbin4-actions-zipped/Image%20Resizer\\.qbbundle\\?(\\d+)$")
              .match(server.targets().constFirst());
    ASSERT_TRUE(match.hasMatch()) << server.targets().constFirst().toStdString();
    EXPECT_GE(match.captured(1).toLongLong(), before);
    EXPECT_LE(match.captured(1).toLongLong(), after);
    EXPECT_TRUE(server.targets().at(1).startsWith("/actions/quillbin4-actions-zipped/Foo.qbbundle?"));
    EXPECT_EQ(env.userActionsEntries(), (QStringList {"Foo.qbbundle", "Image Resizer.qbbundle"}));
    // The archive went with its folder once installed.
    EXPECT_EQ(workFolders(), QStringList {});
    EXPECT_FALSE(downloader.isBusy());
}

TEST_F(ActionDownloaderTest, EveryNameAskedForArrivesInTurnOrFailsWithItsReason)
{
    // Foo starts at once. Of the five names that follow, Nope, Bar and Baz are queued; the second
    // Foo is dropped because it is under way and the second Bar because it is already waiting.
    downloader.downloadAction("Foo");
    for (const char* name : {"Nope", "Bar", "Foo", "Bar", "Baz"})
        downloader.downloadAction(name);
    // The one under way and those already waiting are not asked for twice.
    EXPECT_EQ(downloader.waitingNames(), (QStringList {"Nope", "Bar", "Baz"}));

    // Baz is the last in the queue, so its alert means all the others have ended.
    ASSERT_TRUE(waitForAlert("Baz Sucessfully Installed"));
    QStringList titles;
    for (const AlertHelper::Alert& alert : env.alerts.alerts())
        titles.append(alert.title);
    // The failure of Nope takes its place in the order and Bar still follows, unlike in an update
    // run.
    EXPECT_EQ(titles,
              (QStringList {"Foo Sucessfully Installed", "Nope could not be downloaded", "Bar Sucessfully Installed",
                            "Baz Sucessfully Installed"}));
    // Cuts each target down to its file name: the part after the last slash, such as
    // "Foo.qbbundle?123", and of that the part before the question mark.
    QStringList requested;
    for (const QString& target : server.targets())
        requested.append(target.section('/', -1).section('?', 0, 0));
    EXPECT_EQ(requested, (QStringList {"Foo.qbbundle", "Nope.qbbundle", "Bar.qbbundle", "Baz.qbbundle"}));
    EXPECT_EQ(env.userActionsEntries(), (QStringList {"Bar.qbbundle", "Baz.qbbundle", "Foo.qbbundle"}));
    EXPECT_FALSE(downloader.isBusy());
    EXPECT_EQ(downloader.waitingNames(), QStringList {});
}

struct FailureCase
{
    // Also becomes the end of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    const char* action;
    bool serverSet;
    const char* messageStart; // nullptr: the message is the no-server message
    // True where a server was asked and the download failed. With no server set the message is
    // about the setting, and the support sentence is left out.
    bool asksForSupport;
};

class ActionDownloadFailure : public ActionDownloaderTest, public testing::WithParamInterface<FailureCase>
{
};

// The second half matters as much as the first: a failure has to leave the downloader idle, with
// no window, and able to carry out the next request.
TEST_P(ActionDownloadFailure, SaysWhyAndAcceptsTheNextDownload)
{
    const FailureCase& c = GetParam();
    if (!c.serverSet) {
        ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(ActionServer::kAddressKey, ""));
    }
    downloader.downloadAction(c.action);
    const QString title = QString(c.action) + " could not be downloaded";
    // The alert must exist before alertIndex() is used as an index below.
    ASSERT_TRUE(waitForAlert(title));
    const QString message = env.alerts.alerts()[alertIndex(title)].message;
    EXPECT_EQ(env.alerts.alerts()[alertIndex(title)].style, AlertHelper::Style::Critical);
    if (c.messageStart)
        EXPECT_TRUE(message.startsWith(c.messageStart)) << message.toStdString();
    else
        EXPECT_TRUE(message.startsWith(ActionServer::noServerMessage())) << message.toStdString();
    EXPECT_EQ(message.contains("\n\n" + kSupportSentence + " "), c.asksForSupport) << message.toStdString();
    // Checked right after the alert, without waiting again: by the time the failure shows, the
    // downloader has already let go of its window.
    EXPECT_FALSE(downloader.isBusy());
    EXPECT_EQ(downloader.downloadProgress(), nullptr);

    if (!c.serverSet) {
        // Puts the server's address back, since the next download has to succeed.
        ASSERT_TRUE(server.makeCurrent());
    }
    downloader.downloadAction("Foo");
    EXPECT_TRUE(waitForAlert("Foo Sucessfully Installed"));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ActionDownloadFailure,
                         testing::Values(FailureCase {"Missing", "Nope", true, "", true},
                                         FailureCase {"NoServerSet", "Foo", false, nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionDownloaderTest, CancelEndsTheDownloadWithoutAnAlert)
{
    // Returning nothing leaves the path to the server's normal answer, so Foo is still served as
    // built while only Bar is replaced.
    server.setOverride([](const QString& path) -> std::optional<LocalHttpServer::Answer> {
        if (!path.endsWith("/Bar.qbbundle"))
            return std::nullopt;
        return LocalHttpServer::Answer {200, QByteArray(4096, 'x'), "application/octet-stream", {}, 100};
    });
    downloader.downloadAction("Bar");
    // Cancel is pressed only once the request has reached the server, so that a download really
    // under way is stopped.
    ASSERT_TRUE(waitFor([&] { return server.targets().size() == 1; }));
    ASSERT_NE(downloader.downloadProgress(), nullptr);
    downloader.downloadProgress()->cancelButton()->click();
    // The click itself ends the download; no event loop runs between it and this check.
    EXPECT_FALSE(downloader.isBusy());

    // The next download runs at once, and its alert is the only one: the cancelled one stayed silent.
    downloader.downloadAction("Foo");
    ASSERT_TRUE(waitForAlert("Foo Sucessfully Installed"));
    ASSERT_EQ(env.alerts.alerts().size(), 1u) << env.alerts.alerts()[0].title.toStdString();
    // Looks for the bundle at the top of any work folder, where a partly fetched Bar would lie.
    EXPECT_TRUE(downloadedFiles().filter(QRegularExpression("^Quillbin-[^/]+/Bar\\.qbbundle$")).isEmpty())
        << downloadedFiles().join(' ').toStdString();
}

// Cancel pressed while the installer places one of a run's updates: that install is past stopping,
// so it ends as it would have (installed, or failed with the installer's reason), the run ends with
// it, nothing after it is fetched, and no alert claims a success or a stop the user asked for.
struct CancelDuringInstallCase
{
    const char* name;
    int cancelledCopy; // the copy, counted from 1, during which Cancel is pressed
    // When set, the cancelled copy and every later one fail, so trying again could not succeed
    // either.
    bool copyFails;
    QStringList installed;
    // The titles raised by the run alone; the download made after it adds one more.
    QStringList alerts;
};

class CancelDuringInstall : public ActionDownloaderTest, public testing::WithParamInterface<CancelDuringInstallCase>
{
};

TEST_P(CancelDuringInstall, EndsTheRunAfterThatInstallWithoutAStrayAlert)
{
    const CancelDuringInstallCase& test = GetParam();
    // The window goes away by itself after the run, and this pointer then turns null instead of
    // dangling.
    QPointer<DownloadProgressWindowController> window;
    int copies = 0;
    // The installer calls this while it places a bundle, which is how Cancel can be pressed in the
    // middle of an install. The lambda refers to local variables of this test, so the plain copier
    // is put back before the next download.
    env.installer().setCopier([&](const QString& source, const QString& destination, QString* error) {
        // The count goes up before it is compared, so copies count from 1. With cancelledCopy 2,
        // Foo is placed by the first copy, Cancel comes during Bar's, Bar is still placed, and Baz
        // is never requested.
        if (++copies == test.cancelledCopy && window)
            window->cancelButton()->click();
        // The error text is set before returning false, as the installer's failure alert is
        // expected for this copy even though the user has cancelled.
        if (test.copyFails && copies >= test.cancelledCopy) {
            *error = "No space left on device";
            return false;
        }
        return ActionCopier::copyItem(source, destination, error);
    });
    downloader.updateActions({"Foo", "Bar", "Baz"});
    window = downloader.downloadProgress();
    ASSERT_NE(window, nullptr);

    // Waits for the downloader to be idle and not for an alert, because two of the three cases
    // raise none.
    ASSERT_TRUE(waitFor([&] { return !downloader.isBusy(); }));
    EXPECT_EQ(env.userActionsEntries(), test.installed);
    EXPECT_EQ(server.targets().filter("Baz").size(), 0);
    QStringList titles;
    for (const auto& alert : env.alerts.alerts())
        titles.append(alert.title);
    EXPECT_EQ(titles, test.alerts);
    // The window may outlive the run by a few turns of the event loop, hence the wait.
    EXPECT_TRUE(waitFor([&] { return window.isNull(); }));

    // The next download runs, with its own alert.
    env.installer().setCopier(ActionCopier::copyItem);
    downloader.downloadAction("Baz");
    ASSERT_TRUE(waitForAlert("Baz Sucessfully Installed"));
    // Exactly one more alert than the run raised, so no late one from the cancelled run slipped
    // in.
    EXPECT_EQ(env.alerts.alerts().size(), size_t(test.alerts.size() + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Runs,
    CancelDuringInstall,
    testing::Values(CancelDuringInstallCase {"AtTheFirstUpdate", 1, false, {"Foo.qbbundle"}, {}},
                    CancelDuringInstallCase {"AtTheSecondUpdate", 2, false, {"Bar.qbbundle", "Foo.qbbundle"}, {}},
                    CancelDuringInstallCase {
                        "AtASecondUpdateThatFails", 2, true, {"Foo.qbbundle"}, {"Unable to Install Action"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A bundle that never ends is refused at the cap, which the alert states, and leaves no file; the server
// was held back to little more than the cap.
TEST_F(ActionDownloaderTest, ABundleThatNeverEndsIsRefusedAtTheCapAndLeavesNoFile)
{
    // The body's length is the largest 64-bit number, far more than can be sent, so only the
    // downloader's cap can end this answer.
    server.setOverride([](const QString& path) -> std::optional<LocalHttpServer::Answer> {
        if (!path.endsWith("/Bar.qbbundle"))
            return std::nullopt;
        return LocalHttpServer::Answer {200, {},           "application/octet-stream",
                                        {},  std::nullopt, std::numeric_limits<qint64>::max()};
    });
    downloader.downloadAction("Bar");
    // The longer limit is needed because up to 256 MB has to pass through before the refusal.
    ASSERT_TRUE(waitFor([&] { return alertIndex("Bar could not be downloaded") >= 0; }, 120000));
    const QString message = env.alerts.alerts()[alertIndex("Bar could not be downloaded")].message;
    EXPECT_TRUE(message.startsWith("The answer is larger than 256 MB, the most that is accepted."))
        << message.toStdString();
    // 256 + 64 is 320 MB, or 335544320 bytes. The 64 MB on top leaves room for data sent but not
    // yet read; a downloader that noticed the size only at the end would go far beyond it.
    EXPECT_LT(server.bodyBytesSent(), qint64(256 + 64) * 1024 * 1024);
    EXPECT_TRUE(downloadedFiles().filter(QRegularExpression("^Quillbin-[^/]+/Bar\\.qbbundle$")).isEmpty())
        << downloadedFiles().join(' ').toStdString();
    EXPECT_TRUE(env.userActionsEntries().isEmpty());
    EXPECT_FALSE(downloader.isBusy());
}

// A redirect to where the first address could not be is refused, and the code there is never fetched.
TEST_F(ActionDownloaderTest, ARedirectAwayFromThisMachineIsRefusedAndNothingIsFetchedThere)
{
    // A second loopback address, so no outside network is needed, yet it is another host than the
    // one first asked. It would answer with a body, so a redirect that was followed would show up
    // in its requests.
    LocalHttpServer elsewhere(
        [](const LocalHttpServer::Request&) {
            return LocalHttpServer::Answer {200, "a bundle from elsewhere"};
        },
        std::nullopt, QHostAddress(QStringLiteral("127.0.0.2")));
    const QByteArray target = (elsewhere.address() + "/Good.qbbundle").toUtf8();
    // The target is captured by value because the server is a member of the fixture and keeps this
    // function after the test's local variables are gone.
    server.setOverride([target](const QString& path) -> std::optional<LocalHttpServer::Answer> {
        if (!path.endsWith("/Bar.qbbundle"))
            return std::nullopt;
        return LocalHttpServer::Answer {302, "", "text/plain", {{"Location", target}}};
    });
    downloader.downloadAction("Bar");
    ASSERT_TRUE(waitForAlert("Bar could not be downloaded"));
    const QString message = env.alerts.alerts()[alertIndex("Bar could not be downloaded")].message;
    // The message names the full refused address, so the user can see where the server tried to
    // send the request.
    EXPECT_TRUE(message.startsWith("The server redirected the request to " + QString::fromUtf8(target)
                                   + ", which was refused: it may only be fetched over https."))
        << message.toStdString();
    // An alert alone would not prove that the redirect was not followed; the other server having
    // no requests does.
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    EXPECT_TRUE(env.userActionsEntries().isEmpty());
}

TEST_F(ActionDownloaderTest, UpdateRunInstallsOneAfterAnotherInOneWindow)
{
    downloader.updateActions({"Foo", "Bar", "Baz"});
    QPointer<DownloadProgressWindowController> window = downloader.downloadProgress();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->progressLabel()->text(), "Updating 3 Actions...");
    // The highest value the bar shows while each action downloads.
    QList<int> highest;
    // Tracks the peak of the bar per action. The number of requests so far, less one, is the index
    // of the current action, and the list grows with -1 until it has that index. Three actions
    // share the bar, so they end at 100/3, 200/3 and 300/3, in whole numbers 33, 66 and 100.
    QObject::connect(window->progressIndicator(), &QProgressBar::valueChanged, window, [&](int value) {
        const qsizetype part = server.targets().size() - 1;
        while (highest.size() <= part)
            highest.append(-1);
        highest[part] = std::max(highest[part], value);
    });

    ASSERT_TRUE(waitForAlert("Updates Installed Successfully"));
    EXPECT_EQ(env.alerts.alerts()[alertIndex("Updates Installed Successfully")].message,
              "3 action updates were installed successfully.");
    // The last action's download fills the bar.
    EXPECT_EQ(highest, (QList<int> {33, 66, 100}));
    EXPECT_EQ(env.userActionsEntries(), (QStringList {"Bar.qbbundle", "Baz.qbbundle", "Foo.qbbundle"}));
    EXPECT_EQ(server.targets().size(), 3);
    // The run reports once at its end; no action in it raises an alert of its own.
    EXPECT_EQ(env.alerts.alerts().size(), 1u);
    EXPECT_TRUE(waitFor([&] { return window.isNull(); }));
}

TEST_F(ActionDownloaderTest, UpdateRunEndsWhereAnInstallFailsAndDownloadsAskedMeanwhileFollow)
{
    // The answer has status 200 and so counts as downloaded; it is the installer that fails, on
    // content that is not an archive.
    server.setOverride([](const QString& path) -> std::optional<LocalHttpServer::Answer> {
        if (!path.endsWith("/Bar.qbbundle"))
            return std::nullopt;
        return LocalHttpServer::Answer {200, "not a zip archive", "application/octet-stream"};
    });
    downloader.updateActions({"Foo", "Bar", "Baz"});
    // Asked for while the run is going, so it waits behind the whole run and not just behind Foo.
    downloader.downloadAction("Image Resizer");

    ASSERT_TRUE(waitForAlert("Updates Stopped"));
    // Foo was installed before Bar failed, which makes 1 of 3; Baz was not tried and is not
    // counted.
    EXPECT_EQ(env.alerts.alerts()[alertIndex("Updates Stopped")].message,
              "1 of 3 action updates were installed. Bar could not be installed, so the rest were not downloaded.");
    // The installer's own reason comes first and the run's summary after it.
    EXPECT_LT(alertIndex("Unable to Install Action"), alertIndex("Updates Stopped"));
    EXPECT_EQ(server.targets().filter("Baz").size(), 0);

    // The download asked for during the run follows it.
    ASSERT_TRUE(waitForAlert("Image Resizer Sucessfully Installed"));
    EXPECT_LT(alertIndex("Updates Stopped"), alertIndex("Image Resizer Sucessfully Installed"));
    // Three requests in all: Foo, Bar and then Image Resizer. Baz never adds one, because the run
    // had already ended.
    ASSERT_EQ(server.targets().size(), 3) << server.targets().join(' ').toStdString();
    EXPECT_TRUE(server.targets().at(2).contains("/Image%20Resizer.qbbundle?"));
    EXPECT_FALSE(downloader.isBusy());
    EXPECT_EQ(downloader.downloadProgress(), nullptr);
    EXPECT_EQ(env.userActionsEntries(), (QStringList {"Foo.qbbundle", "Image Resizer.qbbundle"}));
}

TEST_F(ActionDownloaderTest, UpdateRunStoppedByADownloadFailureSaysHowFarItGot)
{
    // Here the second action fails to download instead of failing to install, and the summary says
    // so: "could not be downloaded" in place of "could not be installed".
    downloader.updateActions({"Foo", "Nope", "Bar"});

    ASSERT_TRUE(waitForAlert("Updates Stopped"));
    EXPECT_LT(alertIndex("Nope could not be downloaded"), alertIndex("Updates Stopped"));
    EXPECT_EQ(env.alerts.alerts()[alertIndex("Updates Stopped")].message,
              "1 of 3 action updates were installed. Nope could not be downloaded, so the rest were not downloaded.");
    EXPECT_EQ(server.targets().filter("Bar").size(), 0);
    // Foo stays installed: a run that stops does not undo what it has already done.
    EXPECT_EQ(env.userActionsEntries(), QStringList {"Foo.qbbundle"});
    EXPECT_EQ(alertIndex("Updates Installed Successfully"), -1);
    EXPECT_FALSE(downloader.isBusy());
    EXPECT_EQ(downloader.downloadProgress(), nullptr);
}

} // namespace
