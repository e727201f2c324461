/*
 * Drives the Amazon S3 options pane as a user would and checks the starting server, the alerts,
 * the root URL, the keyring item and the help link. A PaneHarness is built from the pane's
 * registered name and its stored content; the tests then act on widgets by outlet name and read
 * back the content or the transcript. The panes have to be registered before the first harness is
 * built, which the fixture does once for the whole suite.
 */
#include "action_editing/panes/LoginPanes.h"
#include "engine/catalogue/FakeDesktop.h"
#include "engine/catalogue/OptionsPane.h"
#include "support/PaneHarness.h"
#include "support/TemporaryHome.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Compared letter for letter with the pane's alert, blank line included, so a change of wording
// there has to be made here too.
const QString kNoServer = "You must enter your AWS Server.\n\nThis depends on which region your S3 region is in - for "
                          "the US region it is s3.amazonaws.com";
const QString kInvalidBucket = "Bucket name is invalid.\n\nBucket names can contain lowercase letters, numbers, and "
                               "hyphens and must be at least 3 and no more than 63 characters long.";

class CloudStorageLoginPane : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LoginPanes::registerPanes(); }
};

TEST_F(CloudStorageLoginPane, ANewActionOpensWithTheDefaultEndpoint)
{
    PaneHarness harness("AmazonS3Login", {});
    EXPECT_EQ(harness.control<QLineEdit>("serverName")->text(), "s3.amazonaws.com");
    EXPECT_EQ(harness.pane().content().value("server"), "s3.amazonaws.com");
    EXPECT_EQ(harness.pane().localizedTitle(), "Amazon S3 Setup");

    PaneHarness edited("AmazonS3Login", {{"server", "s3.eu-west-1.amazonaws.com"}});
    EXPECT_EQ(edited.control<QLineEdit>("serverName")->text(), "s3.eu-west-1.amazonaws.com");
}

TEST_F(CloudStorageLoginPane, ChecksItsValuesInOrderAndTheBucketName)
{
    const QVariantMap complete {{"server", "s3.amazonaws.com"},
                                {"access_key_id", "AKIAEXAMPLE"},
                                {"access_secret", "s3cr3t"},
                                {"bucket_name", "photos"}};
    // Copies the complete set and takes one value out, so a row made this way can fail for that
    // value alone.
    const auto without = [&](const QString& key) {
        QVariantMap values = complete;
        values.remove(key);
        return values;
    };
    const auto withBucket = [&](const QString& bucket) {
        QVariantMap values = complete;
        values.insert("bucket_name", bucket);
        return values;
    };
    // The first row gives an empty server and nothing else: the key ID, secret and bucket are
    // missing too, yet the server's alert is expected, which shows that it is checked first. The
    // server is empty rather than left out, because a missing one would be filled with the
    // default. The bucket lengths sit on both sides of the limits: 2 and 64 characters fail, 3 and
    // 63 pass.
    const struct
    {
        const char* name;
        QVariantMap content;
        QString alert; // empty when the values pass
    } rows[] = {
        {"no server", {{"server", ""}}, kNoServer},
        {"no key ID", without("access_key_id"),
         "You must enter your AWS Access Key ID.\n\nThis can be found in the Security Credentials section of the AWS "
         "portal."},
        {"no secret", without("access_secret"),
         "You must enter your AWS Secret Access Key.\n\nThis can be found in the Security Credentials section of the "
         "AWS portal."},
        {"no bucket", without("bucket_name"),
         "You must enter the name of the Amazon S3 bucket that you would like to upload files to."},
        {"upper-case letters", withBucket("Photos"), kInvalidBucket},
        {"2 characters", withBucket("ab"), kInvalidBucket},
        {"64 characters", withBucket(QString(64, 'a')), kInvalidBucket},
        {"a space", withBucket("my photos"), kInvalidBucket},
        {"3 characters", withBucket("abc"), {}},
        {"63 characters", withBucket(QString(63, 'a')), {}},
        {"underscores and dots", withBucket("my_photos.2024-07"), {}},
    };
    for (const auto& row : rows) {
        PaneHarness harness("AmazonS3Login", row.content);
        const bool valid = harness.validate();
        EXPECT_EQ(valid, row.alert.isEmpty()) << row.name;
        const QString expected
            = row.alert.isEmpty() ? QString("validate: pass\n") : "alert: " + row.alert + "\nvalidate: fail\n";
        // Only the start is compared, since the transcript goes on with the pane's content after
        // the result.
        EXPECT_TRUE(harness.transcript().startsWith(expected)) << row.name << "\n"
                                                               << harness.transcript().toStdString();
    }
}

TEST_F(CloudStorageLoginPane, TypingKeepsTheRootUrlOfTheBucketAndFolder)
{
    // One pane serves all the steps, so each expected URL builds on what was typed before: the
    // folder from the second step is still there when the server changes in the third.
    PaneHarness harness("AmazonS3Login", {});
    const struct
    {
        QString field;
        QString typed;
        QString rootUrl;
    } steps[] = {
        {"bucketName", "photos", "https://photos.s3.amazonaws.com"},
        {"folder", "2024/july", "https://photos.s3.amazonaws.com/2024/july"},
        {"serverName", "s3.eu-west-1.amazonaws.com", "https://photos.s3.eu-west-1.amazonaws.com/2024/july"},
        // Without a folder the address ends with the server, with no slash after it.
        {"folder", "", "https://photos.s3.eu-west-1.amazonaws.com"},
        // Other fields leave it alone.
        {"accessKeyIdField", "AKIAEXAMPLE", "https://photos.s3.eu-west-1.amazonaws.com"},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(harness.setField(step.field, step.typed)) << step.field.toStdString();
        // Checked right after typing, without a save or a wait: the edit itself has to update both
        // the stored value and the visible field.
        EXPECT_EQ(harness.pane().content().value("root_url").toString(), step.rootUrl) << step.field.toStdString();
        EXPECT_EQ(harness.control<QLineEdit>("rootUrlField")->text(), step.rootUrl);
    }
}

// One keyring item per access key ID, whatever the endpoint: two actions with the same ID share it.
TEST_F(CloudStorageLoginPane, KeepsTheSecretUnderTheAccessKeyIdAlone)
{
    PaneHarness us("AmazonS3Login", {{"server", "s3.amazonaws.com"}, {"access_key_id", "AKIAEXAMPLE"}});
    PaneHarness eu("AmazonS3Login", {{"server", "s3.eu-west-1.amazonaws.com"}, {"access_key_id", "AKIAEXAMPLE"}});
    for (const PaneHarness* harness : {&us, &eu}) {
        EXPECT_TRUE(harness->pane().needsKeychainStorage());
        // The service name stays this fixed one even for the pane whose server is in eu-west-1.
        EXPECT_EQ(harness->pane().keychainServiceName(), "s3.amazonaws.com");
        EXPECT_EQ(harness->pane().keychainAccountName(), "AKIAEXAMPLE");
        EXPECT_EQ(harness->pane().keychainPasswordKey(), "access_secret");
    }
}

TEST_F(CloudStorageLoginPane, HelpOpensInTheBrowser)
{
    TemporaryHome home;
    FakeDesktop desktop(home.root() + "/desktop", home.dataHome());
    PaneHarness harness("AmazonS3Login", {});
    QTest::mouseClick(harness.control<QPushButton>("amazonS3Help"), Qt::LeftButton);
    // The launch is waited for, and a missing one ends the test before its arguments are read.
    ASSERT_TRUE(desktop.waitForLaunches("xdg-open", 1));
    EXPECT_EQ(desktop.recordedArguments("xdg-open"),
              QStringList({"https://velmora.com/quillbin/docs/actions/amazon-s3/"}));
}

} // namespace
