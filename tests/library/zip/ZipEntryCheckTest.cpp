/*
 * Feeds hand-made entry records to ZipEntryCheck, with no archive on disk. Names go through
 * checkedPath one at a time, while file types, repeats and limits go through checkEntries, which
 * accepts or refuses a list as a whole. A refusal is an empty optional, with the reason in the
 * error string.
 */
#include "library/zip/ZipEntryCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Builds a record as a Unix zip tool would. In the zip format the high byte of "version made by"
// names the host system, 3 being Unix, and the Unix mode then sits in the upper 16 bits of the
// external attributes: 0100644 is 0x81A4 and becomes 0x81A40000.
ZipEntryRecord record(const QByteArray& name, quint32 mode = S_IFREG | 0644, quint64 size = 10)
{
    ZipEntryRecord entry;
    entry.rawName = name;
    entry.versionMadeBy = 3 << 8;
    entry.externalAttributes = mode << 16;
    entry.compressedSize = size;
    entry.uncompressedSize = size;
    return entry;
}

struct NameCase
{
    QByteArray rawName;
    const char* expectedPath; // nullptr when the name is refused
};

TEST(ZipEntryCheck, NamesStayInsideTheirFolder)
{
    // A trailing slash is dropped from the result. Two dots are refused only as a whole path
    // component, so "..data" passes. Backslashes, empty components and bytes that are not UTF-8
    // are refused, not repaired. The name with a null byte gives its length, 16, because the array
    // would otherwise end at the null.
    const NameCase cases[] = {
        {"Foo.qbbundle/action.rb", "Foo.qbbundle/action.rb"},
        {"Foo.qbbundle/", "Foo.qbbundle"},
        {"Foo.qbbundle/..data", "Foo.qbbundle/..data"},
        {"Foo.qbbundle/.hidden", "Foo.qbbundle/.hidden"},
        {"Fo\xc3\xb6.qbbundle/icon.png", "Fo\xc3\xb6.qbbundle/icon.png"},
        {"", nullptr},
        {"../evil", nullptr},
        {"Foo.qbbundle/../../evil", nullptr},
        {"Foo.qbbundle/..", nullptr},
        {"./Foo.qbbundle/action.rb", nullptr},
        {"/etc/passwd", nullptr},
        {"Foo.qbbundle//action.rb", nullptr},
        {"Foo.qbbundle\\..\\evil", nullptr},
        {QByteArray("Foo.qbbundle/a\0b", 16), nullptr},
        {"Foo\xff.qbbundle/action.rb", nullptr},
    };
    for (const NameCase& item : cases) {
        QString error;
        const std::optional<QString> path = ZipEntryCheck::checkedPath(item.rawName, &error);
        if (item.expectedPath) {
            // The assertion must stop the test here, since the next line dereferences the path.
            ASSERT_TRUE(path) << item.rawName.toStdString() << ": " << error.toStdString();
            EXPECT_EQ(*path, QString::fromUtf8(item.expectedPath));
        } else {
            EXPECT_FALSE(path) << item.rawName.toStdString();
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST(ZipEntryCheck, OnlyPlainFilesAndFoldersPass)
{
    // The name has no trailing slash, so the mode alone makes S_IFDIR a folder. A mode of 0, which
    // carries no file type, passes as a plain file.
    const struct
    {
        quint32 mode;
        bool passes;
        bool isDirectory;
    } cases[] = {
        {S_IFREG | 0644, true, false},  {S_IFDIR | 0755, true, true},    {0, true, false},
        {S_IFLNK | 0777, false, false}, {S_IFCHR | 0644, false, false},  {S_IFBLK | 0644, false, false},
        {S_IFIFO | 0644, false, false}, {S_IFSOCK | 0644, false, false},
    };
    for (const auto& item : cases) {
        QString error;
        const auto entries = ZipEntryCheck::checkEntries({record("Foo.qbbundle/item", item.mode)}, {}, &error);
        EXPECT_EQ(bool(entries), item.passes) << std::oct << item.mode;
        if (entries) {
            EXPECT_EQ(entries->front().isDirectory, item.isDirectory) << std::oct << item.mode;
        }
    }
}

TEST(ZipEntryCheck, EncryptedRepeatedAndOversizedArchivesAreRefused)
{
    ZipEntryRecord encrypted = record("Foo.qbbundle/action.rb");
    // Bit 0 of the zip general purpose flags marks an encrypted entry.
    encrypted.flags = 1;
    ZipEntryCheck::Limits small;
    small.maxEntries = 2;
    small.maxTotalBytes = 100;
    // Each list breaks one rule. "a" and "a/" clash because both give the same path once the slash
    // is gone. Sizes of 60 and 41 make 101, one over the limit of 100. In the last case 60 plus
    // the largest quint64 wraps to 59, which a plain sum would let through.
    const struct
    {
        const char* name;
        std::vector<ZipEntryRecord> records;
    } refused[] = {
        {"encrypted", {encrypted}},
        {"repeated", {record("Foo.qbbundle/a"), record("Foo.qbbundle/a")}},
        {"file and folder of one name", {record("Foo.qbbundle/a"), record("Foo.qbbundle/a/", S_IFDIR | 0755, 0)}},
        {"too many entries", {record("a"), record("b"), record("c")}},
        {"too many bytes", {record("a", S_IFREG | 0644, 60), record("b", S_IFREG | 0644, 41)}},
        {"a size that wraps around", {record("a", S_IFREG | 0644, 60), record("b", S_IFREG | 0644, ~quint64(0))}},
    };
    for (const auto& item : refused) {
        QString error;
        EXPECT_FALSE(ZipEntryCheck::checkEntries(item.records, small, &error)) << item.name;
        EXPECT_FALSE(error.isEmpty()) << item.name;
    }
    // Both limits are met exactly, with two entries and 60 + 40 = 100 bytes, so the limits
    // themselves are still allowed.
    QString error;
    const auto passed = ZipEntryCheck::checkEntries({record("a", S_IFREG | 0644, 60), record("b", S_IFREG | 0644, 40)},
                                                    small, &error);
    ASSERT_TRUE(passed) << error.toStdString();
    // The index is the record's position in the list, counted from 0.
    EXPECT_EQ(passed->at(1).index, 1);
}

} // namespace
