/*
 * Covers updates at two levels. A table test hands manifests straight to the feed's functions and
 * checks which release is offered and how versions compare. The other tests open the Updates pane
 * and work its controls; where a check is made, the feed address is first pointed at a local HTTP
 * server, and the click is followed through to the alerts and labels. The answer to an alert is
 * queued before the click that raises it.
 */
#include "QuillbinVersion.h"
#include "SettingsFixture.h"
#include "platform/os/UserDefaults.h"
#include "shell/settings/UpdatesPane.h"
#include "shell/updates/UpdateChecker.h"
#include "shell/updates/UpdateFeed.h"
#include "support/BareDesktop.h"
#include "support/LocalHttpServer.h"
#include "support/WaitFor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

TEST(UpdateFeedTable, TheOfferedReleaseIsTheNewestTheUserWants)
{
    const QByteArray manifest
        = R"({"version": "4.1.0", "page": "https://example.com/4.1", "beta": {"version": "4.2.0b1", "page": "b"}})";
    // Wanting betas widens the choice without forcing it: with 4.3.0 stable and 4.2.0b1 beta, the
    // stable release is expected, and a manifest without a beta falls back to its stable version.
    // A version that can't be read, or a body that isn't JSON, offers nothing, written as nullopt.
    const struct
    {
        QByteArray manifest;
        bool betas;
        std::optional<QString> offered;
    } cases[] = {
        {manifest, false, "4.1.0"},
        {manifest, true, "4.2.0b1"},
        {R"({"version": "4.3.0", "beta": {"version": "4.2.0b1"}})", true, "4.3.0"},
        {R"({"version": "4.1.0"})", true, "4.1.0"},
        {R"({"version": "soon"})", false, std::nullopt},
        {"<html>not found</html>", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<UpdateFeed::Release> release = UpdateFeed::offeredRelease(c.manifest, c.betas);
        EXPECT_EQ(release ? std::optional<QString>(release->version) : std::nullopt, c.offered) << c.manifest.data();
    }
    // Parts compare as numbers: as text "4.10.0" would sort before "4.9.1", since '1' comes before
    // '9'. An equal version is not newer, and versions may differ in their number of parts.
    EXPECT_TRUE(UpdateFeed::isNewer("4.10.0", "4.9.1"));
    EXPECT_FALSE(UpdateFeed::isNewer("4.0.0", "4.0.0"));
    EXPECT_FALSE(UpdateFeed::isNewer("3.9", "4.0.0"));
}

class UpdatesTest : public SettingsFixture
{
protected:
    // The checker is shared, so it is reset after each test; this runs before SettingsFixture's
    // destructor drops the settings controller.
    ~UpdatesTest() override { UpdateChecker::resetShared(); }

    QString lastCheck() { return control<QLabel>("lastCheckedTime")->text(); }
};

TEST_F(UpdatesTest, ACheckAgainstTheFeedAnnouncesANewerVersionAndRecordsTheTime)
{
    // A version this high stands above the running one, so the check has something to announce.
    LocalHttpServer feed(200, R"({"version": "99.0.0", "page": "https://example.com/99"})");
    ASSERT_TRUE(setSetting("UpdateFeedAddress", feed.address() + "/linux.json"));
    settings().showSettingsWithViewIdentifier("Updates");

    EXPECT_EQ(lastCheck(), "Last Check: Not yet checked");
    EXPECT_FALSE(control<QLabel>("lastCheckedTime")->isEnabled()) << "greyed while there is nothing to tell";
    EXPECT_EQ(control<QLabel>("currentVersion")->text(), "Version " QUILLBIN_VERSION);

    // Answers are button positions: 1 is "Later", so this test does not go on to open the release
    // page.
    m_alerts.queueAnswer(1);
    control<QPushButton>("checkForUpdates")->click();
    // The click only starts the check; the feed's reply comes in through the event loop.
    ASSERT_TRUE(waitFor([&] { return !m_alerts.alerts().empty(); }));
    EXPECT_EQ(m_alerts.alerts().front().title, "Quillbin 99.0.0 is available");
    EXPECT_EQ(m_alerts.alerts().front().buttons, (QStringList {"Show Release", "Later"}));
    EXPECT_NE(lastCheck(), "Last Check: Not yet checked");
    EXPECT_TRUE(control<QLabel>("lastCheckedTime")->isEnabled());
    // Exactly one request, so showing the pane did not send one of its own.
    ASSERT_EQ(feed.requests().size(), 1);
    EXPECT_EQ(feed.requests().front().target, "/linux.json");
    EXPECT_TRUE(UpdateChecker::shared().lastUpdateCheckDate().has_value());
}

// Without a program to open the release page, the user hears why after choosing "Show Release".
TEST_F(UpdatesTest, ShowReleaseWithNothingToOpenThePageSaysWhy)
{
    LocalHttpServer feed(200, R"({"version": "99.0.0", "page": "https://example.com/99"})");
    ASSERT_TRUE(setSetting("UpdateFeedAddress", feed.address() + "/linux.json"));
    // The reduced PATH lasts until the test body ends, so it is restored before the fixture is
    // torn down.
    const BareDesktop desktop(m_home.root());
    ASSERT_TRUE(desktop.hasOpener()) << "the system has xdg-open";
    settings().showSettingsWithViewIdentifier("Updates");

    m_alerts.queueAnswer(0);
    control<QPushButton>("checkForUpdates")->click();
    // The first alert offers the release and the second reports the failed opening, so the wait is
    // for both.
    ASSERT_TRUE(waitFor([&] { return m_alerts.alerts().size() == 2; }));
    EXPECT_EQ(m_alerts.alerts().front().title, "Quillbin 99.0.0 is available");
    const AlertHelper::Alert& failure = m_alerts.alerts().back();
    EXPECT_EQ(failure.style, AlertHelper::Style::Critical);
    EXPECT_EQ(failure.title, "Could not open https://example.com/99");
    EXPECT_TRUE(failure.message.contains(BareDesktop::kNoMethod)) << failure.message.toStdString();
}

TEST_F(UpdatesTest, TheAutomaticSwitchGovernsTheIntervalAndBetasAreOffUntilChosen)
{
    settings().showSettingsWithViewIdentifier("Updates");
    QCheckBox* automatic = control<QCheckBox>("automaticallyCheckForUpdates");
    QComboBox* interval = control<QComboBox>("intervalSelector");
    QCheckBox* betas = control<QCheckBox>("showBetaVersions");
    EXPECT_FALSE(automatic->isChecked()) << "no check leaves the machine unless the user wants it";
    EXPECT_FALSE(interval->isEnabled());
    EXPECT_FALSE(betas->isChecked());

    // Clicked on and then off again, so that the selector and the stored setting are seen to
    // follow in both directions.
    automatic->click();
    EXPECT_TRUE(interval->isEnabled());
    EXPECT_TRUE(setting("UpdateAutomaticChecks").toBool());
    automatic->click();
    EXPECT_FALSE(interval->isEnabled());
    EXPECT_FALSE(setting("UpdateAutomaticChecks").toBool());

    betas->click();
    EXPECT_TRUE(setting("ShowBetaVersions").toBool());
}

} // namespace
