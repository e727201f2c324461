/*
 * Runs the application's launch against a home folder, desktop entries, settings and a database
 * that a test can prepare, and checks what the launch leaves behind. Preparation comes before
 * launch(), which reads those things; afterwards the tests look at the grid rows, the stored
 * settings, the autostart entry and the ordered list from calls(). Launching again within a test
 * keeps the home, so a second launch meets what the first one stored, while calls() tells of the
 * latest launch alone. Delayed work is set off through m_scheduler.runScheduled().
 */
#include "LaunchFixture.h"
#include "bus/BusNames.h"
#include "engine/database/GridDatabase.h"
#include "engine/icons/Icons.h"
#include "platform/os/LoginItem.h"
#include "platform/os/PropertyList.h"
#include "shell/intents/IntentsBusObject.h"
#include "shell/services/ServiceHandler.h"
#include "support/LogCapture.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The two numbers are the action's position and the last string is its services key, empty when it
// has none.
const GridRow kDownloads {"Downloads", "Move Files", 1, 0, "D"};
const GridRow kViewer {DesktopFixture::kImageViewerName, "Open Application", 1, 1, "F"};
const GridRow kEmail {"Email", "Email", 2, 0, "E"};

struct FirstLaunch
{
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    bool downloads;
    // Needs downloads to be true as well: this flag only selects how the folder is made, while
    // downloads decides whether its action is checked.
    bool downloadsIsLink;
    bool mailHandler;
    bool imageViewer;
    std::vector<GridRow> rows;
};

class FirstLaunchTest : public LaunchFixture, public ::testing::WithParamInterface<FirstLaunch>
{
};

QString autostartExec()
{
    // Answers the value of the first Exec line, without its five-character prefix. A missing entry
    // and an entry without such a line both give a null string, which then fails the comparison
    // with the expected command.
    QFile entry(LoginItem::autostartEntryPath());
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return {};
}

// A new user's grid holds what this machine has of the defaults, each in its own place; the named
// actions missing from the catalogue leave their places empty.
TEST_P(FirstLaunchTest, FillsTheGridWithTheDefaultsAndRecordsTheLaunch)
{
    const FirstLaunch& scenario = GetParam();
    const QString downloads = m_home.home() + "/Downloads";
    if (scenario.downloadsIsLink) {
        // The real folder lies outside the home, so the path of the link and the path it leads to
        // differ.
        QDir().mkpath(m_home.root() + "/elsewhere/Downloads");
        ASSERT_TRUE(QFile::link(m_home.root() + "/elsewhere/Downloads", downloads));
    } else if (scenario.downloads) {
        QDir().mkpath(downloads);
    }
    if (scenario.mailHandler)
        m_desktop.installMailHandler();
    if (scenario.imageViewer)
        m_desktop.installImageViewer();

    AppDelegate& delegate = launch();

    EXPECT_TRUE(delegate.isFirstLaunch());
    EXPECT_EQ(gridRows(), scenario.rows);
    if (scenario.downloads) {
        const GridActionPtr folder = GridDatabase::sharedGridDatabase().getGridActionWithName("Downloads");
        ASSERT_TRUE(folder);
        // The action has to store the resolved path: for the link this is the folder under
        // "elsewhere", not the one in the home. canonicalFilePath() is empty for a path that does
        // not exist, so the folder must still be there at this point.
        EXPECT_EQ(folder->extraVariables().value("path").toString(), QFileInfo(downloads).canonicalFilePath());
    }
    if (scenario.imageViewer) {
        const GridActionPtr viewer
            = GridDatabase::sharedGridDatabase().getGridActionWithName(DesktopFixture::kImageViewerName);
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->extraVariables().value("path").toString(), m_desktop.imageViewerEntryPath());
    }
    EXPECT_EQ(setting("NumLaunches"), QVariant(qint64(1)));
    EXPECT_EQ(setting("AssignedServiceKeys"), QVariant(true));
    EXPECT_EQ(setting("LaunchAtLogin"), QVariant(true));
    EXPECT_EQ(setting("CurrentAppVersion"), QVariant(4.0));
    EXPECT_EQ(autostartExec(), LoginItem::execArgument(QCoreApplication::applicationFilePath()));
    // The whole list is compared, so a step that is added, dropped or moved in the launch fails
    // here.
    EXPECT_EQ(calls(), QStringList({"hot keys", "promotion", "introduction", "close grid", "prepare grid"}));
    EXPECT_TRUE(m_alerts.alerts().empty());
    ASSERT_TRUE(delegate.cmdLineTaskHandler());
    EXPECT_TRUE(QDBusConnection::sessionBus().objectRegisteredAt(CmdLineBridgeNames::objectPath));
}

// "Shorten URL" is the one row that needs nothing from the machine, but its place depends on the
// mail handler: 2, 2 when Email stands at 2, 0, and 2, 1 when there is no Email.
INSTANTIATE_TEST_SUITE_P(
    Machines,
    FirstLaunchTest,
    ::testing::Values(
        FirstLaunch {"Everything",
                     true,
                     false,
                     true,
                     true,
                     {kDownloads, kViewer, kEmail, {"Shorten URL", "Shorten URL", 2, 2, "S"}}},
        FirstLaunch {
            "DownloadsIsALink", true, true, false, false, {kDownloads, {"Shorten URL", "Shorten URL", 2, 1, "S"}}},
        FirstLaunch {"NothingOfTheDesktop", false, false, false, false, {{"Shorten URL", "Shorten URL", 2, 1, "S"}}},
        FirstLaunch {
            "OnlyAMailHandler", false, false, true, false, {kEmail, {"Shorten URL", "Shorten URL", 2, 2, "S"}}}),
    [](const auto& info) { return std::string(info.param.name); });

class LaunchTest : public LaunchFixture
{
};

// The rest of the launch waits for the tray item to show, but a tray that never shows it holds the
// launch back for a second at most.
TEST_F(LaunchTest, TheRestOfTheLaunchWaitsForTheTrayItemASecondAtMost)
{
    AppDelegate& delegate = beginLaunch();
    EXPECT_FALSE(calls().contains("hot keys"));
    // The 1 says that exactly one piece of work waits under this delay. Hot keys are missing
    // before it runs and present after it, so this work alone is enough to let the launch go on.
    EXPECT_EQ(m_scheduler.runScheduled(1000ms), 1);
    EXPECT_TRUE(calls().contains("hot keys"));
    EXPECT_TRUE(waitFor([&] { return delegate.hasFinishedLaunching(); }));
}

// The Services and automation objects are there from the start. A call that comes before any part of
// the launch has run (in the event loop's first turn) runs the launch first and is answered by the
// launched application: a new user's grid, which the rest of the launch fills, holds the Downloads folder.
TEST_F(LaunchTest, ACallOnTheBusBeforeTheLaunchIsAnsweredByTheLaunchedApplication)
{
    // Has to exist before the launch fills the grid, or the answer below could not name it.
    QDir().mkpath(m_home.home() + "/Downloads");
    AppDelegate& delegate = makeDelegate();
    const QDBusConnection application = QDBusConnection::sessionBus();
    // No event loop has run since the delegate was made, so these registrations cannot come from a
    // later part of the launch.
    EXPECT_TRUE(application.objectRegisteredAt(ServicesNames::objectPath));
    ASSERT_TRUE(application.objectRegisteredAt(IntentsNames::objectPath));

    const QString callerName = QStringLiteral("early-caller");
    {
        // A connection of its own sends the call over the bus as another program would. The inner
        // block ends the life of this object and of the pending call before disconnectFromBus(),
        // since Qt keeps a connection open while objects still refer to it.
        const QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, callerName);
        const QDBusMessage call
            = QDBusMessage::createMethodCall(application.baseService(), IntentsNames::objectPath,
                                             IntentsNames::interface, "RunGridActionWithFilesOptions");
        // The call must not block: the application that answers it lives in this same process and
        // needs the event loop, which waitFor keeps turning.
        QDBusPendingCallWatcher answer(caller.asyncCall(call));
        ASSERT_TRUE(waitFor([&] { return answer.isFinished(); }));
        const QDBusPendingReply<QList<IntentActionOption>> reply = answer;
        ASSERT_FALSE(reply.isError()) << reply.error().message().toStdString();
        QStringList names;
        for (const IntentActionOption& option : reply.value())
            names.append(option.name);
        EXPECT_TRUE(names.contains("Downloads")) << names.join(", ").toStdString();
    }
    QDBusConnection::disconnectFromBus(callerName);
    EXPECT_TRUE(delegate.isFirstLaunch());
    EXPECT_TRUE(calls().contains("hot keys"));
    EXPECT_TRUE(waitFor([&] { return delegate.hasFinishedLaunching(); }));
}

TEST_F(LaunchTest, ASecondLaunchCountsItselfAndAddsNothing)
{
    QDir().mkpath(m_home.home() + "/Downloads");
    m_desktop.installMailHandler();
    launch();
    const std::vector<GridRow> firstRows = gridRows();
    // Downloads, Email and "Shorten URL". Without this check, two empty grids would pass the
    // comparison below.
    ASSERT_EQ(firstRows.size(), 3u);

    AppDelegate& delegate = launch();

    EXPECT_FALSE(delegate.isFirstLaunch());
    EXPECT_EQ(gridRows(), firstRows);
    EXPECT_EQ(setting("NumLaunches"), QVariant(qint64(2)));
    // Compared with a first launch, "introduction" and "close grid" are gone.
    EXPECT_EQ(calls(), QStringList({"hot keys", "promotion", "prepare grid"}));
}

// The keys go in position order, and each key given counts as taken for the next action.
TEST_F(LaunchTest, ALaunchGivesTheActionsOfAnOlderDatabaseTheirServicesKeysOnce)
{
    writeDatabase(m_home.supportFolder() + "/Actions.qbdb",
                  {{"Alpha", "Shorten URL", 2, 0, ""}, {"Apple", "Shorten URL", 2, 1, ""}});

    launch();
    // Alpha comes first by position and takes "A". Apple also starts with that letter, finds it
    // taken and gets its next one, "P". No default actions join the two rows of the existing
    // database.
    EXPECT_EQ(gridRows(),
              (std::vector<GridRow> {{"Alpha", "Shorten URL", 2, 0, "A"}, {"Apple", "Shorten URL", 2, 1, "P"}}));
    EXPECT_EQ(setting("AssignedServiceKeys"), QVariant(true));

    // Cleared keys stay cleared: the assignment is done once.
    GridDatabase& database = GridDatabase::sharedGridDatabase();
    for (const GridActionPtr& action : database.getAllActions())
        database.updateServicesKeyForActionId(action->aId(), "");
    // The rows now look as they did in the older database, so this launch shows that empty keys
    // alone do not set off the assignment again.
    launch();
    EXPECT_EQ(gridRows(),
              (std::vector<GridRow> {{"Alpha", "Shorten URL", 2, 0, ""}, {"Apple", "Shorten URL", 2, 1, ""}}));
}

struct LoginItemCase
{
    const char* name;
    // The choice in the settings when the second launch starts; the test then flips it before the
    // minute is over.
    bool stored;
    bool enabledAtLaunch; // whether the entry exists right after launch
};

class LaunchAtLoginTest : public LaunchFixture, public ::testing::WithParamInterface<LoginItemCase>
{
};

// A stored choice is applied again a minute after launch, with the value stored by then.
TEST_P(LaunchAtLoginTest, TheStoredChoiceIsAppliedAMinuteAfterLaunch)
{
    // A first launch stores a choice and writes an entry of its own, so the case's values can only
    // be set after it.
    launch();
    setSetting("LaunchAtLogin", GetParam().stored);
    LoginItem::setEnabled(GetParam().enabledAtLaunch, QCoreApplication::applicationFilePath());

    launch();
    // The launch itself must leave the entry alone, whichever state it is in.
    EXPECT_EQ(QFileInfo::exists(LoginItem::autostartEntryPath()), GetParam().enabledAtLaunch);
    setSetting("LaunchAtLogin", !GetParam().stored);
    EXPECT_EQ(m_scheduler.runScheduled(60s), 1);
    // For "TurnedOnMeanwhile" the stored value is false and no entry exists at launch; the setting
    // becomes true, and the delayed work then creates the entry. Had the work kept the value read
    // at launch, the entry would still be missing.
    EXPECT_EQ(QFileInfo::exists(LoginItem::autostartEntryPath()), !GetParam().stored);
    EXPECT_EQ(setting("LaunchAtLogin"), QVariant(!GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(Choices,
                         LaunchAtLoginTest,
                         ::testing::Values(LoginItemCase {"TurnedOnMeanwhile", false, false},
                                           LoginItemCase {"TurnedOffMeanwhile", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoginItemFailure
{
    const char* name;
    std::optional<bool> stored; // nothing: no choice stored yet
    QString expectedLine;
};

class LoginItemFailureTest : public LaunchFixture, public ::testing::WithParamInterface<LoginItemFailure>
{
};

// A login item that cannot be written or removed is only logged; the stored choice stays as it was.
TEST_P(LoginItemFailureTest, ALoginItemThatCannotBeChangedIsLogged)
{
    const QString entry = LoginItem::autostartEntryPath();
    // Things in the way that no user, root included, can write through or remove as a file.
    if (GetParam().stored) {
        // A directory that is not empty stands where the entry file belongs, so removing it as a
        // file fails.
        ASSERT_TRUE(QDir().mkpath(entry + "/inside"));
        // Stored before the first launch, so that the launch finds a choice already made instead
        // of setting its own default.
        ASSERT_TRUE(setSetting("LaunchAtLogin", *GetParam().stored));
    } else {
        // A plain file takes the place of the folder that would hold the entry, so no entry can be
        // created in it.
        QFile blocker(QFileInfo(entry).absolutePath());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // Must exist before the launch, because adding the entry for a new user already fails during
    // it.
    LogCapture log;

    launch();
    // A stored choice is applied only now, so the "Removing" case has nothing to log before this.
    // In the "Adding" case the minute must not bring a second line.
    m_scheduler.runScheduled(60s);

    const QStringList lines = log.linesStartingWith("Couldn't");
    ASSERT_EQ(lines.size(), 1);
    // Only the first line of the message is fixed; whatever follows it is left out of the
    // comparison.
    EXPECT_EQ(lines.first().section('\n', 0, 0), GetParam().expectedLine);
    // With no choice stored, the launch records true even though the entry could not be written.
    EXPECT_EQ(setting("LaunchAtLogin"), QVariant(GetParam().stored.value_or(true)));
    EXPECT_TRUE(m_alerts.alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(Changes,
                         LoginItemFailureTest,
                         ::testing::Values(LoginItemFailure {"Adding", std::nullopt,
                                                             "Couldn't add Helper App to launch at login item list."},
                                           LoginItemFailure {
                                               "Removing", false,
                                               "Couldn't remove Helper App from launch at login item list."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, TheApplicationCountsAsJustLaunchedForTwoSeconds)
{
    AppDelegate& delegate = launch();
    EXPECT_TRUE(delegate.isJustLaunched());
    // The flag is still set when launch() returns, and the one piece of work waiting under this
    // delay clears it.
    EXPECT_EQ(m_scheduler.runScheduled(2000ms), 1);
    EXPECT_FALSE(delegate.isJustLaunched());
}

struct Introduction
{
    const char* name;
    bool earlierLaunch;
    // Three states: true lets the launch go on to the introduction, while both false and no value
    // keep the introduction out.
    std::optional<bool> promotionAnswer;
    QStringList calls;
};

class IntroductionTest : public LaunchFixture, public ::testing::WithParamInterface<Introduction>
{
};

// The introduction follows the promotion only for a new user, and only when the promotion lets
// launch go on.
TEST_P(IntroductionTest, TheIntroductionFollowsThePromotionForANewUser)
{
    // Runs before the case's answer is set, and its calls do not show up in the list compared
    // below.
    if (GetParam().earlierLaunch)
        launch();
    setPromotionAnswer(GetParam().promotionAnswer);
    launch();
    EXPECT_EQ(calls(), GetParam().calls);
}

// "KnownUser" has the same answer as "NewUser", so only the earlier launch can account for the
// missing introduction. "prepare grid" comes last in every case, whatever the promotion answers.
INSTANTIATE_TEST_SUITE_P(
    Launches,
    IntroductionTest,
    ::testing::Values(
        Introduction {"NewUser", false, true, {"hot keys", "promotion", "introduction", "close grid", "prepare grid"}},
        Introduction {"UpgradePageOpened", false, false, {"hot keys", "promotion", "prepare grid"}},
        Introduction {"PromotionStillOpen", false, std::nullopt, {"hot keys", "promotion", "prepare grid"}},
        Introduction {"KnownUser", true, true, {"hot keys", "promotion", "prepare grid"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An update from a version that never stored its number renders the default icons afresh, once.
TEST_F(LaunchTest, TheDefaultIconsAreRenderedAgainAfterAnUpdateFromAnUnversionedRelease)
{
    // Puts the Email action on the grid, whose default icon the test follows.
    m_desktop.installMailHandler();
    launch();
    const GridActionPtr email = GridDatabase::sharedGridDatabase().getGridActionWithName("Email");
    ASSERT_TRUE(email);
    const QString iconPath = Icons::sharedIcons().fullPath(email->aId());
    // Removing must succeed, which also proves that the first launch had written the icon.
    ASSERT_TRUE(QFile::remove(iconPath));

    launch();
    EXPECT_FALSE(QFileInfo::exists(iconPath)) << "a launch that knows the stored version refreshed the icons";

    // With no valid number stored, the next launch draws the icon again and stores 4.0, which ends
    // the need for another refresh. The path found earlier still fits because the action stays in
    // the database under its id.
    ASSERT_TRUE(setSetting("CurrentAppVersion", QVariant()));
    launch();
    EXPECT_TRUE(QFileInfo::exists(iconPath));
    EXPECT_EQ(setting("CurrentAppVersion"), QVariant(4.0));
}

} // namespace
