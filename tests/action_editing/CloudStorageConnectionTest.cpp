/*
 * Runs a cloud upload action's connection test from its options pane against a local server and
 * follows the button and spinner through it. The server's handler announces the end of an
 * unrelated task in mid-request, which must not release the button. The test then notes the
 * scheduler's time when its own task first reports, and measures the half second before the button
 * works again from there. Last, it checks the request the script sent and the alert it raised.
 */
#include "engine/task/Task.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/DirectoryLocations.h"
#include "support/EditingFixture.h"
#include "support/LocalHttpServer.h"
#include "support/PaneHarness.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A cloud storage upload action whose connection test asks the server for the bucket, signing with
// the key pair the pane holds, and reports through its own alert.
const char* const kAction = R"(# Quillbin Action Info
# Name: Cloud Upload
# Handles: Files
# Events: Dragged, TestConnection
# OptionsNIB: AmazonS3Login

import quillbin


def dragged():
    quillbin.no_result()


def test_connection():
    response = quillbin.http_request(
        "http://%s/%s" % (quillbin.option("server"), quillbin.option("bucket_name")),
        headers={"X-Key": "%s:%s" % (quillbin.option("access_key_id"), quillbin.option("access_secret"))},
    )
    quillbin.alert("Bucket answered %s" % response.status, "Connection Successful")
)";

class CloudStorageConnectionTest : public EditingFixture
{
protected:
    // Writes the action into the user actions folder before the test body runs, so that entry()
    // can find it there.
    CloudStorageConnectionTest()
    {
        const QString bundle = DirectoryLocations::userActionsDirectory() + "/Cloud Upload.qbbundle";
        QDir().mkpath(bundle);
        QFile script(bundle + "/action.py");
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kAction);
    }
};

TEST_F(CloudStorageConnectionTest, TheButtonWaitsForItsOwnTasksAlertAndTakesClicksHalfASecondLater)
{
    // Starts as true, so the later check also fails if the server is never asked.
    bool enabledAfterOtherTask = true;
    // Filled in once the pane exists; the server's handler captures it by reference and needs it
    // only when a request arrives, after the click.
    QPushButton* button = nullptr;
    TaskPtr otherTask;
    LocalHttpServer server([&](const LocalHttpServer::Request&) {
        // Another run ending meanwhile is not this test's end.
        otherTask = Task::create();
        NotificationCenter::defaultCenter().post("QBTaskFinished", {{"task", QVariant::fromValue(otherTask)}});
        enabledAfterOtherTask = button->isEnabled();
        return LocalHttpServer::Answer {200, "<ListBucketResult/>", "application/xml"};
    });
    const ActionFilePtr action = entry("Cloud Upload");
    ASSERT_TRUE(action);
    PaneHarness harness(action, {});
    button = harness.control<QPushButton>("testConnection");
    ASSERT_TRUE(button && !button->isHidden());
    ASSERT_TRUE(harness.setField("serverName", server.address().mid(7)));
    ASSERT_TRUE(harness.setField("bucketName", "photos"));
    ASSERT_TRUE(harness.setField("accessKeyIdField", "AKIAEXAMPLE"));
    ASSERT_TRUE(harness.setField("accessSecretField", "s3cr3t"));

    // The first word of the test's own run, its alert or its end, whichever comes first.
    std::optional<std::chrono::milliseconds> ended;
    // Stands in for the pane's own listening: it hears the same two notifications and records when
    // the first one for this run came.
    QObject observer;
    for (const char* name : {"QBTaskFinished", "QBTaskShowedAlert"}) {
        NotificationCenter::defaultCenter().addObserver(&observer, name, [&](const QString&, const QVariantMap& info) {
            const TaskPtr task = info.value("task").value<TaskPtr>();
            // The unrelated task is passed over, and a second notification does not overwrite the
            // recorded time.
            if (task && task != otherTask && !ended)
                ended = m_scheduler.now();
        });
    }

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(harness.control<QProgressBar>("spinner")->isHidden());
    // Scheduled work is fired only until the run has reported, so this loop does not go on to fire
    // the button's delayed release.
    ASSERT_TRUE(waitFor([&] {
        if (!ended)
            m_scheduler.fireNext();
        return ended.has_value();
    }));
    EXPECT_FALSE(enabledAfterOtherTask);
    // The spinner stops with the report, but the button stays disabled for the delay.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(harness.control<QProgressBar>("spinner")->isHidden());
    // Counted from the recorded time, not from now: if the clock already stands 20 ms past it,
    // this advances 479 ms. The clock is then at 499 ms, and one more millisecond reaches the 500
    // at which the button is released.
    m_scheduler.advance(*ended + std::chrono::milliseconds(499) - m_scheduler.now());
    EXPECT_FALSE(button->isEnabled());
    m_scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(button->isEnabled());
    // The alert may reach the transcript later than its notification, so scheduled work is fired
    // until it shows.
    ASSERT_TRUE(waitFor([&] {
        m_scheduler.fireNext();
        return harness.transcript().startsWith("alert:");
    }));

    // A single request shows that one click started one run; its target and header show that the
    // script received the values typed into the fields.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().front().target, "/photos");
    EXPECT_EQ(server.requests().front().headers.value("x-key"), "AKIAEXAMPLE:s3cr3t");
    EXPECT_TRUE(harness.transcript().startsWith("alert: Connection Successful"));
}

} // namespace
