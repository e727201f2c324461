#include "platform/os/Trash.h"

#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct TrashedName
{
    const char* label;
    QString name;
    // How the info file's Path= writes the name.
    QByteArray encoded;
};

const TrashedName kNames[] = {
    {"Space", "my file.txt", "my%20file.txt"},
    {"Hash", "#1.txt", "%231.txt"},
    {"PercentEscapeLookalike", "%41.txt", "%2541.txt"},
    {"NonAscii", "\u00fc.txt", "%C3%BC.txt"},
    {"LineBreak", "two\nlines.txt", "two%0Alines.txt"},
    {"AllAtOnce", "my file #1 %41 \u00fc\nend.txt", "my%20file%20%231%20%2541%20%C3%BC%0Aend.txt"},
    {"Reserved", "a;b=c&d+e,f:g@h!i$j'k(l)m*n", "a%3Bb%3Dc%26d%2Be%2Cf%3Ag%40h%21i%24j%27k%28l%29m%2An"},
};

bool writeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("trashed") == 7;
}

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QByteArray("(failed) ") + process.readAllStandardError();
    return process.readAllStandardOutput();
}

// Every Path= line of the info files in that Trash, once for each file, in order.
std::vector<std::string> recordedPaths(const QString& trash)
{
    std::vector<std::string> paths;
    for (const QFileInfo& info : QDir(trash + "/info").entryInfoList({"*.trashinfo"}, QDir::Files)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("Path="))
                paths.push_back(line.mid(5).toStdString());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

class TrashTest : public ::testing::Test
{
protected:
    QString trash() const { return m_home.dataHome() + "/Trash"; }

    TemporaryHome m_home;
};

// Each name goes to the home Trash, its info file records the original path percent-encoded as gio
// writes it, and a reader of the standard shows the original path exactly.
TEST_F(TrashTest, TheOriginalPathOfEveryNameIsRecordedAsTheStandardSays)
{
    const QString folder = m_home.home() + "/a folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The test's home folder itself needs no escaping, so only the names' own escapes differ.
    const QByteArray home = QFile::encodeName(m_home.home());
    ASSERT_EQ(home.toPercentEncoding("/"), home);
    QStringList paths;
    std::vector<std::string> expected;
    for (const TrashedName& row : kNames) {
        paths.append(folder + "/" + row.name);
        ASSERT_TRUE(writeFile(paths.last())) << row.label;
        expected.push_back((home + "/a%20folder/" + row.encoded).toStdString());
    }
    std::sort(expected.begin(), expected.end());

    EXPECT_EQ(Trash::moveToTrash(paths), int(std::size(kNames)));

    for (const QString& path : paths) {
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(trash() + "/files/" + QFileInfo(path).fileName())) << path.toStdString();
    }
    EXPECT_EQ(recordedPaths(trash()), expected);

    // trash-cli reads the standard's files on its own.
    const QString listing = QString::fromUtf8(run("trash-list", {}));
    for (const QString& path : paths)
        EXPECT_TRUE(listing.contains(" " + path + "\n")) << path.toStdString() << "\n" << listing.toStdString();

    // gio writes the same original paths for the same files.
    for (const QString& path : paths) {
        ASSERT_TRUE(writeFile(path));
        EXPECT_EQ(run("gio", {"trash", "--", path}), QByteArray()) << path.toStdString();
    }
    std::vector<std::string> twice;
    for (const std::string& path : expected)
        twice.insert(twice.end(), {path, path});
    EXPECT_EQ(recordedPaths(trash()), twice);
}

TEST_F(TrashTest, ANameAlreadyInTheTrashGetsANumberAndLinksGoAsLinks)
{
    const QString file = m_home.home() + "/same.txt";
    const QString link = m_home.home() + "/link";
    ASSERT_TRUE(writeFile(file));
    EXPECT_EQ(Trash::moveToTrash({file}), 1);
    ASSERT_TRUE(writeFile(file));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_EQ(Trash::moveToTrash({file, link, m_home.home() + "/missing.txt"}), 2);

    EXPECT_EQ(QDir(trash() + "/files").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).join(", "),
              "link, same.txt, same.txt.2");
    EXPECT_EQ(QDir(trash() + "/info").entryList(QDir::Files).join(", "),
              "link.trashinfo, same.txt.2.trashinfo, same.txt.trashinfo");
    EXPECT_TRUE(QFileInfo(trash() + "/files/link").isSymLink());
    EXPECT_EQ(QFile::decodeName(run("trash-list", {})).count(m_home.home() + "/same.txt\n"), 2);
}

// A home Trash the user moved elsewhere on the same file system and linked to stays in use.
TEST_F(TrashTest, AHomeTrashThatIsALinkIsFollowed)
{
    const QString moved = m_home.root() + "/kept trash";
    ASSERT_TRUE(QDir().mkpath(moved));
    ASSERT_TRUE(QFile::link(moved, trash()));
    const QString file = m_home.home() + "/report.txt";
    ASSERT_TRUE(writeFile(file));

    EXPECT_EQ(Trash::moveToTrash({file}), 1);

    EXPECT_TRUE(QFileInfo::exists(moved + "/files/report.txt"));
    EXPECT_EQ(recordedPaths(moved), std::vector<std::string>({(m_home.home() + "/report.txt").toStdString()}));
}

// An item on another file system goes to that file system's own Trash, never copied home, and its
// info file records its path from the file system's top.
TEST_F(TrashTest, AnItemOnAnotherFileSystemGoesToThatFileSystemsTrash)
{
    struct stat shm
    {
    };
    struct stat data
    {
    };
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(m_home.dataHome()).constData(), &data) != 0
        || shm.st_dev == data.st_dev || QFileInfo::exists("/dev/shm/.Trash"))
        GTEST_SKIP() << "no other file system with a Trash of this user's own here";
    QTemporaryDir folder("/dev/shm/trash-test-XXXXXX");
    ASSERT_TRUE(folder.isValid());
    const QString folderName = QFileInfo(folder.path()).fileName();
    const QString item = folder.filePath("a b#.txt");
    ASSERT_TRUE(writeFile(item));
    const QString topTrash = "/dev/shm/.Trash-" + QString::number(::getuid());
    const bool hadTopTrash = QFileInfo::exists(topTrash);
    const QString trashedName = folderName + " a b#.txt";
    // A name of this test's own, so that nothing else in that shared Trash is touched.
    const QString unique = folder.filePath(trashedName);
    ASSERT_TRUE(QFile::rename(item, unique));

    EXPECT_EQ(Trash::moveToTrash({unique}), 1);

    EXPECT_FALSE(QFileInfo::exists(unique));
    EXPECT_TRUE(QFileInfo::exists(topTrash + "/files/" + trashedName));
    QFile info(topTrash + "/info/" + trashedName + ".trashinfo");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = info.readAll().split('\n');
    EXPECT_EQ(lines.value(1),
              "Path=" + QFile::encodeName(folderName) + "/" + QFile::encodeName(folderName) + "%20a%20b%23.txt");
    EXPECT_FALSE(QFileInfo::exists(trash() + "/files/" + trashedName));
    QFile::remove(topTrash + "/files/" + trashedName);
    info.remove();
    if (!hadTopTrash) {
        for (const QString& made : {topTrash + "/files", topTrash + "/info", topTrash})
            QDir().rmdir(made);
    }
}

} // namespace
