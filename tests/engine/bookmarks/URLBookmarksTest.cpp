#include "engine/bookmarks/URLBookmarks.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
    otherVersion[4] = char(2);
    const QByteArray cases[] = {
        {}, "QBBM", good.left(good.size() - 3), good + "tail", otherVersion, QByteArray(100000, 'Q'), "plain text",
    };
    for (const QByteArray& data : cases)
        EXPECT_TRUE(URLBookmarks::urlFromBookmark(data).isEmpty()) << data.toHex().left(40).toStdString();

    EXPECT_TRUE(URLBookmarks::getBookmarkData(QUrl("https://example.invalid/a.txt")).isEmpty());
    EXPECT_TRUE(URLBookmarks::getBookmarkData(QUrl::fromLocalFile(path("missing.txt"))).isEmpty());
}

} // namespace
