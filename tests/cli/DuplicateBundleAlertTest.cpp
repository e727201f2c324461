#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Copies a folder with the files directly in it.
bool copyBundle(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(from + "/" + name, to + "/" + name))
            return false;
    }
    return true;
}

struct Request
{
    const char* name;
    QStringList arguments;
    std::string output;
};

class DuplicateBundleAlertTest : public SessionBusTest, public ::testing::WithParamInterface<Request>
{
};

// A bundle named like a shipped action makes the catalogue alert after every start. While the alert
// waits for the user, requests are answered as usual: none waits behind it.
TEST_P(DuplicateBundleAlertTest, RequestsAreAnsweredWhileTheAlertWaits)
{
    TemporaryHome home;
    const QString shipped = qEnvironmentVariable("QUILLBIN_SHARE_DIR") + "/Actions/Copy Files.qbbundle";
    ASSERT_TRUE(copyBundle(shipped, home.supportFolder() + "/Actions/Copy Files.qbbundle"));
    ASSERT_TRUE(PreparedHome::writeGrid(home, {{"Copy Files", "Copy Files"}}));
    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();
    ASSERT_TRUE(waitFor([&] {
        return application.log().contains("Showing the alert \"Duplicate action bundles named 'Copy Files' detected\"");
    })) << application.log().toStdString();

    const QbResult result = runQb(GetParam().arguments, m_bus.address());
    EXPECT_EQ(result.standardOutput.toStdString(), GetParam().output);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

// After a restart the first request that reads the catalogue meets the alert: it fails at once with
// the alert's text, which names both bundles, and the next request is answered as usual.
TEST_F(DuplicateBundleAlertTest, TheRequestThatMeetsTheAlertFailsWithItsText)
{
    TemporaryHome home;
    {
        ApplicationUnderTest firstLaunch(m_bus.address());
        ASSERT_TRUE(firstLaunch.start()) << firstLaunch.log().toStdString();
        ASSERT_TRUE(firstLaunch.stop()) << firstLaunch.log().toStdString();
    }
    const QString shipped = qEnvironmentVariable("QUILLBIN_SHARE_DIR") + "/Actions/Copy Files.qbbundle";
    const QString installed = home.supportFolder() + "/Actions/Copy Files.qbbundle";
    ASSERT_TRUE(copyBundle(shipped, installed));
    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    const QbResult first = runQb({"open"}, m_bus.address());
    EXPECT_EQ(first.standardOutput.toStdString(),
              ("Error: Duplicate action bundles named 'Copy Files' detected\n\nThere are currently multiple Quillbin "
               "action bundles with the name 'Copy Files'.\n\n  "
               + shipped + "\n  " + installed
               + "\n\nYou must either rename or delete one as each action bundle must have a unique name.\n")
                  .toStdString());
    EXPECT_EQ(first.exitCode, 1);

    const QbResult next = runQb({"open"}, m_bus.address());
    EXPECT_EQ(next.standardOutput.toStdString(), "Quillbin grid opened\n");
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Requests,
    DuplicateBundleAlertTest,
    ::testing::Values(
        Request {"Open", {"open"}, "Quillbin grid opened\n"},
        Request {"List", {"list"}, "\nAvailable Quillbin Actions:\n---------------------------\nCopy Files\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
