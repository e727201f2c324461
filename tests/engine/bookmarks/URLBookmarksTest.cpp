/*
 * Makes bookmarks of real files in a temporary folder, changes the files on disk and then resolves
 * the bookmarks again. A bookmark follows a rename inside its folder and survives a replacement at
 * the same path, but a file that was deleted or moved to another folder resolves to an empty URL.
 * Data that is not a well-formed bookmark gives the same empty result, so callers have one failure
 * value to check. A bookmark has to be taken before the change, since a missing file yields none.
 */
#include "engine/bookmarks/URLBookmarks.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

// A failed ASSERT leaves this helper alone and not the test that called it, which goes on with the
// failure recorded.
void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

class URLBookmarksTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_folder.path() + "/" + name; }
    QByteArray bookmark(const QString& name) const
    {
        return URLBookmarks::getBookmarkData(QUrl::fromLocalFile(path(name)));
    }

    QTemporaryDir m_folder;
};

TEST_F(URLBookmarksTest, FollowsAFileThroughARenameInItsFolder)
{
    writeFile(path("draft.txt"), "words");
    // A neighbour in the folder, so that following the rename means picking the right file and not
    // the sole one left.
    writeFile(path("other.txt"), "other");
    const QByteArray data = bookmark("draft.txt");
    ASSERT_FALSE(data.isEmpty());

    ASSERT_TRUE(QFile::rename(path("draft.txt"), path("final report.txt")));

    EXPECT_EQ(URLBookmarks::urlFromBookmark(data), QUrl::fromLocalFile(path("final report.txt")));
}

TEST_F(URLBookmarksTest, KeepsThePathThroughAnAtomicSave)
{
    writeFile(path("notes.md"), "first");
    const QByteArray data = bookmark("notes.md");
    // QSaveFile writes a temporary file and renames it over the target on commit. The path then
    // holds a different file from the one bookmarked, so the path has to count as well as the
    // file's identity.
    QSaveFile save(path("notes.md"));
    ASSERT_TRUE(save.open(QIODevice::WriteOnly));
    save.write("second");
    ASSERT_TRUE(save.commit());

    EXPECT_EQ(URLBookmarks::urlFromBookmark(data), QUrl::fromLocalFile(path("notes.md")));
}

TEST_F(URLBookmarksTest, ADeletedOrMovedAwayFileResolvesToNothing)
{
    writeFile(path("deleted.txt"), "x");
    writeFile(path("moved.txt"), "y");
    const QByteArray deleted = bookmark("deleted.txt");
    const QByteArray moved = bookmark("moved.txt");
    QDir().mkpath(path("elsewhere"));
    ASSERT_TRUE(QFile::remove(path("deleted.txt")));
    ASSERT_TRUE(QFile::rename(path("moved.txt"), path("elsewhere/moved.txt")));

    EXPECT_TRUE(URLBookmarks::urlFromBookmark(deleted).isEmpty());
    EXPECT_TRUE(URLBookmarks::urlFromBookmark(moved).isEmpty());
}

TEST_F(URLBookmarksTest, DataThatIsNoBookmarkResolvesToNothing)
{
    writeFile(path("a.txt"), "a");
    const QByteArray good = bookmark("a.txt");
    QByteArray otherVersion = good;
    // Alters the fifth byte alone and leaves the length as it was, so the size cannot be what
    // gives this case away.
    otherVersion[4] = char(2);
    const QByteArray cases[] = {
        {}, "QBBM", good.left(good.size() - 3), good + "tail", otherVersion, QByteArray(100000, 'Q'), "plain text",
    };
    for (const QByteArray& data : cases)
        EXPECT_TRUE(URLBookmarks::urlFromBookmark(data).isEmpty()) << data.toHex().left(40).toStdString();

    // Making a bookmark fails softly too: a web address or a missing file gives empty data.
    EXPECT_TRUE(URLBookmarks::getBookmarkData(QUrl("https://example.invalid/a.txt")).isEmpty());
    EXPECT_TRUE(URLBookmarks::getBookmarkData(QUrl::fromLocalFile(path("missing.txt"))).isEmpty());
}

TEST_F(URLBookmarksTest, LeadsToAnExistingFileOnlyWhenResolvingFindsOneThatIsThere)
{
    QDir().mkpath(path("elsewhere"));
    struct Case
    {
        const char* name;
        // Given the bookmarked path, what happens to it after the bookmark was made.
        std::function<bool(const QString& bookmarked)> change;
        bool exists;
    };
    // The names double as file names, so the cases can share the folder without meeting each
    // other's files.
    const Case cases[] = {
        {"unchanged", [](const QString&) { return true; }, true},
        {"renamed", [](const QString& file) { return QFile::rename(file, file + "-renamed"); }, true},
        {"deleted", [](const QString& file) { return QFile::remove(file); }, false},
        {"moved to another folder",
         [this](const QString& file) { return QFile::rename(file, path("elsewhere/moved")); }, false},
        {"a link to a file", [](const QString&) { return true; }, true},
        {"a link whose file was deleted", [](const QString& link) { return QFile::remove(link + "-target"); }, false},
    };
    for (const Case& testCase : cases) {
        const QString name = testCase.name;
        const QString file = path(name);
        // The bookmark is made of the link, not of its target. Deleting the target later leaves
        // the link in place, and the expected false shows that a dangling link does not count as
        // an existing file.
        if (name.startsWith("a link")) {
            writeFile(file + "-target", "linked");
            ASSERT_TRUE(QFile::link(file + "-target", file)) << testCase.name;
        } else {
            writeFile(file, "parked");
        }
        const QByteArray data = bookmark(name);
        ASSERT_FALSE(data.isEmpty()) << testCase.name;
        // The change reports whether it worked, as an undone rename or removal would make the
        // check below meaningless.
        ASSERT_TRUE(testCase.change(file)) << testCase.name;

        EXPECT_EQ(URLBookmarks::leadsToExistingFile(data), testCase.exists) << testCase.name;
    }
    for (const QByteArray& data : {QByteArray(), QByteArray("QBBM"), QByteArray("plain text")})
        EXPECT_FALSE(URLBookmarks::leadsToExistingFile(data)) << data.toStdString();
}

} // namespace
