/*
 * Writes archives from a folder's contents or from a list of files, then reads them back through
 * ZipArchive and compares both the listed paths and the unpacked bytes. The helpers at the top
 * build the source files and do the reading; the last test covers sources and targets for which
 * the writer must return false.
 */
#include "library/zip/ZipArchiveWriter.h"

#include "library/zip/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>

namespace {

// Creates the parent folders first, since opening a file for writing does not. It returns void
// because ASSERT_TRUE needs that, and a failed assertion leaves only this helper, not the calling
// test. The bytes are flushed when QFile is destroyed.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that cannot be opened reads as empty, so comparing with non-empty content also shows that
// the file exists.
QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The archive's entries after ZipArchive's checks, by path, each true for a folder; the archive
// is also unpacked into `destination`.
std::map<QString, bool> readBack(const QString& archivePath, const QString& destination)
{
    ZipArchive archive(archivePath);
    QString error;
    if (!archive.open(&error)) {
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded by hand and an empty map goes back, which then fails the caller's comparison
        // too.
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    const auto entries = archive.entries({}, &error);
    if (!entries) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    // The map sorts by path, so the tests do not depend on the order in which the writer stores
    // entries.
    std::map<QString, bool> paths;
    for (const ZipEntry& entry : *entries)
        paths[entry.path] = entry.isDirectory;
    QDir().mkpath(destination);
    EXPECT_EQ(archive.extract(*entries, destination, {}, nullptr, &error), ZipArchive::Outcome::Unpacked)
        << error.toStdString();
    return paths;
}

TEST(ZipArchiveWriter, AFoldersContentsSitAtTheRootAndReadBackThroughTheCheckedReader)
{
    QTemporaryDir scratch;
    const QString site = scratch.path() + "/My.Site";
    const QByteArray big(600 * 1024, 'z');
    writeFile(site + "/index.html", "<html/>");
    writeFile(site + "/css/a.css", "body {}");
    writeFile(site + "/.htaccess", "deny");
    writeFile(site + "/média/big.bin", big);
    QDir().mkpath(site + "/empty");
    // This link points back to the folder being packed, so following it would descend without end.
    // The expected entries have no "css/loop": a link to a folder is left out.
    ASSERT_TRUE(QFile::link(site, site + "/css/loop"));
    // A link to a file is packed as an ordinary file with the target's content, so home.html must
    // read back as "<html/>".
    ASSERT_TRUE(QFile::link(site + "/index.html", site + "/home.html"));

    const QString archivePath = scratch.path() + "/My.zip";
    ASSERT_TRUE(ZipArchiveWriter::createArchiveWithContentsOfFolder(archivePath, site));

    // Paths start below the packed folder, with no "My.Site" in front. Folders have entries of
    // their own, which is how "empty" survives, and hidden and non-ASCII names are kept.
    const std::map<QString, bool> expected {
        {"index.html", false},    {"css", true},   {"css/a.css", false}, {".htaccess", false}, {"média", true},
        {"média/big.bin", false}, {"empty", true}, {"home.html", false},
    };
    const QString out = scratch.path() + "/out";
    EXPECT_EQ(readBack(archivePath, out), expected);
    EXPECT_EQ(fileContents(out + "/css/a.css"), "body {}");
    EXPECT_EQ(fileContents(out + "/média/big.bin"), big);
    EXPECT_EQ(fileContents(out + "/home.html"), "<html/>");
}

TEST(ZipArchiveWriter, FilesSitAtTheRootUnderTheirOwnNames)
{
    QTemporaryDir scratch;
    writeFile(scratch.path() + "/one/a.txt", "first");
    writeFile(scratch.path() + "/two/b.txt", "second");
    writeFile(scratch.path() + "/two/empty.txt", "");

    const QString archivePath = scratch.path() + "/files.zip";
    ASSERT_TRUE(ZipArchiveWriter::createArchiveWithFiles(
        archivePath,
        {scratch.path() + "/one/a.txt", scratch.path() + "/two/b.txt", scratch.path() + "/two/empty.txt"}));

    // The source folders "one" and "two" are dropped from the paths, and a file of zero bytes
    // still gets its entry.
    const std::map<QString, bool> expected {{"a.txt", false}, {"b.txt", false}, {"empty.txt", false}};
    const QString out = scratch.path() + "/out";
    EXPECT_EQ(readBack(archivePath, out), expected);
    EXPECT_EQ(fileContents(out + "/b.txt"), "second");
}

TEST(ZipArchiveWriter, ReportsFailure)
{
    QTemporaryDir scratch;
    writeFile(scratch.path() + "/a.txt", "a");
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything and are given the
        // scratch folder as an argument.
        bool (*write)(const QString& scratch);
    };
    const Case cases[] = {
        {"a missing file",
         [](const QString& dir) {
             // The first file is there and readable; one missing file is enough to make the whole
             // call fail.
             return ZipArchiveWriter::createArchiveWithFiles(dir + "/x.zip", {dir + "/a.txt", dir + "/missing.txt"});
         }},
        {"a folder given as a file",
         [](const QString& dir) {
             return ZipArchiveWriter::createArchiveWithFiles(dir + "/x.zip", {dir});
         }},
        {"a missing folder",
         [](const QString& dir) {
             return ZipArchiveWriter::createArchiveWithContentsOfFolder(dir + "/x.zip", dir + "/missing");
         }},
        {"an archive path in a missing folder",
         [](const QString& dir) {
             // The source is valid here, so the failure comes from the target alone: the writer
             // does not create the archive's parent folder.
             return ZipArchiveWriter::createArchiveWithFiles(dir + "/missing/x.zip", {dir + "/a.txt"});
         }},
    };
    for (const Case& testCase : cases)
        EXPECT_FALSE(testCase.write(scratch.path())) << testCase.name;
}

} // namespace
