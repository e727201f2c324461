/*
 * Launches the application in-process against a temporary home that already holds an earlier
 * installation, and checks what the first launch takes over from it. MigrationFixture writes the
 * earlier data to disk, and the inherited launch() then runs the start-up that looks for it.
 * Everything on disk, the current settings and the LogCapture therefore have to be in place before
 * launch(). Afterwards the tests read back the grid rows, the stored settings, the log lines and
 * the folders. Each source has its own row and icon size, so a result shows where it came from.
 */
#include "LaunchFixture.h"
#include "platform/os/PropertyList.h"
#include "platform/os/UserDefaults.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const GridRow kOldAction {"Old Upload", "Shorten URL", 2, 0, "O"};
const GridRow kStoreAction {"Store Upload", "Shorten URL", 2, 0, "T"};
const QString kFromPreviousVersion = "Migrating actions and settings from Quillbin 3";
const QString kFromStoreEdition = "Migrating actions and settings from Mac App Store version";

void writeSettings(const QString& path, const QVariantMap& values)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*PropertyList::toXml(values));
}

// Everything under the folder, as relative paths.
QStringList contents(const QString& folder)
{
    // A link to a folder is listed by name but not entered. Only names are collected, not file
    // contents, and a missing folder gives an empty list.
    QStringList paths;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        paths.append(info.fileName());
        if (info.isDir() && !info.isSymLink())
            for (const QString& inner : contents(info.filePath()))
                paths.append(info.fileName() + "/" + inner);
    }
    // Sorted again at each level, so two snapshots compare equal whatever order the recursion
    // produced.
    paths.sort();
    return paths;
}

// Entries whose names start with a dot: the temporary folders of an adoption.
QStringList hiddenEntries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.removeIf([](const QString& name) { return !name.startsWith('.'); });
    return names;
}

class MigrationFixture : public LaunchFixture
{
protected:
    MigrationFixture()
        : m_storeLibrary(m_home.root() + "/store/Library")
    {
        // The variable belongs to the whole process, so the destructor removes it again; otherwise
        // later tests in the same run would still see this store library.
        qputenv("QUILLBIN_STORE_EDITION_LIBRARY", QFile::encodeName(m_storeLibrary));
    }
    ~MigrationFixture() override { qunsetenv("QUILLBIN_STORE_EDITION_LIBRARY"); }

    QString previousFolder() const { return m_home.dataHome() + "/Quillbin 3"; }
    QString storeFolder() const { return m_storeLibrary + "/Application Support/Quillbin"; }

    void installPreviousVersion()
    {
        writeDatabase(previousFolder() + "/Actions.qbdb", {kOldAction});
        QDir().mkpath(previousFolder() + "/Actions/Old.qbbundle");
        QFile action(previousFolder() + "/Actions/Old.qbbundle/action.rb");
        ASSERT_TRUE(action.open(QIODevice::WriteOnly));
        // The link's target is relative, so a copy of it leads to the Old.qbbundle beside the
        // copy. An absolute target would keep leading back into the previous version's folder.
        ASSERT_TRUE(QFile::link("Old.qbbundle", previousFolder() + "/Actions/Link.qbbundle"));
        writeSettings(m_home.configHome() + "/Quillbin 3/com.velmora.Quillbin3.plist",
                      {{"GridIconSize", qint64(77)}, {"PlaySounds", false}});
    }

    void installStoreEdition(bool withDatabase)
    {
        // Without a database the folder still exists and the settings below are still written, so
        // an edition adopted by mistake would show up as an icon size of 66.
        if (withDatabase)
            writeDatabase(storeFolder() + "/Actions.qbdb", {kStoreAction});
        else
            QDir().mkpath(storeFolder() + "/Actions");
        writeSettings(m_storeLibrary + "/Preferences/com.velmora.Quillbin4.plist", {{"GridIconSize", qint64(66)}});
    }

    QString m_storeLibrary;
};

// One scenario: what is installed before the launch, then what the launch must leave.
struct Adoption
{
    const char* name;
    bool previousVersion;
    bool storeEdition;
    bool storeDatabase;
    std::vector<GridRow> rows;
    qint64 gridIconSize; // 0: the setting is not stored
    QStringList migrationLines;
};

// MigrationFixture already brings the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class AdoptionTest : public MigrationFixture, public ::testing::WithParamInterface<Adoption>
{
};

// An earlier installation is adopted whole, settings included, and the grid is not filled for a
// new user; the previous version wins over the store edition, which counts only with a database.
TEST_P(AdoptionTest, AFirstLaunchAdoptsTheEarlierInstallationWhole)
{
    const Adoption& scenario = GetParam();
    if (scenario.previousVersion)
        installPreviousVersion();
    if (scenario.storeEdition)
        installStoreEdition(scenario.storeDatabase);
    // Taken after the installation and before the launch, for the comparison at the end. Where no
    // previous version is installed it is empty, and the launch must not create that folder
    // either.
    const QStringList previousBefore = contents(previousFolder());
    // A value already stored in the current settings. Adoption must replace it with 77 or 66; only
    // the scenario that adopts nothing keeps 50.
    ASSERT_TRUE(setSetting("GridIconSize", qint64(50)));
    LogCapture log;

    AppDelegate& delegate = launch();

    EXPECT_TRUE(delegate.isFirstLaunch());
    EXPECT_EQ(gridRows(), scenario.rows);
    EXPECT_EQ(setting("GridIconSize"), QVariant(scenario.gridIconSize));
    EXPECT_EQ(log.linesStartingWith("Migrating"), scenario.migrationLines);
    // storeDatabase is set only in scenarios that also set storeEdition, so it suffices here.
    const bool adopted = scenario.previousVersion || scenario.storeDatabase;
    EXPECT_EQ(calls().contains("introduction"), !adopted);
    EXPECT_EQ(setting("NumLaunches"), QVariant(qint64(1)));
    EXPECT_EQ(setting("AssignedServiceKeys"), QVariant(true));
    EXPECT_EQ(setting("CurrentAppVersion"), QVariant(4.0));
    if (scenario.previousVersion) {
        EXPECT_EQ(setting("PlaySounds"), QVariant(false));
        EXPECT_TRUE(QFileInfo(m_home.supportFolder() + "/Actions/Old.qbbundle/action.rb").isFile());
        // The copied link must resolve inside the support folder, not in the installation it was
        // copied from.
        EXPECT_EQ(QFileInfo(m_home.supportFolder() + "/Actions/Link.qbbundle").symLinkTarget(),
                  m_home.supportFolder() + "/Actions/Old.qbbundle");
    }
    EXPECT_EQ(contents(previousFolder()), previousBefore) << "the earlier installation was changed";
    EXPECT_EQ(hiddenEntries(m_home.dataHome()), QStringList()) << "a temporary folder was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Installations,
    AdoptionTest,
    ::testing::Values(
        Adoption {"PreviousVersion", true, false, false, {kOldAction}, 77, {kFromPreviousVersion}},
        Adoption {"StoreEdition", false, true, true, {kStoreAction}, 66, {kFromStoreEdition}},
        Adoption {"BothPreferThePreviousVersion", true, true, true, {kOldAction}, 77, {kFromPreviousVersion}},
        Adoption {
            "StoreEditionWithoutDatabase", false, true, false, {{"Shorten URL", "Shorten URL", 2, 1, "S"}}, 50, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class FailedMigrationTest : public MigrationFixture
{
};

// A copy that fails halfway leaves no part of the earlier installation in the support folder, and
// the application starts as for a new user.
TEST_F(FailedMigrationTest, ACopyThatFailsHalfwayLeavesNoPartialFolder)
{
    installPreviousVersion();
    LogCapture log;
    int copies = 0;
    // The callback receives the delegate during launch(), which is where the failing copier has to
    // be installed to be used by this start.
    AppDelegate& delegate = launch([&copies](AppDelegate& delegate) {
        delegate.migration().supportFolderAdoption().setCopier(
            [&copies](const QString& source, const QString& destination, QString* error) {
                ++copies;
                QDir().mkpath(destination);
                // One real file is copied before the failure is reported, so there is a partial
                // copy to clean up. If it survived, the grid would show "Old Upload" instead of
                // the new user's row.
                QFile::copy(source + "/Actions.qbdb", destination + "/Actions.qbdb");
                *error = "No space left on device";
                return false;
            });
    });

    EXPECT_EQ(copies, 1);
    // The message names the support folder as the destination, whatever path the copier was
    // handed.
    EXPECT_EQ(log.linesStartingWith("migrateFromQuillbin3"),
              QStringList({"migrateFromQuillbin3: Error copying Application Support directory from " + previousFolder()
                           + " to " + m_home.supportFolder() + ": No space left on device"}));
    EXPECT_TRUE(delegate.isFirstLaunch());
    EXPECT_EQ(gridRows(), (std::vector<GridRow> {{"Shorten URL", "Shorten URL", 2, 1, "S"}}));
    EXPECT_FALSE(QFileInfo::exists(m_home.supportFolder() + "/Actions/Old.qbbundle"));
    // Nothing stored this setting beforehand, so a stored value could only be the previous
    // version's 77: settings must not be taken over when the folder copy fails.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasStoredValue("GridIconSize"));
    EXPECT_TRUE(calls().contains("introduction"));
    EXPECT_EQ(hiddenEntries(m_home.dataHome()), QStringList());
}

} // namespace
