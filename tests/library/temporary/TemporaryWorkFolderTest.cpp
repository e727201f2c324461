#include "library/temporary/TemporaryWorkFolder.h"

#include "library/support/InstallTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

bool writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

QStringList entries(const QString& folder)
{
    QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    names.sort();
    return names;
}

TEST(TemporaryWorkFolder, GoesWithEverythingInItWhenItsWorkEnds)
{
    InstallTestEnvironment env;
    QString error;
    std::unique_ptr<TemporaryWorkFolder> folder = TemporaryWorkFolder::create(&error);
    ASSERT_NE(folder, nullptr) << error.toStdString();
    EXPECT_EQ(QFileInfo(folder->path()).path(), env.temporaryFolder());
    EXPECT_TRUE(QFileInfo(folder->path()).fileName().startsWith("Quillbin-"));
    ASSERT_TRUE(writeFile(folder->path() + "/Foo.qbbundle"));
    ASSERT_TRUE(writeFile(folder->path() + "/unpacked/Foo.qbbundle/action.rb"));

    folder.reset();
    EXPECT_EQ(env.temporaryEntries(), QStringList {});
}

// What a start finds in the temporary folder, and what it leaves there.
TEST(TemporaryWorkFolder, AStartRemovesOnlyTheFoldersACrashLeftBehind)
{
    InstallTestEnvironment env;
    const QDir temporary(env.temporaryFolder());
    QString error;
    const std::unique_ptr<TemporaryWorkFolder> inUse = TemporaryWorkFolder::create(&error);
    ASSERT_NE(inUse, nullptr) << error.toStdString();
    ASSERT_TRUE(writeFile(inUse->path() + "/Foo.qbbundle"));
    // A crash drops the lock and leaves the marker.
    ASSERT_TRUE(writeFile(temporary.filePath("Quillbin-CRASHED/Bar.qbbundle")));
    ASSERT_TRUE(writeFile(temporary.filePath("Quillbin-CRASHED/" + TemporaryWorkFolder::kMarkerName)));
    ASSERT_TRUE(writeFile(temporary.filePath("Quillbin-CRASHED-EMPTY/" + TemporaryWorkFolder::kMarkerName)));
    // Made for files handed to other programs, such as a mail's attachments.
    ASSERT_TRUE(writeFile(temporary.filePath("Quillbin-ATTACHMENT/picture.png")));
    // Neither a link to a folder of the shape nor a folder of another name is followed or touched.
    const QString elsewhere = env.itemsFolder() + "/elsewhere";
    ASSERT_TRUE(writeFile(elsewhere + "/" + TemporaryWorkFolder::kMarkerName));
    ASSERT_TRUE(QFile::link(elsewhere, temporary.filePath("Quillbin-LINK")));
    ASSERT_TRUE(writeFile(temporary.filePath("Other-FOLDER/" + TemporaryWorkFolder::kMarkerName)));

    TemporaryWorkFolder::removeAbandoned();

    QStringList kept {"Other-FOLDER", QFileInfo(inUse->path()).fileName(), "Quillbin-ATTACHMENT", "Quillbin-LINK"};
    kept.sort();
    EXPECT_EQ(entries(env.temporaryFolder()), kept);
    EXPECT_EQ(entries(inUse->path()), (QStringList {TemporaryWorkFolder::kMarkerName, "Foo.qbbundle"}));
    EXPECT_EQ(entries(elsewhere), QStringList {TemporaryWorkFolder::kMarkerName});
}

} // namespace
