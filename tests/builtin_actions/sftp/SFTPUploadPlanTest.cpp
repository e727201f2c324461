/*
 * Checks the decisions made before an upload, with no server involved: the remote folder, the
 * archive name, the resulting address, the list of entries and the error texts. Most tests compare
 * returned strings with a table. The planning test builds a small folder tree on disk, because the
 * plan is made from what is really there.
 */
#include "builtin_actions/sftp/SFTPUploadPlan.h"

#include "builtin_actions/sftp/SFTPError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SFTPUploadPlan, TheRemoteFolderLosesOneSlashAndItsBlanksAndEndsInASlash)
{
    // One slash at the very end is dropped first, then blanks are trimmed, then a slash is added.
    // In " uploads/ " the last character is a blank, so no slash is dropped and the result has
    // two. A value that is not text, such as the number 5, counts as no folder.
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(), ""},
        {QString(""), ""},
        {QString("dir"), "dir/"},
        {QString("dir/"), "dir/"},
        {QString(" uploads/ "), "uploads//"},
        {QString("  \n"), ""},
        {QString("/var/www//"), "/var/www//"},
        {QVariant(5), ""},
    };
    for (const auto& [value, folder] : cases) {
        QVariantMap variables;
        if (value.isValid())
            variables.insert("remote_path", value);
        EXPECT_EQ(SFTPUploadPlan::remoteFolder(variables), folder) << value.toString().toStdString();
    }
}

TEST(SFTPUploadPlan, ArchivesAreNamedAfterTheOneItemUpToItsFirstDot)
{
    EXPECT_EQ(SFTPUploadPlan::archiveName({"/x/report.final.pdf"}), "report.zip");
    EXPECT_EQ(SFTPUploadPlan::archiveName({"/x/Site"}), "Site.zip");
    EXPECT_EQ(SFTPUploadPlan::archiveName({"/x/My.Site"}), "My.zip");
    EXPECT_EQ(SFTPUploadPlan::archiveName({"/x/a.txt", "/x/b.txt"}), "files.zip");
}

TEST(SFTPUploadPlan, TheAddressIsTheRootURLAndTheName)
{
    // An empty root still gives an address, "/a.png", while an absent one gives none.
    const std::pair<QVariant, std::optional<QString>> cases[] = {
        {QString("web/pics/"), "web/pics/a.png"},
        {QString("web/pics"), "web/pics/a.png"},
        {QString(""), "/a.png"},
        {QVariant(), std::nullopt},
    };
    for (const auto& [root, url] : cases) {
        QVariantMap variables;
        if (root.isValid())
            variables.insert("root_url", root);
        EXPECT_EQ(SFTPUploadPlan::resultURL(variables, "/home/me/a.png"), url) << root.toString().toStdString();
    }
}

TEST(SFTPUploadPlan, AFolderIsPlannedBeforeItsContentsWithoutHiddenItems)
{
    QTemporaryDir scratch;
    const QString site = scratch.path() + "/Site";
    for (const char* folder : {"/css", "/.git", "/empty"})
        QDir().mkpath(site + QLatin1String(folder));
    for (const char* file : {"/index.html", "/css/a.css", "/css/.hidden", "/.git/config"}) {
        QFile created(site + QLatin1String(file));
        ASSERT_TRUE(created.open(QIODevice::WriteOnly));
        created.write("x");
    }
    QStringList planned;
    // The added slash marks folders in the comparison. A folder must come before its contents, as
    // the server needs it to exist before a file is written into it.
    for (const SFTPFile& entry : SFTPUploadPlan::planEntries(site))
        planned.append(entry.remotePath + (entry.isDirectory ? "/" : ""));
    EXPECT_EQ(planned, QStringList({"Site/", "Site/css/", "Site/css/a.css", "Site/empty/", "Site/index.html"}));

    EXPECT_EQ(SFTPUploadPlan::fileEntry("/", "/").value_or(SFTPFile {}).remotePath, "");
    // When the item is the root itself, its own last name is kept as the remote path.
    EXPECT_EQ(SFTPUploadPlan::fileEntry("/tmp", "/tmp").value_or(SFTPFile {}).remotePath, "tmp");
    EXPECT_FALSE(SFTPUploadPlan::fileEntry(site, site + "/missing"));
}

TEST(SFTPError, DescribesSSHFailuresByKindAndCleansOtherErrors)
{
    // The library's codes are negative and shown as positive numbers. One without a known name,
    // such as -49, or a positive one, becomes the general kind 1.
    EXPECT_EQ(SFTPError::fromCode(-19, "refused").description(), "Error: refused (code 19 = publicKeyUnverified)");
    EXPECT_EQ(SFTPError::fromCode(-48, "").description(), "Error: code 48 = keyfileAuthFailed");
    EXPECT_EQ(SFTPError::fromCode(-49, "odd").description(), "Error: odd (code 1 = genericError)");
    EXPECT_EQ(SFTPError::fromCode(3, "odd").kind(), 1);
    // Parentheses are stripped from both ends only, so the inner one and the leading blank stay.
    EXPECT_EQ(SFTPError::other(")) no route (x))").description(), " no route (x");
}

} // namespace
