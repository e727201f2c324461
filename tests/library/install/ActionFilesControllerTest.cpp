#include "library/install/ActionFilesController.h"

#include "QuillbinVersion.h"
#include "engine/catalogue/ActionFileParser.h"
#include "library/install/ActionCopier.h"
#include "library/progress/DownloadProgressWindowController.h"
#include "library/support/ImmutableEntry.h"
#include "library/support/InstallTestEnvironment.h"
#include "library/support/ZipWriter.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t permissions(const QString& path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

class ActionFilesControllerTest : public ::testing::Test
{
protected:
    // Each bundle the installer copies has its script made immutable right after the copy, so that
    // nothing the installer does next can change it.
    void lockTheCopiedScript()
    {
        env.installer().setCopier([this](const QString& source, const QString& destination, QString* error) {
            if (!ActionCopier::copyItem(source, destination, error))
                return false;
            locked = std::make_unique<ImmutableEntry>(destination + "/action.rb");
            return true;
        });
    }

    InstallTestEnvironment env;
    // The script of the last copy, locked until this is reset.
    std::unique_ptr<ImmutableEntry> locked;
};

TEST_F(ActionFilesControllerTest, ABundleFolderIsInstalledWithAnExecutableScriptAndOffersTheGrid)
{
    const QString bundle = env.makeBundle("Uploader.qbbundle", "Uploader");
    QFile notes(bundle + "/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    env.alerts.queueAnswer(0);
    env.installer().addActionBundlesOrScripts({env.url(bundle)});

    const QString installed = env.userActionsFolder() + "/Uploader.qbbundle";
    EXPECT_EQ(readAll(installed + "/action.rb"), readAll(bundle + "/action.rb"));
    EXPECT_EQ(permissions(installed + "/action.rb"), mode_t(0700));
    EXPECT_EQ(permissions(installed), mode_t(0700));
    EXPECT_EQ(permissions(installed + "/notes.txt"), mode_t(0600));
    EXPECT_FALSE(env.installer().isAlreadyInstallingAction());
    EXPECT_EQ(env.notifications, QStringList {"QBReloadUserActionsTable"});
    ASSERT_EQ(env.alerts.alerts().size(), 1u);
    const AlertHelper::Alert& alert = env.alerts.alerts().front();
    EXPECT_EQ(alert.title, "Uploader Sucessfully Installed");
    EXPECT_EQ(alert.message, "You can now add this action to your Quillbin grid.");
    EXPECT_EQ(alert.buttons, (QStringList {"Add to Grid", "OK"}));
    EXPECT_EQ(env.addedToGrid, QStringList {"Uploader"});
}

TEST_F(ActionFilesControllerTest, AScriptKeepsItsFileNameAndOkAddsNothing)
{
    const QString script = env.makeScript("Foo.quillbin", "Bar");
    env.alerts.queueAnswer(1);
    env.installer().addActionBundlesOrScripts({env.url(script)});

    EXPECT_EQ(env.userActionsEntries(), QStringList {"Foo.quillbin"});
    EXPECT_EQ(permissions(env.userActionsFolder() + "/Foo.quillbin"), mode_t(0700));
    ASSERT_EQ(env.alerts.alerts().size(), 1u);
    EXPECT_EQ(env.alerts.alerts().front().title, "Bar Sucessfully Installed");
    EXPECT_TRUE(env.addedToGrid.isEmpty());
}

TEST_F(ActionFilesControllerTest, AZippedBundleTakesTheNameInItsHeaderAndLeavesNoTemporaryFolder)
{
    const QString archive = env.makeZippedBundle("Foo.qbbundle", "Foo.qbbundle", "Bar");
    env.installer().addActionBundlesOrScripts({env.url(archive)});
    ASSERT_TRUE(env.waitUntilIdle());

    EXPECT_EQ(env.userActionsEntries(), QStringList {"Bar.qbbundle"});
    EXPECT_EQ(QDir(env.userActionsFolder() + "/Bar.qbbundle").entryList(QDir::Files | QDir::Hidden),
              QStringList {"action.rb"});
    EXPECT_TRUE(env.temporaryEntries().isEmpty()) << env.temporaryEntries().join(", ").toStdString();
    EXPECT_EQ(env.installer().unzipProgress(), nullptr);
    ASSERT_EQ(env.alerts.alerts().size(), 1u);
    EXPECT_EQ(env.alerts.alerts().front().title, "Bar Sucessfully Installed");
}

TEST_F(ActionFilesControllerTest, ThreeBundlesEndWithACountOfThoseThatPassed)
{
    const QString first = env.makeBundle("One.qbbundle", "One");
    const QString broken = env.itemsFolder() + "/Broken.qbbundle";
    QDir().mkpath(broken);
    QFile script(broken + "/action.rb");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("# Quillbin Action Info\n# Name: Broken\n\nputs 1\n");
    script.close();
    const QString third = env.makeBundle("Three.qbbundle", "Three");
    const QString ignored = env.itemsFolder() + "/notes.txt";
    QFile(ignored).open(QIODevice::WriteOnly);

    env.installer().addActionBundlesOrScripts({env.url(first), env.url(broken), env.url(ignored), env.url(third)});

    EXPECT_EQ(env.userActionsEntries(), (QStringList {"One.qbbundle", "Three.qbbundle"}));
    ASSERT_EQ(env.alerts.alerts().size(), 2u);
    EXPECT_EQ(env.alerts.alerts()[0].title, "Invalid Action Meta Data");
    EXPECT_EQ(env.alerts.alerts()[1].title, "New Actions Installed");
    EXPECT_EQ(env.alerts.alerts()[1].message,
              "2 new actions were installed successfully.\n\nYou can add these "
              "actions to the grid from the add action menu.");
    EXPECT_EQ(env.installer().numActionFilesAdded(), 2u);
}

TEST_F(ActionFilesControllerTest, ItemsOfAnotherKindAreSkippedSilently)
{
    QDir().mkpath(env.itemsFolder() + "/Folder.quillbin");
    QFile text(env.itemsFolder() + "/Readme.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    env.installer().addActionBundlesOrScripts(
        {env.url(env.itemsFolder() + "/Folder.quillbin"), env.url(text.fileName())});
    EXPECT_TRUE(env.userActionsEntries().isEmpty());
    EXPECT_TRUE(env.alerts.alerts().empty());
}

TEST_F(ActionFilesControllerTest, AnActionNeedingANewerApplicationIsRefused)
{
    const QString bundle = env.makeBundle("Future.qbbundle", "Future", {"MinQuillbinVersion: 99.0"});
    env.alerts.queueAnswer(0);
    env.installer().addActionBundleOrScriptWithPath(bundle, true);

    EXPECT_TRUE(env.userActionsEntries().isEmpty());
    EXPECT_FALSE(env.installer().isAlreadyInstallingAction());
    EXPECT_TRUE(env.notifications.isEmpty());
    ASSERT_EQ(env.alerts.alerts().size(), 1u);
    const AlertHelper::Alert& alert = env.alerts.alerts().front();
    EXPECT_EQ(alert.style, AlertHelper::Style::Critical);
    EXPECT_EQ(alert.title, "Future action requires a newer version of Quillbin");
    EXPECT_EQ(alert.message,
              "This action requires a minimum of Quillbin version 99.0. You currently have version " QUILLBIN_VERSION
              ".\n\nYou can update to the latest version from the Updates tab "
              "in the Settings.");
    EXPECT_EQ(alert.buttons, (QStringList {"Updates Tab", "Cancel"}));
    EXPECT_EQ(env.settingsPanesShown, QStringList {"Updates"});
}

TEST_F(ActionFilesControllerTest, MinimumVersionsTheApplicationMeetsInstall)
{
    // The application's own version, one with more components and equal leading ones, and an older one.
    for (const QString& version :
         {QStringLiteral(QUILLBIN_VERSION), QStringLiteral(QUILLBIN_VERSION ".7"), QStringLiteral("3.9")}) {
        const QString name = "Needs " + QString(version).replace('.', '-');
        env.installer().addActionBundleOrScriptWithPath(
            env.makeBundle(name + ".qbbundle", name, {"MinQuillbinVersion: " + version}), true);
        EXPECT_TRUE(env.userActionsEntries().contains(name + ".qbbundle")) << version.toStdString();
    }
    EXPECT_TRUE(env.alerts.alerts().empty());
    EXPECT_EQ(env.notifications.count("QBActionSingleInstallCompleted"), 3);
}

TEST_F(ActionFilesControllerTest, ReinstallingReplacesTheOldCopyAndTheInstalledCopyItselfSucceeds)
{
    const QString first = env.makeBundle("Tool.qbbundle", "Tool");
    env.installer().addActionBundleOrScriptWithPath(first, true);
    QFile stale(env.userActionsFolder() + "/Tool.qbbundle/stale.txt");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    env.installer().addActionBundleOrScriptWithPath(first, true);
    EXPECT_FALSE(QFileInfo::exists(stale.fileName()));
    EXPECT_EQ(env.userActionsEntries(), QStringList {"Tool.qbbundle"});

    env.installer().addActionBundleOrScriptWithPath(env.userActionsFolder() + "/Tool.qbbundle", true);
    EXPECT_EQ(env.notifications.count("QBActionSingleInstallCompleted"), 3);
    EXPECT_EQ(env.userActionsEntries(), QStringList {"Tool.qbbundle"});
}

TEST_F(ActionFilesControllerTest, AFailingCopyLeavesTheInstalledActionWhole)
{
    env.installer().addActionBundleOrScriptWithPath(env.makeBundle("Tool.qbbundle", "Tool"), true);
    const QString installedScript = env.userActionsFolder() + "/Tool.qbbundle/action.rb";
    const QByteArray before = readAll(installedScript);
    ASSERT_FALSE(before.isEmpty());

    // Root ignores permissions, so the failure is made by the copier: it writes part of the copy first.
    int attempts = 0;
    env.installer().setCopier([&attempts](const QString& source, const QString& destination, QString* error) {
        ++attempts;
        QDir().mkpath(destination);
        QFile::copy(source + "/action.rb", destination + "/action.rb");
        *error = "No space left on device";
        return false;
    });
    const QString replacement = env.itemsFolder() + "/replacement/Tool.qbbundle";
    QDir().mkpath(replacement);
    QFile::copy(env.itemsFolder() + "/Tool.qbbundle/action.rb", replacement + "/action.rb");
    QFile changed(replacement + "/action.rb");
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write("# changed\n");
    changed.close();
    env.installer().addActionBundleOrScriptWithPath(replacement, true);

    EXPECT_GT(attempts, 1);
    EXPECT_EQ(readAll(installedScript), before);
    EXPECT_EQ(env.userActionsEntries(), QStringList {"Tool.qbbundle"});
    EXPECT_FALSE(env.installer().isAlreadyInstallingAction());
    ASSERT_FALSE(env.alerts.alerts().empty());
    EXPECT_EQ(env.alerts.alerts().back().title, "Unable to Install Action");
    EXPECT_TRUE(env.alerts.alerts().back().message.contains("No space left on device"));
    EXPECT_EQ(env.notifications.count("QBActionSingleInstallCompleted"), 1);
}

// A script whose mode cannot be set is installed, and the user learns why it is not executable
// instead of reading that all went well.
TEST_F(ActionFilesControllerTest, AScriptWhoseModeCannotBeSetIsInstalledSayingSo)
{
    lockTheCopiedScript();
    env.alerts.queueAnswer(0);
    env.alerts.queueAnswer(1);
    env.installer().addActionBundlesOrScripts({env.url(env.makeBundle("Locked.qbbundle", "Locked"))});
    ASSERT_TRUE(locked && locked->isSet()) << (locked ? locked->error().toStdString() : "no copy was made");

    const QString script = env.userActionsFolder() + "/Locked.qbbundle/action.rb";
    EXPECT_TRUE(QFileInfo::exists(script));
    ASSERT_EQ(env.alerts.alerts().size(), 2u);
    EXPECT_EQ(env.alerts.alerts()[0].title, "Locked could not be made executable");
    EXPECT_EQ(env.alerts.alerts()[0].message,
              "The mode of its script " + script
                  + " could not be set: Operation not permitted.\n\nQuillbin runs "
                    "the action all the same.");
    EXPECT_EQ(env.alerts.alerts()[1].title, "Locked Installed");
    EXPECT_EQ(env.notifications, (QStringList {"QBReloadUserActionsTable"}));
}

// A copy whose new header cannot be written would stand beside its original under the original's
// name: the user reads why it was not installed, and, as here where the script may not be changed
// at all, that the copy could not be removed either.
TEST_F(ActionFilesControllerTest, AHeaderThatCannotBeWrittenIsNotInstalledAndSaysWhy)
{
    lockTheCopiedScript();
    const QString source = env.makeBundle("Source.qbbundle", "Source");
    env.installer().addActionBundleOrScriptWithPath(source, true,
                                                    QString::fromUtf8(InstallTestEnvironment::header("Copy")), "Copy");
    ASSERT_TRUE(locked && locked->isSet()) << (locked ? locked->error().toStdString() : "no copy was made");
    locked.reset();

    ASSERT_EQ(env.alerts.alerts().size(), 1u);
    EXPECT_EQ(env.alerts.alerts()[0].title, "Unable to Install Action");
    const QString message = env.alerts.alerts()[0].message;
    EXPECT_TRUE(message.startsWith("The header of \"Copy.qbbundle\" could not be written: ")) << message.toStdString();
    EXPECT_TRUE(message.endsWith(".\n\nThe copy in your Actions folder could not be removed either (not every item "
                                 "of the folder could be removed): delete it yourself."))
        << message.toStdString();
    EXPECT_TRUE(env.notifications.isEmpty()) << env.notifications.join(", ").toStdString();
    EXPECT_FALSE(env.installer().isAlreadyInstallingAction());
}

TEST_F(ActionFilesControllerTest, NamesThatLeaveTheActionsFolderAreRefused)
{
    // From the Develop Action dialog's name, and from the header of a zipped bundle.
    env.installer().addActionBundleOrScriptWithPath(env.makeBundle("Tool.qbbundle", "Tool"), true, {}, "../Escape");
    env.installer().addActionBundleOrScriptWithPath(env.makeBundle("Hide.qbbundle", "Hide"), true, {}, ".hidden");
    env.installer().addActionBundleOrScriptWithPath(
        env.makeZippedBundle("Zipped.qbbundle", "Zipped.qbbundle", "../../Escape"), true);
    ASSERT_TRUE(env.waitUntilIdle());

    EXPECT_TRUE(env.userActionsEntries().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(env.home.supportFolder() + "/Escape.qbbundle"));
    EXPECT_TRUE(env.temporaryEntries().isEmpty());
    ASSERT_EQ(env.alerts.alerts().size(), 3u);
    for (const AlertHelper::Alert& alert : env.alerts.alerts())
        EXPECT_EQ(alert.title, "Unable to Install Action");
}

// A link is refused for being a link, whatever it points to, and the items after it still install.
TEST_F(ActionFilesControllerTest, LinksAreRefusedAsLinks)
{
    const struct
    {
        const char* linkName;
        QString target;
    } links[] = {
        {"Linked.quillbin", env.makeScript("Target.quillbin", "Target")},
        {"Linked.qbbundle", env.makeBundle("Folder.qbbundle", "Folder")},
        {"Zipped.qbbundle", env.makeZippedBundle("Archive.qbbundle", "Archive.qbbundle", "Archive")},
    };
    int round = 0;
    for (const auto& link : links) {
        SCOPED_TRACE(link.linkName);
        const QString path = env.itemsFolder() + "/" + link.linkName;
        ASSERT_TRUE(QFile::link(link.target, path));
        const QString later = QString("Later%1").arg(++round);
        const QString script = env.makeScript(later + ".quillbin", later);
        env.alerts.clear();
        env.alerts.queueAnswer(1);
        env.installer().addActionBundlesOrScripts({env.url(path), env.url(script)});
        ASSERT_TRUE(env.waitUntilIdle());

        ASSERT_EQ(env.alerts.alerts().size(), 2u);
        EXPECT_EQ(env.alerts.alerts()[0].title, "Unable to Install Action");
        EXPECT_EQ(env.alerts.alerts()[0].message,
                  QString("\"%1\" is a symbolic link, and links are not installed. Install the item it points to "
                          "instead.")
                      .arg(link.linkName));
        EXPECT_EQ(env.alerts.alerts()[1].title, later + " Sucessfully Installed");
        EXPECT_TRUE(env.userActionsEntries().contains(later + ".quillbin"));
    }
    EXPECT_EQ(env.userActionsEntries(), (QStringList {"Later1.quillbin", "Later2.quillbin", "Later3.quillbin"}));
    EXPECT_TRUE(env.temporaryEntries().isEmpty());
}

TEST_F(ActionFilesControllerTest, CancellingTheUnpackInstallsNothingAndEndsTheRun)
{
    const QString archive = env.makeZippedBundle("First.qbbundle", "First.qbbundle", "First");
    const QString later = env.makeBundle("Later.qbbundle", "Later");
    env.installer().addActionBundlesOrScripts({env.url(archive), env.url(later)});
    ASSERT_NE(env.installer().unzipProgress(), nullptr);
    env.installer().unzipProgress()->cancelDownload();
    ASSERT_TRUE(env.waitUntilIdle());

    EXPECT_TRUE(env.userActionsEntries().isEmpty());
    EXPECT_TRUE(env.temporaryEntries().isEmpty());
    EXPECT_TRUE(env.alerts.alerts().empty());
}

// An archive that cannot be unpacked fails alone: the items after it in the same install still install.
struct DamagedArchiveCase
{
    const char* name;
    std::function<void(const QString& path)> write;
};

class DamagedArchiveAmongOthers : public ActionFilesControllerTest,
                                  public testing::WithParamInterface<DamagedArchiveCase>
{
};

TEST_P(DamagedArchiveAmongOthers, FailsAloneAndTheRestInstall)
{
    const QString bad = env.itemsFolder() + "/Bad.qbbundle";
    GetParam().write(bad);
    const QString good = env.makeZippedBundle("Good.qbbundle", "Good.qbbundle", "Good");
    const QString script = env.makeScript("Later.quillbin", "Later");
    env.installer().addActionBundlesOrScripts({env.url(bad), env.url(good), env.url(script)});
    ASSERT_TRUE(waitFor([&] { return env.alerts.alerts().size() == 2; }));
    ASSERT_TRUE(env.waitUntilIdle());

    EXPECT_EQ(env.alerts.alerts()[0].title, "Unable to Install Action");
    EXPECT_TRUE(env.alerts.alerts()[0].message.startsWith("\"Bad.qbbundle\" could not be unpacked: "))
        << env.alerts.alerts()[0].message.toStdString();
    EXPECT_EQ(env.alerts.alerts()[1].title, "New Actions Installed");
    EXPECT_TRUE(env.alerts.alerts()[1].message.startsWith("2 new actions were installed successfully."));
    EXPECT_EQ(env.userActionsEntries(), (QStringList {"Good.qbbundle", "Later.quillbin"}));
    EXPECT_TRUE(env.notifications.filter("QBActionSingle").isEmpty());
    EXPECT_TRUE(env.temporaryEntries().isEmpty()) << env.temporaryEntries().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         DamagedArchiveAmongOthers,
                         testing::Values(DamagedArchiveCase {"NotAZip",
                                                             [](const QString& path) {
                                                                 QFile file(path);
                                                                 ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                                                 file.write("not a zip archive");
                                                             }},
                                         DamagedArchiveCase {"TwoBundles",
                                                             [](const QString& path) {
                                                                 ZipWriter zip(path);
                                                                 zip.addEntry("One.qbbundle/action.rb", "puts 1\n");
                                                                 zip.addEntry("Two.qbbundle/action.rb", "puts 2\n");
                                                                 ASSERT_TRUE(zip.close());
                                                             }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
