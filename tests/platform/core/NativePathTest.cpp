/*
 * Creates files through Qt under unusual names and checks that nativePath gives the same bytes,
 * which the standard library then finds on disk.
 */
#include "platform/core/NativePath.h"

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

struct NamedFile
{
    QString name;
    // Spelled out by hand, so the expectation does not depend on the conversion being tested.
    std::string bytes;
};

// The names the file system holds as UTF-8 bytes, whatever the characters.
const NamedFile kNames[] = {
    {"plain.txt", "plain.txt"},
    {QString::fromUtf8("Gr\xc3\xbc\xc3\x9f.txt"), "Gr\xc3\xbc\xc3\x9f.txt"},
    {QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac.png"), "\xe6\x97\xa5\xe6\x9c\xac.png"},
    {"two  spaces\nand a line", "two  spaces\nand a line"},
    {QString::fromUtf8("\xf0\x9f\x93\x8e clip"), "\xf0\x9f\x93\x8e clip"},
};

TEST(NativePath, NamesTheFileQtMadeByTheSameText)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The temporary folder's path is encoded by Qt, which leaves the file name as the part
    // compared with fixed bytes.
    const std::string folderBytes = QFile::encodeName(folder.path()).toStdString();
    for (const NamedFile& named : kNames) {
        QFile file(folder.filePath(named.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << named.bytes;
        file.close();

        const std::filesystem::path path = nativePath(folder.filePath(named.name));

        EXPECT_EQ(path.native(), folderBytes + "/" + named.bytes);
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << named.bytes;
    }
    // A null string gives an empty path.
    EXPECT_EQ(nativePath(QString()).native(), "");
}

} // namespace
