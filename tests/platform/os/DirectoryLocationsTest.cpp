/*
 * Checks where the application's folders lie, which of them a call creates and with what
 * permissions, and what is answered and logged when creation fails. A test that asks
 * DirectoryLocations for a path first makes a TemporaryHome, so that the answers lie below a root
 * of the test's own; the home has to exist before the first such call. The table-driven suites
 * hold callables in their rows and run them only inside the test body, once that home is in place.
 * Results are then read back from the file system itself, through QFileInfo and modeOf, and not
 * taken from what a call reports.
 */
#include "platform/os/DirectoryLocations.h"

#include "../ScopedEnvironmentVariable.h"
#include "platform/os/ResourceLocations.h"
#include "support/LogCapture.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Accepts upper-case hexadecimal digits only, in groups of 8-4-4-4-12, 36 characters with the
// hyphens. It is anchored at both ends, so a UUID in braces or one with a prefix left on it fails.
const QRegularExpression kUuidPattern(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));

// Gives the permission bits, or -1 when the path cannot be examined. No mode equals -1, so a
// missing folder fails a comparison with 0700 without a check of its own. stat follows symbolic
// links, so for a link the answer is the mode of the folder it names.
int modeOf(const QString& path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // st_mode holds the file type as well; the mask drops it, so a folder's 040700 compares equal
    // to 0700, while the set-ID and sticky bits stay and would show as a difference.
    return status.st_mode & 07777;
}

// Lists files and folders at any depth as paths that begin with the folder as given. Hidden has to
// be asked for, since AllEntries alone leaves out names that begin with a dot.
QStringList entriesUnder(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(it.next());
    // QDirIterator promises no order, and the result is compared with a list written in
    // alphabetical order.
    entries.sort();
    return entries;
}

// The parent is a function of the home, not a path: the rows are built when the tests are
// registered, before there is a TemporaryHome to take a path from.
struct UniqueFolderCase
{
    const char* label;
    std::function<QString()> create;
    std::function<QString(const TemporaryHome&)> parent;
    QString prefix;
};

class UniqueFolders : public ::testing::TestWithParam<UniqueFolderCase>
{
};

// Makes three folders with the row's call. They must differ, lie directly in the row's parent, be
// named with the prefix and a UUID, and be open to their owner only.
TEST_P(UniqueFolders, AreNewPrivateAndNeverTheSame)
{
    TemporaryHome home;
    // The Temporary row expects its folders here, so the variable must be set before row.create()
    // runs. A fresh home holds no tmp folder, as the list in FixedPathsTouchNothing shows, so that
    // call has to make the parent too.
    ScopedEnvironmentVariable tmpdir("TMPDIR", QFile::encodeName(home.root() + "/tmp"));
    const UniqueFolderCase& row = GetParam();

    QStringList made;
    for (int i = 0; i < 3; ++i)
        made.append(row.create());

    // removeDuplicates returns how many entries it took out, so 0 means that all three paths
    // differ.
    EXPECT_EQ(made.removeDuplicates(), 0);
    for (const QString& path : made) {
        ASSERT_FALSE(path.isEmpty());
        const QFileInfo info(path);
        EXPECT_TRUE(info.isDir()) << path.toStdString();
        EXPECT_EQ(info.absolutePath(), row.parent(home));
        // Asserted because the next check cuts the prefix off by its length alone. QbFilePromise-
        // has 14 characters, so the UUID is read from index 14, which is right only if the name
        // does begin that way.
        ASSERT_TRUE(info.fileName().startsWith(row.prefix)) << path.toStdString();
        EXPECT_TRUE(kUuidPattern.match(info.fileName().mid(row.prefix.size())).hasMatch()) << path.toStdString();
        EXPECT_EQ(modeOf(path), 0700) << path.toStdString();
    }
}

// The last argument makes each label part of a test's name, so the labels must differ within the
// suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    DirectoryLocations,
    UniqueFolders,
    ::testing::Values(UniqueFolderCase {"PromisedFiles", &DirectoryLocations::uniquePromisedFilesSubDirectory,
                                        [](const TemporaryHome& h) { return h.supportFolder() + "/Promised Files"; },
                                        QStringLiteral("QbFilePromise-")},
                      UniqueFolderCase {"ActionOutputs", &DirectoryLocations::uniqueActionOutputFilesSubDirectory,
                                        [](const TemporaryHome& h) { return h.supportFolder() + "/Action Outputs"; },
                                        QStringLiteral("QbActionOutput-")},
                      UniqueFolderCase {"Temporary", &DirectoryLocations::uniqueTemporaryDirectory,
                                        [](const TemporaryHome& h) { return h.root() + "/tmp"; },
                                        QStringLiteral("Quillbin-")}),
    [](const auto& info) { return std::string(info.param.label); });

// One call, the path it must return and what must exist on disk after it. The two flags are
// separate because a call may make the support folder and yet only name the path inside it.
struct SupportPathCase
{
    const char* label;
    std::function<QString()> call;
    QString relativePath; // below the data home
    // Whether relativePath is a folder afterwards. It is false for a path that is only named and
    // for one that names a file, such as Actions.qbdb.
    bool createsFolder;
    // False in the Sounds row alone, whose call leaves even the support folder unmade.
    bool createsSupportFolder;
};

class SupportPaths : public ::testing::TestWithParam<SupportPathCase>
{
};

TEST_P(SupportPaths, NameTheirPathAndCreateOnlyWhatTheySay)
{
    TemporaryHome home;
    const SupportPathCase& row = GetParam();

    // This line makes the call, so it has to come before the two checks of the disk. Those compare
    // with the flags both ways: a folder made although its row says false fails as well as a
    // missing one.
    EXPECT_EQ(row.call(), home.dataHome() + "/" + row.relativePath);
    EXPECT_EQ(QFileInfo(home.dataHome() + "/" + row.relativePath).isDir(), row.createsFolder);
    EXPECT_EQ(QFileInfo(home.supportFolder()).isDir(), row.createsSupportFolder);
    // The support folder holds the user's texts; whatever is made inside is reached only through it.
    if (row.createsSupportFolder) {
        EXPECT_EQ(modeOf(home.supportFolder()), 0700);
    }
}

// tasksDirectory takes an optional error pointer, and a function's address carries no default
// arguments, so a lambda calls it without one to fit std::function<QString()>.
INSTANTIATE_TEST_SUITE_P(
    DirectoryLocations,
    SupportPaths,
    ::testing::Values(
        SupportPathCase {"ApplicationSupport", &DirectoryLocations::applicationSupportDirectory, "Quillbin", true,
                         true},
        SupportPathCase {"UserActions", &DirectoryLocations::userActionsDirectory, "Quillbin/Actions", true, true},
        SupportPathCase {"Icons", [] { return DirectoryLocations::iconsDirectory(); }, "Quillbin/Icons", true, true},
        SupportPathCase {"Tasks", [] { return DirectoryLocations::tasksDirectory(); }, "Quillbin/Tasks", true, true},
        SupportPathCase {"Sounds", &DirectoryLocations::userSoundsDirectory, "Quillbin/Sounds", false, false},
        SupportPathCase {"GridDatabase", &DirectoryLocations::gridDatabasePath, "Quillbin/Actions.qbdb", false, true},
        SupportPathCase {"FilePromise", &DirectoryLocations::filePromiseDirectory, "Quillbin/Promised Files", false,
                         true},
        SupportPathCase {"ActionOutput", &DirectoryLocations::actionOutputDirectory, "Quillbin/Action Outputs", false,
                         true},
        SupportPathCase {"SavedText", &DirectoryLocations::savedTextDirectory, "Quillbin/Saved Text", false, true},
        SupportPathCase {"CreateFilePromise",
                         [] {
                             // The FilePromise row shows that naming this path leaves the folder
                             // unmade, so in this row it is the create call that makes it. The
                             // path is asked for afterwards only to have something to compare.
                             DirectoryLocations::createFilePromiseDirectory();
                             return DirectoryLocations::filePromiseDirectory();
                         },
                         "Quillbin/Promised Files", true, true},
        SupportPathCase {"CreateSavedText",
                         [] {
                             DirectoryLocations::createSavedTextDirectory();
                             return DirectoryLocations::savedTextDirectory();
                         },
                         "Quillbin/Saved Text", true, true}),
    [](const auto& info) { return std::string(info.param.label); });

// Guards against an answer remembered from the first call: that would still be the right path, but
// the folder would stay missing and the last check would fail.
TEST(DirectoryLocations, UserActionsDirectoryIsMadeAgainAfterDeletion)
{
    TemporaryHome home;
    const QString path = DirectoryLocations::userActionsDirectory();
    // Asserted because a folder that was still there would let the last check pass without
    // anything being made again.
    ASSERT_TRUE(QDir(path).removeRecursively());
    ASSERT_FALSE(QFileInfo::exists(path));

    EXPECT_EQ(DirectoryLocations::userActionsDirectory(), path);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// A folder that already exists must be narrowed to 0700, not merely accepted, and doing so counts
// as success, with no error text.
TEST(DirectoryLocations, TasksDirectoryIsPrivateEvenWhenItExistedOpen)
{
    TemporaryHome home;
    const QString path = home.supportFolder() + "/Tasks";
    ASSERT_TRUE(QDir().mkpath(path));
    // The mode mkpath gives depends on the process's umask; chmod sets a known starting point that
    // differs from the 0700 expected at the end.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);

    QString error;
    EXPECT_EQ(DirectoryLocations::tasksDirectory(&error), path);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(modeOf(path), 0700);
}

// A support folder of an earlier version, or one copied from elsewhere, may be open to others.
TEST(DirectoryLocations, SupportFolderIsPrivateEvenWhenItExistedOpen)
{
    TemporaryHome home;
    // mkpath makes the support folder on its way to Saved Text, so the call under test meets an
    // existing folder that already has something in it.
    ASSERT_TRUE(QDir().mkpath(home.supportFolder() + "/Saved Text"));
    ASSERT_EQ(::chmod(QFile::encodeName(home.supportFolder()).constData(), 0755), 0);

    EXPECT_EQ(DirectoryLocations::applicationSupportDirectory(), home.supportFolder());
    EXPECT_EQ(modeOf(home.supportFolder()), 0700);
}

// A user may keep the support folder on another disk behind a link; the link stays and the folder it
// names becomes private.
TEST(DirectoryLocations, SupportFolderBehindALinkIsKeptAndMadePrivate)
{
    TemporaryHome home;
    const QString elsewhere = home.root() + "/other-disk/Quillbin";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // QFile::link makes no folders, so the one that is to hold the link must exist first. mkpath
    // also succeeds when it is already there.
    ASSERT_TRUE(QDir().mkpath(home.dataHome()));
    ASSERT_TRUE(QFile::link(elsewhere, home.supportFolder()));

    // The answer is the link's own path, not the folder it resolves to.
    EXPECT_EQ(DirectoryLocations::applicationSupportDirectory(), home.supportFolder());
    EXPECT_TRUE(QFileInfo(home.supportFolder()).isSymLink());
    EXPECT_EQ(modeOf(elsewhere), 0700);
}

TEST(DirectoryLocations, FixedPathsTouchNothing)
{
    TemporaryHome home;
    // The five calls run while this list is built, so the listing at the end of the test would
    // show whatever they had created.
    const std::vector<std::pair<QString, QString>> expected = {
        {DirectoryLocations::shareExtensionSupportDirectory(), home.dataHome() + "/QuillbinShare"},
        {DirectoryLocations::previousVersionSupportDirectory(), home.dataHome() + "/Quillbin 3"},
        {DirectoryLocations::previousVersionPreferencesPath(),
         home.configHome() + "/Quillbin 3/com.velmora.Quillbin3.plist"},
        {DirectoryLocations::internalActionsDirectory(), ResourceLocations::shareDirectory() + "/Actions"},
        {DirectoryLocations::internalScriptsDirectory(), ResourceLocations::shareDirectory() + "/Resources/Scripts"},
    };
    for (const auto& [actual, wanted] : expected)
        EXPECT_EQ(actual, wanted);
    // These four folders come from TemporaryHome itself. Since entriesUnder goes through all
    // levels, one more entry anywhere below the root means that a call made something.
    EXPECT_EQ(
        entriesUnder(home.root()),
        QStringList({home.root() + "/cache", home.root() + "/config", home.root() + "/data", home.root() + "/home"}));
}

struct FailureCase
{
    const char* label;
    std::function<QString()> call;
    // Whether the call still answers with a path although the folder could not be made. Of the
    // rows only UserActions does.
    bool returnsPath;
    QString logStart;
};

class FolderFailures : public ::testing::TestWithParam<FailureCase>
{
};

// A file where the support folder belongs makes every folder below it impossible to create.
TEST_P(FolderFailures, AreLoggedAndAnswered)
{
    TemporaryHome home;
    // Opening this for writing creates an empty file under the support folder's name.
    QFile blocker(home.supportFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const FailureCase& row = GetParam();

    // Made after the set-up and just before the call, so that the single message expected below is
    // the call's own.
    LogCapture log;
    const QString result = row.call();

    EXPECT_EQ(result.isEmpty(), !row.returnsPath);
    // Exactly one message: a failure logged for the support folder and again for the folder below
    // it would give two. Asserted because first() needs a list that is not empty.
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().first().startsWith(row.logStart)) << log.messages().first().toStdString();
    EXPECT_TRUE(log.messages().first().contains(home.supportFolder())) << log.messages().first().toStdString();
    // The file in the way must be left alone, neither removed nor replaced by a folder.
    EXPECT_TRUE(QFileInfo(home.supportFolder()).isFile());
}

INSTANTIATE_TEST_SUITE_P(
    DirectoryLocations,
    FolderFailures,
    ::testing::Values(FailureCase {"ApplicationSupport", &DirectoryLocations::applicationSupportDirectory, false,
                                   "Unable to find or create application support directory:\n"},
                      FailureCase {"UserActions", &DirectoryLocations::userActionsDirectory, true,
                                   "Error creating userActionsDirectory directory at: "},
                      FailureCase {"UniquePromisedFiles", &DirectoryLocations::uniquePromisedFilesSubDirectory, false,
                                   "Unable to find or create unique promised files directory:\n"},
                      FailureCase {"UniqueActionOutput", &DirectoryLocations::uniqueActionOutputFilesSubDirectory,
                                   false, "Unable to find or create unique action output files directory:\n"},
                      FailureCase {"CreateFilePromise",
                                   [] {
                                       DirectoryLocations::createFilePromiseDirectory();
                                       // An empty string fills the row's return type, so
                                       // returnsPath is false by construction and what the row
                                       // really checks is the log.
                                       return QString();
                                   },
                                   false, "Unable to find or create promised files directory:\n"},
                      FailureCase {"CreateSavedText",
                                   [] {
                                       DirectoryLocations::createSavedTextDirectory();
                                       return QString();
                                   },
                                   false, "Unable to find or create Drop Bar saved text files directory:\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// The folder asked for is A/B/C in each row; only what lies in its way beforehand differs.
struct SubfolderCase
{
    const char* label;
    const char* fileAt; // a file put there first, relative to the support folder; none when empty
    bool made;
};

class SupportSubfolders : public ::testing::TestWithParam<SubfolderCase>
{
};

// A subfolder is made with every folder above it; a file anywhere on its path is refused with the
// system's reason, and left as it was.
TEST_P(SupportSubfolders, AreMadeWithTheirParentsOrRefusedWithTheReason)
{
    TemporaryHome home;
    const SubfolderCase& row = GetParam();
    // Without a file this is just the support folder with a slash after it, and it goes unused,
    // since only the refused rows look at it again.
    const QString blocker = home.supportFolder() + "/" + row.fileAt;
    if (*row.fileAt) {
        // Makes the folders above the file: for A/B/C that is A/B, for A only the support folder
        // itself.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(blocker).absolutePath()));
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString error;
    const QString path = DirectoryLocations::findOrCreateApplicationSupportSubdirectory("A/B/C", &error);

    if (row.made) {
        EXPECT_EQ(path, home.supportFolder() + "/A/B/C");
        EXPECT_TRUE(QFileInfo(path).isDir());
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    } else {
        EXPECT_TRUE(path.isEmpty());
        // The text names the whole path asked for, even when the obstacle lies higher up, at A.
        EXPECT_TRUE(error.contains(home.supportFolder() + "/A/B/C")) << error.toStdString();
        // Both refused rows expect this reason. For a file at A/B/C itself a bare mkdir would
        // report EEXIST, so the end of the path is held to the same answer as a file on the way.
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR)))) << error.toStdString();
        EXPECT_TRUE(QFileInfo(blocker).isFile());
    }
}

INSTANTIATE_TEST_SUITE_P(DirectoryLocations,
                         SupportSubfolders,
                         ::testing::Values(SubfolderCase {"NothingThereYet", "", true},
                                           SubfolderCase {"FileAtTheEnd", "A/B/C", false},
                                           SubfolderCase {"FileOnTheWay", "A", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Unlike findOrCreateApplicationSupportSubdirectory, tasksDirectory answers with the path even
// when it fails, so a caller learns of the failure from the error text and not from an empty
// result.
TEST(DirectoryLocations, FailedTasksDirectoryExplainsWhy)
{
    TemporaryHome home;
    QFile blocker(home.supportFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QString error;
    EXPECT_EQ(DirectoryLocations::tasksDirectory(&error), home.supportFolder() + "/Tasks");
    EXPECT_FALSE(error.isEmpty());
}

// The pattern is the one the names of the unique folders are held to.
TEST(UUIDGenerator, GivesANewUpperCaseUuidEachTime)
{
    const QString first = UUIDGenerator::uuid();
    const QString second = UUIDGenerator::uuid();
    EXPECT_TRUE(kUuidPattern.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(kUuidPattern.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
}

} // namespace
