/*
 * Exercises the grid's Email action and the service behind it, with a shell script in place of the
 * mail composer. Drops, clicks and text go in through the dispatch environment; the script records
 * its arguments and the content of attached files, and the tests compare these records with the
 * alerts raised. A test that checks how the composer ended must first wait for its launch and then
 * for its process to disappear. The script's exit status comes from an environment variable set
 * before the launch.
 */
#include "../catalogue/FakeDesktop.h"
#include "../dispatch/support/DispatchTestEnvironment.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/sharing/EmailSharingService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class EmailSharingTest : public ::testing::Test
{
protected:
    EmailSharingTest()
    {
        // A composer stand-in first on the PATH: it records its arguments like the desktop's other
        // stand-ins and ends with the status the test asks for.
        QFile program(m_root + "/bin/xdg-email");
        program.open(QIODevice::WriteOnly);
        // Attachments are copied at launch, so their content can be checked even after the file is
        // deleted. Arguments end in a zero byte and launches in a newline, which keeps spaces in
        // paths intact. The records lie beside the script, and without the status variable it
        // exits with 0.
        program.write("#!/bin/sh\n"
                      "for argument; do [ -f \"$argument\" ] && cat \"$argument\" >> \"$0.attached\"; done\n"
                      "printf '%s\\0' \"$@\" >> \"$0.launches\"\n"
                      "printf '\\n' >> \"$0.launches\"\n"
                      "exit \"${QUILLBIN_TEST_XDG_EMAIL_STATUS:-0}\"\n");
        // Without the execute permission the script couldn't be started from the PATH.
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        desktop.setMailHandler("org.example.Mail.desktop", "Example Mail");
        ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    }

    // Drops the files on the Email action of the grid.
    void dropOnEmail(const QStringList& paths)
    {
        const GridActionPtr email = dispatch.storedGridAction("Email");
        // Evaluated from left to right, so a missing action or action file fails the assertion
        // instead of being dereferenced.
        ASSERT_TRUE(email && email->actionFile() && email->actionFile()->isSharingService());
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        dispatch.drop(email, data);
    }

    // The composer's end has been handled once its process is gone.
    bool waitForComposerToEnd()
    {
        // A process object released with deleteLater() goes away only when its deferred deletion
        // is delivered, so each poll delivers those events itself. With no process started the
        // list is empty at once, so callers wait for the launch first.
        return dispatch.env.runUntil([] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).isEmpty();
        });
    }

    // The order matters: m_root is taken from dispatch, and desktop is built from both.
    DispatchTestEnvironment dispatch;
    QString m_root = dispatch.env.home.root() + "/desktop";
    FakeDesktop desktop {m_root, dispatch.env.home.dataHome()};
};

TEST_F(EmailSharingTest, DroppedFilesAreAttachedToANewMessage)
{
    const QString first = dispatch.makeFile("report.pdf");
    const QString second = dispatch.makeFile("-starts with a dash.png");
    dropOnEmail({first, second});
    EXPECT_EQ(dispatch.hooks.gridCloses, 1);
    ASSERT_TRUE(desktop.waitForLaunches("xdg-email", 1));
    // One launch carries both files, each with its own --attach; the recorded arguments are joined
    // with "|".
    EXPECT_EQ(desktop.recordedArguments("xdg-email"), QStringList {"--attach|" + first + "|--attach|" + second});
    ASSERT_TRUE(waitForComposerToEnd());
    EXPECT_TRUE(dispatch.env.alerts.alerts().empty());
}

TEST_F(EmailSharingTest, AComposerThatFailsToStartIsReported)
{
    // Set before the drop, because a child process receives its environment when it starts. The
    // script still records the launch and then exits with 3.
    ScopedEnvironmentVariable status("QUILLBIN_TEST_XDG_EMAIL_STATUS", "3");
    dropOnEmail({dispatch.makeFile("report.pdf")});
    ASSERT_TRUE(dispatch.env.runUntil([&] { return !dispatch.env.alerts.alerts().empty(); }));
    EXPECT_EQ(dispatch.env.alerts.alerts().front().title, "Failed to launch your Mail application.");
}

TEST_F(EmailSharingTest, WithoutAMailApplicationNothingStartsAndTheUserIsTold)
{
    desktop.removeMailHandler();
    // Calls the service directly, without the grid. The alert is expected by the time the call
    // returns, so nothing is waited for.
    EmailSharingService::shareItems({dispatch.makeFile("report.pdf")});
    ASSERT_EQ(dispatch.env.alerts.alerts().size(), 1u);
    EXPECT_EQ(dispatch.env.alerts.alerts().front().title, "Mail application not found");
    EXPECT_TRUE(desktop.recordedArguments("xdg-email").isEmpty());
}

TEST_F(EmailSharingTest, AClickOpensTheMailApplication)
{
    dispatch.handler.performActionClick(dispatch.storedGridAction("Email"));
    EXPECT_EQ(dispatch.hooks.gridCloses, 1);
    ASSERT_TRUE(desktop.waitForLaunches("xdg-open", 1));
    // A bare "mailto:" has no recipient and goes to xdg-open, not to the composer.
    EXPECT_EQ(desktop.recordedArguments("xdg-open"), QStringList {"mailto:"});
}

TEST_F(EmailSharingTest, TextFromAnIntentIsAttachedAsAPrivateTextFileKeptOnlyWhenTheComposerStarts)
{
    for (const bool composerStarts : {true, false}) {
        // Records and alerts from the first pass would satisfy the waits and counts of the second,
        // so they are cleared.
        QFile::remove(m_root + "/bin/xdg-email.launches");
        QFile::remove(m_root + "/bin/xdg-email.attached");
        dispatch.env.alerts.clear();
        ScopedEnvironmentVariable status("QUILLBIN_TEST_XDG_EMAIL_STATUS", composerStarts ? "0" : "4");
        dispatch.handler.runGridAction(dispatch.storedGridAction("Email"), QString("Meeting notes ✓"), true);
        ASSERT_TRUE(desktop.waitForLaunches("xdg-email", 1));
        ASSERT_TRUE(waitForComposerToEnd());

        const QStringList arguments = desktop.recordedArguments("xdg-email").first().split('|');
        // Exactly two arguments: the option and one path, with no message body.
        ASSERT_EQ(arguments.size(), 2);
        EXPECT_EQ(arguments[0], "--attach");
        const QString& path = arguments[1];
        // The hour may have one digit and dots separate the time, as in "at 9.05.07 AM", so the
        // file name contains no colon.
        EXPECT_TRUE(
            QRegularExpression(R"(/Text \d{4}-\d\d-\d\d at \d{1,2}\.\d\d\.\d\d [AP]M\.txt$)").match(path).hasMatch())
            << path.toStdString();
        // Read from the script's copy, since the file itself must be gone when the composer fails.
        QFile attached(m_root + "/bin/xdg-email.attached");
        ASSERT_TRUE(attached.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(attached.readAll()), "Meeting notes ✓");

        const QFileInfo folder(QFileInfo(path).path());
        // With status 0 the file stays for the composer and no alert appears; with status 4 it is
        // removed and one alert is raised.
        EXPECT_EQ(QFileInfo::exists(path), composerStarts);
        EXPECT_EQ(dispatch.env.alerts.alerts().size(), composerStarts ? 0u : 1u);
        if (composerStarts) {
            // The text may be personal, so its folder must not be readable by the group or by
            // others.
            EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
            // A kept file outlives the service call, so the test removes its folder itself.
            QDir(folder.filePath()).removeRecursively();
        }
    }
}

// Text that is a web address takes another route than plain text: it is passed with --body, and no
// attachment is made.
TEST_F(EmailSharingTest, AWebAddressDroppedAsTextBecomesTheMessageBody)
{
    const QString address = "https://example.org/notes?page=2";
    dispatch.handler.runGridAction(dispatch.storedGridAction("Email"), address, true);
    ASSERT_TRUE(desktop.waitForLaunches("xdg-email", 1));
    EXPECT_EQ(desktop.recordedArguments("xdg-email"), QStringList {"--body|" + address});
    ASSERT_TRUE(waitForComposerToEnd());
    EXPECT_TRUE(dispatch.env.alerts.alerts().empty());
}

} // namespace
