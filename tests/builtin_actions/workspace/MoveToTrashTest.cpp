/*
 * Runs the Move to Trash action by drop and by click, with the Trash inside the test's own data
 * folder. Drops are judged by the disk: the item is gone from its place, and where its origin
 * matters, the Trash's info entries are read back. Clicks are judged by the arguments recorded for
 * gio. Failures are followed from the run's finish to the notification, whose title and text are
 * joined by a bar.
 */
#include "../support/BuiltInRunFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class MoveToTrashTest : public BuiltInRunFixture
{
protected:
    QString trash() const { return dispatch.env.home.dataHome() + "/Trash"; }
};

TEST_F(MoveToTrashTest, DroppedItemsGoToTheTrashWithTheirOriginalPaths)
{
    // Under the test's home, so on the file system of $XDG_DATA_HOME and its Trash.
    const QStringList items {dispatch.makeFile("report.pdf"), dispatch.makeFile("a folder/"),
                             dispatch.makeFile("naïve name.txt")};
    const auto reply = drop(dispatch.storedGridAction("Move to Trash"), items);
    ASSERT_TRUE(waitForFinish(*reply));

    QStringList originals;
    // The Trash may store an item under another name, so the original paths are taken from the
    // info entries and not from the names in the files folder.
    for (const QFileInfo& info : QDir(trash() + "/info").entryInfoList({"*.trashinfo"}, QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The path is stored percent-encoded, with a space as %20 for example, so it is decoded
        // after the five characters of "Path=" before it can equal the path the file was made
        // with.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("Path="))
                originals.append(QUrl::fromPercentEncoding(line.mid(5)));
        // Only the last suffix is dropped: report.pdf.trashinfo belongs to files/report.pdf.
        EXPECT_TRUE(QFileInfo::exists(trash() + "/files/" + info.completeBaseName()));
    }
    QStringList expected = items;
    // Both lists are sorted because the entries are read in the order of their file names, not in
    // the order of the drop.
    std::sort(expected.begin(), expected.end());
    std::sort(originals.begin(), originals.end());
    EXPECT_EQ(originals, expected);
    for (const QString& item : items)
        EXPECT_FALSE(QFileInfo::exists(item)) << item.toStdString();
}

TEST_F(MoveToTrashTest, AClickOnlyShowsTheTrash)
{
    const QString kept = dispatch.makeFile("kept.txt");
    QDir().mkpath(trash() + "/files");
    const auto reply = click(dispatch.storedGridAction("Move to Trash"));
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(desktop.recordedArguments("gio"), QStringList {"open|" + trash() + "/files"});
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QDir(trash() + "/files").isEmpty());
}

// A user who never trashed anything sees an empty Trash, made private to the user.
TEST_F(MoveToTrashTest, AClickBeforeAnythingWasTrashedShowsAnEmptyTrash)
{
    // Guards the premise: if the fixture had already made the Trash, the checks below would say
    // nothing about the click making it.
    ASSERT_FALSE(QFileInfo::exists(trash()));
    const auto reply = click(dispatch.storedGridAction("Move to Trash"));
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(reply->finishes, QList<bool> {true});
    EXPECT_EQ(desktop.recordedArguments("gio"), QStringList {"open|" + trash() + "/files"});
    EXPECT_TRUE(QFileInfo(trash() + "/files").isDir());
    // The mask leaves just the read bits of group and others, and an empty set means that neither
    // may read the folder.
    EXPECT_EQ(QFileInfo(trash()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST_F(MoveToTrashTest, AClickWhereNoTrashCanBeMadeFailsSayingWhy)
{
    // A plain file where the Trash folder belongs makes any folder below it fail with "Not a
    // directory". Unlike a folder without write permission, this also holds when the tests run as
    // root.
    QFile blocker(trash());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto reply = click(dispatch.storedGridAction("Move to Trash"));
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(reply->finishes, QList<bool> {false});
    // The run's finish does not promise that the notification has arrived, so it is waited for
    // separately.
    ASSERT_TRUE(dispatch.env.runUntil([&] { return !sentNotifications().isEmpty(); }));
    EXPECT_EQ(sentNotifications().constFirst().toStdString(),
              "Move to Trash Failed|Could not show the Trash: its folder could not be made: Not a directory.");
    // gio must not be started for a folder that is not there.
    EXPECT_TRUE(desktop.recordedArguments("gio").isEmpty());
}

// An item that cannot go to the Trash fails the run, which names it and says why; the others go.
TEST_F(MoveToTrashTest, ADropThatLeavesAnItemFailsNamingItAndWhy)
{
    const QString file = dispatch.makeFile("report.pdf");
    const QString missing = dispatch.env.home.home() + "/gone.txt";
    const auto reply = drop(dispatch.storedGridAction("Move to Trash"), {file, missing});
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(reply->finishes, QList<bool> {false});
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_TRUE(dispatch.env.runUntil([&] { return !sentNotifications().isEmpty(); }));
    EXPECT_EQ(
        sentNotifications().constFirst().toStdString(),
        ("Move to Trash Failed|Could not move to the Trash:\n" + missing + ": No such file or folder").toStdString());
    // The request gets the same reason as the notification, behind "Error: " in place of the
    // title.
    EXPECT_EQ(reply->responses.join('\n').toStdString(),
              ("Error: Could not move to the Trash:\n" + missing + ": No such file or folder").toStdString());
}

TEST_F(MoveToTrashTest, AFileManagerForTheTrashSchemeShowsEveryTrash)
{
    QFile entry(dispatch.env.home.dataHome() + "/applications/org.example.Files.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Files\nExec=files %U\n");
    // Closed before the click, because written text may stay in the buffer until then.
    entry.close();
    QFile list(dispatch.env.home.configHome() + "/mimeapps.list");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\nx-scheme-handler/trash=org.example.Files.desktop;\n");
    list.close();

    const auto reply = click(dispatch.storedGridAction("Move to Trash"));
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(desktop.recordedArguments("gio"), QStringList {"open|trash:///"});
}

} // namespace
