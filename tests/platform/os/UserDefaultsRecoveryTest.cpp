/*
 * Puts something unreadable where the settings file belongs, opens a UserDefaults on it and checks
 * that the damaged thing is kept, that a usable backup takes its place and that the store can be
 * written again. Each kind of damage is an entry in a table and supplies its own way of
 * recognising the damaged thing after it has been moved. The store reads its file when
 * constructed, so the damage and the backup must be in place before that. Separate tests cover a
 * broken backup, a missing file and a file that cannot be moved.
 */
#include "BinaryPropertyListBuilder.h"
#include "platform/os/PropertyList.h"
#include "platform/os/UserDefaults.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tuple>

namespace {

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A file that cannot be opened reads as empty, so a caller that expects empty contents must check
// separately that the file is there.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One kind of damage. The damage function runs once for each test and hands back a check that can
// be used repeatedly on the moved item.
struct DamagedFile
{
    const char* name;
    // Puts the damaged thing at the path; returns how to recognise it once it has been moved aside.
    std::function<std::function<bool(const QString&)>(const QString& path)> damage;
};

std::function<bool(const QString&)> damageWithBytes(const QString& path, const QByteArray& bytes)
{
    EXPECT_TRUE(writeFile(path, bytes));
    // The bytes are captured by value because the check outlives this call. The isFile test is
    // needed for the empty case, where a missing file would otherwise match too.
    return [bytes](const QString& moved) {
        return QFileInfo(moved).isFile() && readAll(moved) == bytes;
    };
}

const DamagedFile kDamagedFiles[] = {
    {"Garbage",
     [](const QString& path) {
         // The length of 15 covers two control bytes, twelve characters and the terminating NUL of
         // the literal.
         return damageWithBytes(path, QByteArray("\x01\x02 not a plist", 15));
     }},
    {"TruncatedXml",
     [](const QString& path) {
         const QByteArray whole = *PropertyList::toXml(QVariantMap {{"PlaySounds", true}, {"Name", "grid"}});
         return damageWithBytes(path, whole.left(whole.size() / 2));
     }},
    {"Empty",
     [](const QString& path) {
         // A file of no bytes counts as damaged, unlike a missing file, which is a fresh store.
         return damageWithBytes(path, QByteArray());
     }},
    {"NotADictionary",
     [](const QString& path) {
         // Well-formed, but its top level is an array, which cannot hold values by key.
         return damageWithBytes(path, *PropertyList::toXml(QVariantList {1}));
     }},
    {"NulInUtf16Key",
     [](const QString& path) {
         namespace Builder = BinaryPropertyListBuilder;
         // Object 0 is the dictionary, and 1 and 2 are its key and value. The key has a NUL in the
         // middle, which code that handles it as a C string would cut to "Play".
         return damageWithBytes(
             path,
             Builder::file({Builder::dictionary(1, 2),
                            Builder::utf16String(QStringLiteral("Play%1Sounds").arg(QChar(0))), Builder::trueValue()}));
     }},
    // 900 KB that the property-list library would read by recursion until the stack is gone.
    {"HundredThousandNestedArrays",
     [](const QString& path) {
         namespace Builder = BinaryPropertyListBuilder;
         constexpr int kArrays = 100000;
         QList<QByteArray> objects;
         // Each array holds only the index of the next one and the last is empty, so the nesting
         // is as deep as the list is long. Indexes reach 99999, more than two bytes can hold.
         for (int object = 0; object < kArrays; ++object)
             objects.append(Builder::array(object + 1 < kArrays ? QList<int> {object + 1} : QList<int> {}, 4));
         return damageWithBytes(path, Builder::file(objects, 4));
     }},
    {"Oversize",
     [](const QString& path) {
         QFile file(path);
         EXPECT_TRUE(file.open(QIODevice::WriteOnly));
         // The content is a valid property list, so the size, one byte over the limit, is the only
         // thing wrong with it.
         EXPECT_GT(file.write(*PropertyList::toXml(QVariantMap {{"PlaySounds", true}})), 0);
         // Sparse: the size is what is refused, not the bytes.
         EXPECT_TRUE(file.resize(PropertyList::kMaximumFileSize + 1));
         return std::function<bool(const QString&)>(
             [](const QString& moved) { return QFileInfo(moved).size() == PropertyList::kMaximumFileSize + 1; });
     }},
    {"Pipe",
     [](const QString& path) {
         // An ordinary blocking open for reading waits until a writer appears, so a store that
         // opened the pipe before looking at its type would hang here.
         EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         return std::function<bool(const QString&)>([](const QString& moved) {
             struct stat status = {};
             // Using lstat checks the type without opening the pipe, which could block the test
             // itself.
             return ::lstat(QFile::encodeName(moved).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
         });
     }},
    {"Folder",
     [](const QString& path) {
         // The folder has to be moved with its contents, so the check looks for the file inside
         // it.
         EXPECT_TRUE(QDir().mkpath(path));
         EXPECT_TRUE(writeFile(path + "/inside.txt", "keep me"));
         return std::function<bool(const QString&)>([](const QString& moved) {
             return QFileInfo(moved).isDir() && readAll(moved + "/inside.txt") == "keep me";
         });
     }},
};

// Each kind of damage runs twice, with and without a backup beside the file.
class UserDefaultsRecoveryTest : public ::testing::TestWithParam<std::tuple<DamagedFile, bool>>
{
};

} // namespace

TEST_P(UserDefaultsRecoveryTest, AnUnreadableFileIsSetAsideAndTheBackupUsed)
{
    const auto& [damaged, withBackup] = GetParam();
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto isOriginal = damaged.damage(path);
    const QVariantMap backedUp {{"Recovered", "yes"}, {"GridIconSize", qint64(80)}};
    if (withBackup) {
        ASSERT_TRUE(writeFile(path + ".bak", *PropertyList::toXml(backedUp)));
    }

    UserDefaults defaults(path);
    // Stays false even when the backup was used: it tells that the file was found damaged, not
    // that the values are lost.
    EXPECT_FALSE(defaults.isHealthy());

    // The System flag is needed for the pipe to be listed, and AllEntries lets the folder appear
    // as well as files.
    const QStringList setAside = QDir(folder).entryList({"com.velmora.Quillbin.plist.corrupt-*"},
                                                        QDir::AllEntries | QDir::Hidden | QDir::System);
    ASSERT_EQ(setAside.size(), 1);
    EXPECT_TRUE(isOriginal(folder + "/" + setAside.first()));

    if (withBackup) {
        EXPECT_EQ(defaults.storedValues(), backedUp);
        // A second store on the same path is healthy and has the values, though nothing was
        // synchronized here, so recovery itself has put them back on disk.
        UserDefaults reread(path);
        EXPECT_TRUE(reread.isHealthy());
        EXPECT_EQ(reread.storedValues(), backedUp);
    } else {
        EXPECT_TRUE(defaults.storedValues().isEmpty());
        // Without a backup the path stays empty until something is saved, which is what the next
        // lines do.
        EXPECT_FALSE(QFileInfo::exists(path));
    }

    ASSERT_TRUE(defaults.setValue("AfterRecovery", true));
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults reread(path);
    EXPECT_TRUE(reread.isHealthy());
    EXPECT_TRUE(reread.boolForKey("AfterRecovery"));
    // Checked again after saving, because the new file must not replace or alter the copy that was
    // set aside.
    EXPECT_TRUE(isOriginal(folder + "/" + setAside.first()));
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles,
                         UserDefaultsRecoveryTest,
                         ::testing::Combine(::testing::ValuesIn(kDamagedFiles), ::testing::Bool()),
                         [](const auto& info) {
                             // Joins the two parameters into one name, such as "GarbageWithBackup"
                             // or "PipeWithoutBackup".
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) ? "WithBackup" : "WithoutBackup");
                         });

TEST(UserDefaultsRecoveryTest, AnUnreadableBackupIsLeftWhereItIs)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(writeFile(path, "broken"));
    ASSERT_TRUE(writeFile(path + ".bak", "also broken"));

    UserDefaults defaults(path);
    EXPECT_FALSE(defaults.isHealthy());
    EXPECT_TRUE(defaults.storedValues().isEmpty());
    // Only the main file is moved aside. The broken backup keeps its name and its bytes, and the
    // store starts empty.
    EXPECT_EQ(readAll(path + ".bak"), "also broken");
}

TEST(UserDefaultsRecoveryTest, AMissingFileIsAFreshHealthyStore)
{
    TemporaryHome home;
    ASSERT_TRUE(QDir().mkpath(home.configHome() + "/Quillbin"));
    // The backup is valid, yet its value must not come back: a missing file counts as a new store,
    // and the backup is used only for a damaged one.
    ASSERT_TRUE(writeFile(UserDefaults::standardFilePath() + ".bak", *PropertyList::toXml(QVariantMap {{"Old", 1}})));

    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    EXPECT_TRUE(defaults.isHealthy());
    EXPECT_TRUE(defaults.storedValues().isEmpty());
}

// When the unreadable file cannot be moved aside (here its name leaves no room for the suffix), it
// is the only copy of the user's values: nothing may overwrite it.
TEST(UserDefaultsRecoveryTest, AnUnreadableFileThatCannotBeMovedIsNeverOverwritten)
{
    TemporaryHome home;
    // The name is 246 bytes long. Adding ".corrupt-" alone makes 255, the usual limit for a file
    // name, so nothing that follows it would fit.
    const QString path = home.configHome() + "/" + QString(240, 'q') + ".plist";
    ASSERT_TRUE(writeFile(path, "unreadable"));

    UserDefaults defaults(path);
    EXPECT_FALSE(defaults.isHealthy());
    // The refusal comes from setValue itself, and the value is not kept in memory either, so no
    // later save could carry it to the file.
    EXPECT_FALSE(defaults.setValue("PlaySounds", true));
    EXPECT_FALSE(defaults.hasStoredValue("PlaySounds"));
    EXPECT_EQ(readAll(path), "unreadable");
}
