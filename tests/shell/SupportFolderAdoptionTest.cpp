/*
 * Runs the adoption of one support folder into the place of another on real files in a temporary
 * directory. The fixture lays out a source and a target that share one icon path, while each also
 * holds files the other lacks. The tests adopt the source and read the target back, and the
 * listing of the parent folder shows whether any working copy was left beside the two.
 */
#include "shell/migration/SupportFolderAdoption.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Parent folders are made first, since opening a file for writing does not create them. A failed
// open ends only this helper, not the constructor that calls it, but still marks the test as
// failed.
void writeSupportFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened distinct from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class SupportFolderAdoptionTest : public ::testing::Test
{
protected:
    SupportFolderAdoptionTest()
    {
        writeSupportFile(source() + "/Actions.qbdb", "adopted database");
        writeSupportFile(source() + "/Icons/1.png", "adopted icon");
        writeSupportFile(source() + "/Actions/Old.qbbundle/action.rb", "old action");
        // The link's target is relative, so a copy of the link resolves within the folder it was
        // copied to.
        QFile::link("Old.qbbundle", source() + "/Actions/Link.qbbundle");
        writeSupportFile(target() + "/Icons/1.png", "former icon");
        writeSupportFile(target() + "/Actions/Mine.quillbin", "the user's own action");
    }

    QString source() const { return m_dir.path() + "/Quillbin 3"; }
    QString target() const { return m_dir.path() + "/Quillbin"; }
    QStringList siblings() const
    {
        // Hidden entries are listed too, so a leftover whose name starts with a dot would also
        // break the exact comparison.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir m_dir;
};

TEST_F(SupportFolderAdoptionTest, TheCopyReplacesTheFolderAndKeepsWhatOnlyTheFormerFolderHad)
{
    SupportFolderAdoption adoption;
    QString error;
    ASSERT_TRUE(adoption.adopt(source(), target(), &error)) << error.toStdString();

    EXPECT_EQ(readFile(target() + "/Actions.qbdb"), "adopted database");
    EXPECT_EQ(readFile(target() + "/Icons/1.png"), "adopted icon");
    EXPECT_EQ(readFile(target() + "/Actions/Old.qbbundle/action.rb"), "old action");
    // The target comes back as an absolute path resolved from the link's own folder, so this fails
    // if the copied link leads back into the source.
    EXPECT_EQ(QFileInfo(target() + "/Actions/Link.qbbundle").symLinkTarget(), target() + "/Actions/Old.qbbundle");
    EXPECT_EQ(readFile(target() + "/Actions/Mine.quillbin"), "the user's own action");
    EXPECT_EQ(readFile(source() + "/Actions.qbdb"), "adopted database");
    EXPECT_EQ(siblings(), QStringList({"Quillbin", "Quillbin 3"}));
}

TEST_F(SupportFolderAdoptionTest, ACopyThatFailsHalfwayLeavesTheFolderAsItWas)
{
    SupportFolderAdoption adoption;
    // Leaves one file behind before reporting failure, so the test covers a half-made copy and not
    // just one that never began.
    adoption.setCopier([](const QString& source, const QString& destination, QString* error) {
        QDir().mkpath(destination);
        QFile::copy(source + "/Actions.qbdb", destination + "/Actions.qbdb");
        *error = "No space left on device";
        return false;
    });
    QString error;
    EXPECT_FALSE(adoption.adopt(source(), target(), &error));

    EXPECT_EQ(error, "No space left on device");
    EXPECT_FALSE(QFileInfo::exists(target() + "/Actions.qbdb"));
    EXPECT_EQ(readFile(target() + "/Icons/1.png"), "former icon");
    EXPECT_EQ(readFile(target() + "/Actions/Mine.quillbin"), "the user's own action");
    EXPECT_EQ(siblings(), QStringList({"Quillbin", "Quillbin 3"}));
}

TEST_F(SupportFolderAdoptionTest, AMissingTargetIsCreatedFromTheCopy)
{
    QDir(target()).removeRecursively();
    SupportFolderAdoption adoption;
    QString error;
    ASSERT_TRUE(adoption.adopt(source(), target(), &error)) << error.toStdString();
    EXPECT_EQ(readFile(target() + "/Actions.qbdb"), "adopted database");
    EXPECT_EQ(siblings(), QStringList({"Quillbin", "Quillbin 3"}));
}

} // namespace
