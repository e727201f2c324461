/*
 * Packs small archives with ZipWriter in a temporary folder and takes them through the reader's
 * sequence: open, then entries, then extract with the list that entries returned. One test follows
 * a full unpack with its progress reports; the other covers a cancelled unpack and a file that is
 * no archive.
 */
#include "library/zip/ZipArchive.h"

#include "library/support/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ZipArchive, UnpacksCheckedEntriesWithProgressUpToTheArchivesSize)
{
    QTemporaryDir folder;
    const QString archivePath = folder.path() + "/test.zip";
    const QByteArray big(300 * 1024, 'x');
    {
        ZipWriter zip(archivePath);
        zip.addDirectory("Foo.qbbundle/");
        zip.addEntry("Foo.qbbundle/lib/helper.rb", "puts 1\n");
        zip.addEntry("Foo.qbbundle/data.bin", big);
        ASSERT_TRUE(zip.close());
    }
    ZipArchive archive(archivePath);
    QString error;
    ASSERT_TRUE(archive.open(&error)) << error.toStdString();
    const auto entries = archive.entries({}, &error);
    ASSERT_TRUE(entries) << error.toStdString();
    // Only three entries exist: no entry was added for "Foo.qbbundle/lib", so extract has to
    // create that folder itself to write helper.rb.
    ASSERT_EQ(entries->size(), 3u);

    const QString destination = folder.path() + "/out";
    QDir().mkpath(destination);
    quint64 lastProcessed = 0;
    quint64 reportedTotal = 0;
    // Progress may repeat a value but must not go backwards. The total is the archive's size on
    // disk, not the sum of the unpacked sizes, and the last report has to reach it.
    const auto progress = [&](quint64 processed, quint64 total) {
        EXPECT_GE(processed, lastProcessed);
        lastProcessed = processed;
        reportedTotal = total;
    };
    EXPECT_EQ(archive.extract(*entries, destination, progress, nullptr, &error), ZipArchive::Outcome::Unpacked)
        << error.toStdString();
    EXPECT_EQ(readAll(destination + "/Foo.qbbundle/lib/helper.rb"), "puts 1\n");
    EXPECT_EQ(readAll(destination + "/Foo.qbbundle/data.bin"), big);
    EXPECT_EQ(reportedTotal, quint64(QFileInfo(archivePath).size()));
    EXPECT_EQ(lastProcessed, reportedTotal);
}

TEST(ZipArchive, ACancelledUnpackStopsAndADamagedArchiveFails)
{
    QTemporaryDir folder;
    const QString archivePath = folder.path() + "/test.zip";
    {
        ZipWriter zip(archivePath);
        zip.addEntry("Foo.qbbundle/action.rb", "puts 1\n");
        ASSERT_TRUE(zip.close());
    }
    ZipArchive archive(archivePath);
    QString error;
    ASSERT_TRUE(archive.open(&error));
    const auto entries = archive.entries({}, &error);
    ASSERT_TRUE(entries);
    // The flag is already set when extract begins, so even the first file must not appear in the
    // destination.
    const std::atomic_bool cancelled(true);
    EXPECT_EQ(archive.extract(*entries, folder.path(), {}, &cancelled, &error), ZipArchive::Outcome::Cancelled);
    EXPECT_FALSE(QFile::exists(folder.path() + "/Foo.qbbundle/action.rb"));

    // Plain text has no zip structure, so it is open that must fail, before any entries are asked
    // for.
    QFile notAnArchive(folder.path() + "/plain.zip");
    ASSERT_TRUE(notAnArchive.open(QIODevice::WriteOnly));
    notAnArchive.write("this is not a zip archive");
    notAnArchive.close();
    ZipArchive damaged(notAnArchive.fileName());
    EXPECT_FALSE(damaged.open(&error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
