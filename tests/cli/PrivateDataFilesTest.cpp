/*
 * Runs the application with a home and a session bus of its own, has qb add one file, and then
 * checks the permission bits of what lies in the support folder. The walk starts only after the
 * application has stopped, so nothing changes under it. Modes are compared as octal text, which
 * makes a failure read like the argument of chmod.
 */
#include "ApplicationUnderTest.h"
#include "QbRunner.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using PrivateDataFilesTest = SessionBusTest;

// Uses lstat, so a symbolic link is judged by its own mode and not its target's. The mask drops
// the file type but keeps the set-id and sticky bits: 0100600 becomes 0600. Gives -1 when the path
// cannot be examined.
int modeOf(const QString& path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

std::string octal(int mode)
{
    return mode < 0 ? "missing" : QString::number(mode, 8).toStdString();
}

// Everything the application makes inside the private support folder while it runs (its actions,
// icons, promised files, saved texts and thumbnails) is the user's alone like the folder itself.
TEST_F(PrivateDataFilesTest, WhatTheApplicationWritesInItsDataFolderIsTheUsersAlone)
{
    TemporaryHome home;
    QTemporaryDir files;
    const QString file = files.filePath("notes.txt");
    QFile notes(file);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("parked\n");
    notes.close();

    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();
    const QbResult added = runQb({"add", file}, m_bus.address());
    EXPECT_EQ(added.exitCode, 0) << added.standardError.toStdString();
    const QString thumbnails = home.supportFolder() + "/Drop Bar Thumbnails";
    // The thumbnail may be written after qb has returned, so it is polled for before the stop.
    EXPECT_TRUE(waitFor([&] { return !QDir(thumbnails).isEmpty(QDir::Files); })) << application.log().toStdString();
    EXPECT_TRUE(application.stop()) << application.log().toStdString();

    for (const char* folder : {"Actions", "Icons", "Promised Files", "Saved Text", "Drop Bar Thumbnails"})
        EXPECT_EQ(octal(modeOf(home.supportFolder() + "/" + folder)), octal(0700)) << folder;
    // Hidden and System bring in dot files, broken links and sockets, which the walk would
    // otherwise pass over.
    QDirIterator entries(home.supportFolder(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    int regularFiles = 0;
    while (entries.hasNext()) {
        const QString path = entries.next();
        const bool folder = QFileInfo(path).isDir();
        regularFiles += folder ? 0 : 1;
        EXPECT_EQ(octal(modeOf(path)), octal(folder ? 0700 : 0600)) << path.toStdString();
    }
    // Without this, a folder tree holding no files would pass.
    EXPECT_GT(regularFiles, 0);
}

} // namespace
