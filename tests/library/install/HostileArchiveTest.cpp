/*
 * Builds zip archives whose entries point outside the bundle, are not plain files or leave unclear
 * what to install, and feeds them to the installer one per test. A table row supplies a function
 * that writes the entries, and the shared test body closes the archive, installs it and waits for
 * the queue to become idle. It then looks for leftovers in the actions folder, the temporary
 * folder and the places an escaping entry would reach. A last install of an ordinary bundle shows
 * that the refusal did not block the queue.
 */
#include "library/install/ActionFilesController.h"
#include "library/support/InstallTestEnvironment.h"
#include "library/support/ZipWriter.h"

#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>

namespace {

struct HostileArchive
{
    // Used unchanged as the test's name suffix, so it may hold just letters, digits and
    // underscores.
    const char* name;
    // Writes the archive's entries; escapeTarget is a path outside every folder the install may use.
    std::function<void(ZipWriter& zip, const QString& escapeTarget)> write;
};

// A header with an empty click handler. Rows that add a bad entry beside it give the installer a
// usable script, so the refusal has to come from the other entry.
const QByteArray kScript = InstallTestEnvironment::header("Evil") + "def clicked\nend\n";

const HostileArchive kHostileArchives[] = {
    {"ParentFolderEntry",
     [](ZipWriter& zip, const QString&) {
         zip.addEntry("Evil.qbbundle/action.rb", kScript);
         // Resolves to a file beside the folder the archive is unpacked in, not inside it.
         zip.addEntry("../evil", "escaped");
     }},
    {"AbsoluteEntry",
     [](ZipWriter& zip, const QString& escapeTarget) {
         zip.addEntry("Evil.qbbundle/action.rb", kScript);
         zip.addEntry(escapeTarget.toUtf8(), "escaped");
     }},
    {"LinkEntry",
     [](ZipWriter& zip, const QString& escapeTarget) {
         // The mode marks the entry as a symbolic link, and a link's data in a zip is its target.
         // Followed, the bundle's script would lead to escapeTarget.
         zip.addEntry("Evil.qbbundle/action.rb", escapeTarget.toUtf8(), S_IFLNK | 0777);
     }},
    {"DeviceEntry",
     [](ZipWriter& zip, const QString&) {
         zip.addEntry("Evil.qbbundle/action.rb", kScript);
         // A block device node carries no data, so the mode alone makes this entry unacceptable.
         zip.addEntry("Evil.qbbundle/disk", {}, S_IFBLK | 0644);
     }},
    {"BackslashEntry",
     [](ZipWriter& zip, const QString&) {
         zip.addEntry("Evil.qbbundle/action.rb", kScript);
         // On Linux this is one odd file name. With backslashes read as separators it climbs out
         // of the bundle and then out of the unpacking folder, ending at "../evil".
         zip.addEntry("Evil.qbbundle\\..\\..\\evil", "escaped");
     }},
    {"TwoTopLevelBundles",
     [](ZipWriter& zip, const QString&) {
         zip.addEntry("Evil.qbbundle/action.rb", kScript);
         zip.addEntry("Other.qbbundle/action.rb", kScript);
     }},
    {"TopLevelScriptBesideTheBundle",
     [](ZipWriter& zip, const QString&) {
         zip.addEntry("Evil.qbbundle/action.rb", kScript);
         zip.addEntry("action.rb", kScript);
     }},
};

class HostileArchiveTest : public ::testing::TestWithParam<HostileArchive>
{
protected:
    InstallTestEnvironment env;
};

TEST_P(HostileArchiveTest, IsRefusedWithNothingWrittenAndTheInstallerFree)
{
    const QString escapeTarget = env.home.root() + "/escaped-from-archive";
    const QString archive = env.itemsFolder() + "/Evil.qbbundle";
    {
        // The inner scope ends the writer before the installer opens the archive, and close() is
        // asserted so that a half-written file cannot pass as a refused one.
        ZipWriter zip(archive);
        ASSERT_TRUE(zip.isOpen());
        GetParam().write(zip, escapeTarget);
        ASSERT_TRUE(zip.close());
    }
    env.installer().addActionBundlesOrScripts({env.url(archive)});
    ASSERT_TRUE(env.waitUntilIdle());

    EXPECT_TRUE(env.userActionsEntries().isEmpty()) << env.userActionsEntries().join(", ").toStdString();
    EXPECT_TRUE(env.temporaryEntries().isEmpty()) << env.temporaryEntries().join(", ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(escapeTarget));
    // Where "../evil" would land if the archive were unpacked in a folder directly inside the
    // items folder.
    EXPECT_FALSE(QFileInfo::exists(env.itemsFolder() + "/evil"));
    ASSERT_EQ(env.alerts.alerts().size(), 1u);
    EXPECT_EQ(env.alerts.alerts().front().style, AlertHelper::Style::Critical);
    EXPECT_EQ(env.alerts.alerts().front().title, "Unable to Install Action");
    EXPECT_EQ(env.installer().unzipProgress(), nullptr);

    // The queue is free for the next request.
    env.installer().addActionBundlesOrScripts({env.url(env.makeBundle("Good.qbbundle", "Good"))});
    // Checked without waiting for idle, so the test also relies on a bundle that is a plain folder
    // being installed before the call returns.
    EXPECT_EQ(env.userActionsEntries(), QStringList {"Good.qbbundle"});
}

INSTANTIATE_TEST_SUITE_P(Archives,
                         HostileArchiveTest,
                         ::testing::ValuesIn(kHostileArchives),
                         [](const ::testing::TestParamInfo<HostileArchive>& info) { return info.param.name; });

} // namespace
