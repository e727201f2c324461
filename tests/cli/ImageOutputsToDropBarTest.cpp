/*
 * Runs a resize action on two PNG files through qb and checks that the written images, not their
 * sources, reach the Drop Bar as one stack. The grid and the empty Drop Bar are stored before the
 * application starts, and the expected listing is built only after the run, from the output folder
 * found on disk.
 */
#include "ApplicationUnderTest.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/FakeNotificationServer.h"
#include "support/ImageBytes.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

using ImageOutputsToDropBarTest = SessionBusTest;

// A Resize Images item whose outputs go to a new folder of their own, run by qb in the real
// application: the Drop Bar then holds one new stack of exactly the written images.
TEST_F(ImageOutputsToDropBarTest, ResizedImagesArriveAsOneNewStack)
{
    TemporaryHome home;
    const FakeNotificationServer notifications(m_bus.connect("notifications"));
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QStringList sources;
    for (const char* name : {"first.png", "second.png"}) {
        sources.append(files.filePath(name));
        QFile file(sources.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of each pass, so both pictures are complete on disk before
        // the application reads them.
        file.write(pngBytes({40, 20}, Qt::darkGreen));
    }
    ASSERT_TRUE(PreparedHome::writeGrid(home,
                                        {{"Shrink",
                                          "Resize Images",
                                          {{"output_format", "1"},
                                           {"output_width", "20"},
                                           {"output_quality", "100"},
                                           {"keep_originals", "1"},
                                           {"output_folder_option", "3"}}}}));
    ASSERT_TRUE(PreparedHome::writeDropBars({}));
    ApplicationUnderTest application(m_bus.address());
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    const QbResult run = runQb(QStringList {"run", "Shrink", "dragged"} + sources, m_bus.address());
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();

    // The end of the folder's name is not known beforehand, hence the wildcard. Exactly one match
    // means that both pictures went into the same folder.
    const QStringList outputFolders
        = QDir(home.supportFolder() + "/Action Outputs").entryList({"QbActionOutput-*"}, QDir::Dirs);
    ASSERT_EQ(outputFolders.size(), 1);
    const QString folder = home.supportFolder() + "/Action Outputs/" + outputFolders.first();
    // One stack is one numbered entry with two files under it; a second stack would add an entry
    // "1:" and break the exact match.
    const QString expected = "\nCurrent Drop Bar Items:\n0: first.png:\n  - File: " + folder
        + "/first.png\n  - File: " + folder + "/second.png\n\n";
    QbResult listed;
    // The stack may arrive after the run has returned, so the listing is asked for again until it
    // matches.
    EXPECT_TRUE(waitFor([&] {
        listed = runQb({"list-items"}, m_bus.address());
        return QString::fromUtf8(listed.standardOutput) == expected;
    })) << listed.standardOutput.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"first.png", "second.png"}));
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

} // namespace
