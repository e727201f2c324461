/*
 * Runs whole uploads, from a drop on a stored action to the files on a real server, and checks
 * every result a user could notice: the remote tree, the reply, alerts, notifications and the
 * clipboard. The setup trusts the server and sends temporary files to a folder inside the test's
 * own scratch folder, so leftovers can be seen. A test creates local items, drops them with or
 * without the Alt modifier and waits for the run. It looks at the results only afterwards, because
 * the work happens on another thread and alerts follow the finish with a delay.
 */
#include "builtin_actions/sftp/SFTPUpload.h"

#include "engine/builtin/BuiltInActionRunner.h"
#include "engine/task/TaskStatusController.h"
#include "library/zip/ZipArchive.h"
#include "support/SFTPTestFixture.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The server's folder as "path:mode" lines (files also ":content"), in the order of the paths.
std::string remoteTree(const QString& folder)
{
    // The map sorts by path, so the text does not depend on the order in which the file system
    // lists the entries.
    QMap<QString, QString> tree;
    // Hidden entries are included, otherwise a hidden file uploaded by mistake would go unnoticed.
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        struct stat status
        {
        };
        ::stat(QFile::encodeName(path).constData(), &status);
        const QString relative = QDir(folder).relativeFilePath(path);
        // The mask removes the file type and keeps the permission bits, printed in octal: 0100644
        // becomes 644.
        QString line = relative + ':' + QString::number(status.st_mode & 07777, 8);
        if (S_ISREG(status.st_mode))
            line += ':' + QString::fromUtf8(SFTPTestFixture::readAll(path));
        tree.insert(relative, line);
    }
    return tree.values().join('\n').toStdString();
}

// Entries of a zip archive, through the checked reader.
QStringList zipEntries(const QString& path)
{
    ZipArchive archive(path);
    QString error;
    // A failure is returned as an entry, so the comparison in the test fails and shows the reason
    // in place of an empty list.
    if (!archive.open(&error))
        return {"unreadable: " + error};
    const auto entries = archive.entries({}, &error);
    if (!entries)
        return {"refused: " + error};
    QStringList names;
    for (const ZipEntry& entry : *entries)
        names.append(entry.path + (entry.isDirectory ? "/" : ""));
    names.sort();
    return names;
}

class SFTPUploadTest : public SFTPTestFixture
{
protected:
    void SetUp() override
    {
        SFTPTestFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        writeUserKnownHosts(server.knownHostsLine(true, false));
        // The folder named by TMPDIR has to exist before a zip run can create anything in it.
        QDir().mkpath(m_temporary);
    }

    GridActionPtr uploadItem(const QVariantMap& options = {})
    {
        QVariantMap variables = login({
            {"path", server.authorizedKey()},
            {"path_secondary", server.authorizedKey() + ".pub"},
            {"blank_password", "1"},
        });
        // Inserting a map replaces values under the same keys, so a test's options win over the
        // login values set above.
        variables.insert(options);
        return dispatch.storedGridAction("SFTP Upload", variables);
    }

    // A file (or, for a name ending in "/", a folder) below the test's local folder.
    QString local(const QString& name, const QByteArray& content = {})
    {
        const QString path = m_local.path() + '/' + name;
        if (name.endsWith('/'))
            QDir().mkpath(path);
        else
            writeFile(path, content);
        // Removes the trailing slash that asked for a folder: "Site/" comes back as a path ending
        // in "Site", the form a dropped folder is compared by and named after.
        return QDir::cleanPath(path);
    }

    std::shared_ptr<RecordingReplyTarget>
    dropWithModifier(const GridActionPtr& item, const QStringList& paths, const QString& modifier)
    {
        auto reply = std::make_shared<RecordingReplyTarget>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        BuiltInActionRunner::shared().runActionWithDragWithGridAction(item, urls, modifier, reply);
        return reply;
    }

    // Until the run has finished and the alerts it queued (0.5 s later) are shown.
    void waitForRun(const RecordingReplyTarget& reply)
    {
        ASSERT_TRUE(waitForFinish(reply));
        // The finish can be reported while the work thread is still ending. Waiting for the count
        // to reach zero keeps a thread from running on into the checks or the next case.
        ASSERT_TRUE(dispatch.env.runUntil([] { return SFTPUpload::runningWorkThreads() == 0; }));
        // The condition is never true, so this call simply lets events run for the given time and
        // its result is ignored.
        dispatch.env.runUntil([] { return false; }, 50);
    }

    // The system notifications, once `count` have arrived.
    QStringList notificationsOnceSent(int count)
    {
        dispatch.env.runUntil([&] { return sentNotifications().size() >= count; });
        // The list is returned even if the wait ran out, so a failing comparison shows what did
        // arrive.
        return sentNotifications();
    }

    std::string alertTexts() const
    {
        QStringList texts;
        for (const AlertHelper::Alert& alert : dispatch.env.alerts.alerts())
            texts.append(alert.title + ": " + alert.message);
        return texts.join('\n').toStdString();
    }

    QStringList temporaryFolders() const
    {
        return QDir(m_temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // The order of these three members matters. Each is initialised from the one before it, and
    // they are destroyed in reverse, so the folder is removed last. As members they are ready
    // before SetUp runs, so TMPDIR is already set when the base fixture's setup starts.
    QTemporaryDir m_local;
    // Where the zip step makes its private folders.
    QString m_temporary = m_local.path() + "/tmp";
    ScopedEnvironmentVariable m_temporaryVariable {"TMPDIR", m_temporary};
};

TEST_F(SFTPUploadTest, AFolderTreeArrivesWithoutItsHiddenFiles)
{
    server.makeRemoteFolder("www");
    const QString site = local("Site/");
    local("Site/index.html", "<html/>");
    local("Site/css/a.css", "body {}");
    local("Site/css/.secret", "no");
    local("Site/.git/config", "no");
    // The rule about hidden items covers what is found inside a dropped folder. An item dropped by
    // itself is sent even if its name starts with a dot.
    const QString hidden = local(".profile", "dropped itself, so sent");

    const auto reply
        = drop(uploadItem({{"remote_path", " www/"}, {"root_url", "https://example.com/"}}), {site, hidden});
    waitForRun(*reply);

    // The remote path is given with a leading blank, yet everything arrives in www, so the blank
    // was trimmed. The hidden items .secret and .git are absent.
    EXPECT_EQ(remoteTree(server.remoteFolder()),
              "www:755\n"
              "www/.profile:644:dropped itself, so sent\n"
              "www/Site:755\n"
              "www/Site/css:755\n"
              "www/Site/css/a.css:644:body {}\n"
              "www/Site/index.html:644:<html/>");
    // Several entries: no address, whatever the root URL.
    EXPECT_TRUE(reply->responses.isEmpty());
    EXPECT_EQ(reply->finishes, QList<bool> {true});
    // Each notification is recorded as its title and text joined by a bar.
    EXPECT_EQ(notificationsOnceSent(1), QStringList {"SFTP Upload Completed|Upload Complete"});
    EXPECT_EQ(alertTexts(), "");
}

TEST_F(SFTPUploadTest, ASingleFilesAddressIsTheReply)
{
    const QString picture = local("a.png", "picture");
    const auto reply = drop(uploadItem({{"root_url", "https://example.com/pics/"}}), {picture});
    waitForRun(*reply);

    EXPECT_EQ(remoteTree(server.remoteFolder()), "a.png:644:picture");
    EXPECT_EQ(reply->responses, QStringList {"https://example.com/pics/a.png"});
    EXPECT_EQ(reply->finishes, QList<bool> {true});
    // The same address goes to the reply and to the clipboard, and the notification tells the user
    // about the latter.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://example.com/pics/a.png");
    EXPECT_EQ(notificationsOnceSent(1), QStringList {"SFTP Upload Completed|URL is now on clipboard"});
}

TEST_F(SFTPUploadTest, ALongerRemoteFileIsReplacedWhole)
{
    server.makeRemoteFolder("notes");
    // The old content has to be the longer one. If the file were overwritten without being emptied
    // first, "short" would replace five characters and leave "shorth longer text that was there
    // before".
    ASSERT_TRUE(server.writeRemoteFile("notes/note.txt", "a much longer text that was there before"));
    const auto reply = drop(uploadItem({{"remote_path", "notes"}}), {local("note.txt", "short")});
    waitForRun(*reply);
    EXPECT_EQ(readAll(server.remoteFolder() + "/notes/note.txt"), "short");
}

TEST_F(SFTPUploadTest, WithAltTheDropIsZippedIntoOneNamedArchive)
{
    struct Case
    {
        const char* name;
        QStringList dropped;
        QString archive;
        QStringList entries;
    };
    local("My.Site/index.html", "<html/>");
    local("My.Site/css/a.css", "body {}");
    local("a.txt", "a");
    local("b.txt", "b");
    local("report.final.pdf", "pdf");
    // A zipped folder's contents stand at the top of the archive, without the folder's own name,
    // which survives only in the archive name up to its first dot. Files are stored under their
    // full names.
    const Case cases[] = {
        {"a folder", {"My.Site"}, "My.zip", {"css/", "css/a.css", "index.html"}},
        {"two files", {"a.txt", "b.txt"}, "files.zip", {"a.txt", "b.txt"}},
        {"a file", {"report.final.pdf"}, "report.zip", {"report.final.pdf"}},
    };
    for (const Case& testCase : cases) {
        QStringList paths;
        for (const QString& name : testCase.dropped)
            paths.append(m_local.path() + '/' + name);
        // "Option" is the modifier value for Alt. The root URL has no slash at its end here, so
        // the expected reply also shows that one is put in before the archive name.
        const auto reply = dropWithModifier(uploadItem({{"root_url", "https://example.com"}}), paths, "Option");
        waitForRun(*reply);
        EXPECT_EQ(zipEntries(server.remoteFolder() + '/' + testCase.archive), testCase.entries) << testCase.name;
        EXPECT_EQ(reply->responses, QStringList {"https://example.com/" + testCase.archive}) << testCase.name;
        // The archive's private folder must be gone once the run is over, after each case and not
        // only at the end.
        EXPECT_TRUE(temporaryFolders().isEmpty()) << testCase.name;
    }
    EXPECT_TRUE(dispatch.env.alerts.alerts().empty());
}

TEST_F(SFTPUploadTest, AltWithAFolderAmongSeveralItemsFailsWithoutConnecting)
{
    const auto reply = dropWithModifier(uploadItem(), {local("a.txt", "a"), local("Folder/")}, "Option");
    // Even a run refused before connecting reports a finish, so the common wait works here too.
    waitForRun(*reply);
    ASSERT_EQ(dispatch.env.alerts.alerts().size(), 1u);
    EXPECT_EQ(dispatch.env.alerts.alerts()[0].title, "SFTP Usage");
    EXPECT_EQ(dispatch.env.alerts.alerts()[0].message,
              "You can only drop multiple files or a folder which will be zipped and uploaded.\n\nYou cannot currently "
              "drop multiple folders or a mix of files/folders when zipping.");
    EXPECT_EQ(reply->finishes, QList<bool> {false});
    EXPECT_EQ(notificationsOnceSent(1), QStringList {"SFTP Upload Failed|Zip Failed"});
    EXPECT_TRUE(temporaryFolders().isEmpty());
    // The mixture is rejected before any login, so the server never accepted one.
    EXPECT_FALSE(server.log().contains("Accepted"));
}

TEST_F(SFTPUploadTest, AReadOnlyRemoteFolderIsNamedInTheAlert)
{
    // Mode 0555 lets the folder be listed and entered but not written to, so the login succeeds
    // and creating the file is what fails.
    server.makeRemoteFolder("locked", 0555);
    const auto reply = drop(uploadItem({{"remote_path", "locked"}}), {local("a.txt", "a")});
    waitForRun(*reply);
    ASSERT_EQ(dispatch.env.alerts.alerts().size(), 1u);
    const AlertHelper::Alert& alert = dispatch.env.alerts.alerts()[0];
    EXPECT_EQ(alert.style, AlertHelper::Style::Critical);
    EXPECT_EQ(alert.title, "Upload Failed");
    // The alert shows the folder in its normalised form, with the slash that the option did not
    // have.
    EXPECT_EQ(alert.message,
              "Failed to create file on remote at 'locked/'\n\nCheck your remote path setting is correct "
              "and ensure you have permissions to read/write to this path.");
    EXPECT_EQ(reply->finishes, QList<bool> {false});
    EXPECT_EQ(notificationsOnceSent(1), QStringList {"SFTP Upload Failed|Upload Failed"});
}

TEST_F(SFTPUploadTest, AnUnknownServerIsRefusedWithAClearText)
{
    // Takes back the trust that the setup wrote. An upload then ends with an error, where the
    // connection test in the options would ask the user.
    writeUserKnownHosts({});
    const auto reply = drop(uploadItem(), {local("a.txt", "a")});
    waitForRun(*reply);
    ASSERT_EQ(dispatch.env.alerts.alerts().size(), 1u);
    EXPECT_TRUE(dispatch.env.alerts.alerts()[0].message.contains("is not trusted yet"));
    // Nothing may have been created on the server, and the log check after it shows that no login
    // took place.
    EXPECT_EQ(remoteTree(server.remoteFolder()), "");
    EXPECT_FALSE(server.log().contains("Accepted"));
}

// The first file is large enough that the cancel, made at its first progress report, comes while
// it is still being written.
TEST_F(SFTPUploadTest, CancellingFinishesTheCurrentFileAndStartsNoOther)
{
    QByteArray big(48 * 1024 * 1024, Qt::Uninitialized);
    // Random data hardly compresses, so the archive stays about as large as the file and its
    // upload lasts long enough to be cancelled. The fixed seed gives the same bytes in each run.
    // The range is counted in 4-byte numbers, hence the division: 50331648 bytes are 12582912
    // numbers.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(big.data()), big.size() / 4);
    const QString folder = local("Batch/");
    local("Batch/a-big.bin", big);
    local("Batch/b.txt", "b");
    local("Batch/c.txt", "c");

    for (const bool zipped : {false, true}) {
        // The second pass must not find files from the first, so the server's folder is emptied
        // and created again.
        QDir(server.remoteFolder()).removeRecursively();
        server.makeRemoteFolder(QString());
        bool cancelled = false;
        // Both connections use this object as their context and hold references to variables of
        // this pass. Its destruction at the end of the pass disconnects them. Without it, a later
        // signal would reach variables that no longer exist.
        QObject context;
        QObject::connect(&TaskStatusController::sharedTaskStatusController(), &TaskStatusController::taskAdded,
                         &context, [&](TaskStatus* row) {
                             QObject::connect(row, &TaskStatus::progressChanged, &context, [&, row](double) {
                                 // exchange sets the flag and returns its old value, so the first
                                 // progress report cancels and later ones do nothing.
                                 if (!std::exchange(cancelled, true))
                                     row->cancel();
                             });
                         });
        const auto reply = dropWithModifier(uploadItem(), {folder}, zipped ? "Option" : "");
        // The upload's thread starts once the keyring has answered.
        ASSERT_TRUE(dispatch.env.runUntil(
            [&reply] { return !reply->finishes.isEmpty() && SFTPUpload::runningWorkThreads() == 0; }));
        dispatch.env.runUntil([] { return false; }, 50);

        EXPECT_TRUE(cancelled);
        const QString written = server.remoteFolder() + (zipped ? "/Batch.zip" : "/Batch/a-big.bin");
        // Unzipped, the file must be there in full: larger than its size minus one byte. The
        // archive's exact size is not known, so more than half of the original, 24 MiB, is taken
        // as proof that the transfer ran on after the cancel.
        EXPECT_GT(QFileInfo(written).size(), zipped ? big.size() / 2 : big.size() - 1) << zipped;
        EXPECT_FALSE(QFile::exists(server.remoteFolder() + "/Batch/b.txt")) << zipped;
        EXPECT_TRUE(temporaryFolders().isEmpty()) << zipped;
        EXPECT_EQ(alertTexts(), "") << zipped;
        // A cancelled run ends quietly for the user, with no alert and no notification. Only the
        // reply carries the failure and its text.
        EXPECT_TRUE(sentNotifications().isEmpty()) << zipped;
        EXPECT_EQ(reply->finishes, QList<bool> {false}) << zipped;
        EXPECT_EQ(reply->responses, QStringList {"Error: The run was cancelled."}) << zipped;
    }
}

} // namespace
