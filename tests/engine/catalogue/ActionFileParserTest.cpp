/*
 * Checks how the parser builds, caches and searches its catalogue, and how it deletes actions and
 * validates headers. The fixture supplies an internal and a user folder, a desktop and recorders
 * for alerts and opened settings panes, so a test changes files and then reads what the parser
 * lists or announces. The first lookup fills a cache, so a later change on disk shows only after
 * invalidateActionsCache. Many expectations rest on the fixture's one duplicate pair, two entries
 * named Shared, which makes an ordinary scan raise an alert. The validation tests at the end need
 * no fixture and call the parser's static check directly.
 */
#include "engine/catalogue/ActionFileParser.h"

#include "CatalogueFolders.h"
#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionHeaderReader.h"
#include "engine/catalogue/GridMembership.h"
#include "platform/gui/AlertHelper.h"
#include "support/RestoredHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Kept in catalogue order, because tests append this list to the expected names and compare the
// whole sequence.
const QStringList kBuiltInNames {"Open Application", "Resize Images", "Convert Images", "Open URL",
                                 "Move to Trash",    "Run Shortcut",  "SFTP Upload",    "Run AppleScript"};

QStringList namesOf(const ActionFileList& actionFiles)
{
    QStringList names;
    for (const ActionFilePtr& actionFile : actionFiles)
        names.append(actionFile->actionName());
    return names;
}

// Answers grid questions from a fixed list of types, matched exactly and with case. The parser
// receives only its address, so an instance must outlive the lookups made with it.
class GridOf : public GridMembership
{
public:
    explicit GridOf(QStringList types)
        : m_types(std::move(types))
    {
    }
    bool hasAddedActionWithType(const QString& type) const override { return m_types.contains(type); }

private:
    QStringList m_types;
};

// Members are destroyed in reverse order, so m_restoredHooks, declared first, goes last, after the
// parser and the recorders. The settings hook captures this and must not be called once the
// fixture is gone.
class Catalogue : public ::testing::Test
{
protected:
    Catalogue()
    {
        // Links are skipped whatever they point at.
        QFile::link(m_folders.userFolder() + "/Beta.quillbin", m_folders.userFolder() + "/Linked.quillbin");
        // One link leads to a script and this one to a bundle folder. If the scan followed them,
        // Beta and Alpha would each be listed twice and would also count as duplicates.
        QFile::link(m_folders.internalFolder() + "/Alpha.qbbundle", m_folders.userFolder() + "/Linked.qbbundle");
        EngineHooks::shared().settings.showSettingsWithViewIdentifier.set(
            [this](const QString& pane) { m_settingsShown.append(pane); });
    }

    RestoredHooks<EngineHooks> m_restoredHooks;
    CatalogueFolders m_folders;
    AlertRecorder m_alerts;
    ActionFileParser m_parser;
    QStringList m_settingsShown;
};

TEST_F(Catalogue, ListsEveryEntryOnceInCatalogueOrder)
{
    const ActionFileList& actionFiles = m_parser.actionFiles();
    // The blocks come in a fixed order: two internal entries, six from the user's folder, the
    // sharing entry Email, then the built-in ones. Shared appears at 1 and 6, since a duplicate
    // name does not remove an entry.
    EXPECT_EQ(
        namesOf(actionFiles),
        QStringList({"Alpha", "Shared", "Beta", "Both Scripts", "Incomplete", "Ruby Only", "Shared", "Upper", "Email"})
            + kBuiltInNames);

    const QString internal = m_folders.internalFolder();
    const QString user = m_folders.userFolder();
    // Indices refer to the sequence checked above. Index 4 is left to the validation checks below.
    // The spellings .QbBundle and .QUILLBIN show that extensions are matched without regard to
    // case.
    const struct
    {
        qsizetype index;
        QString taskPath;
        bool isUserScript;
        bool isBundle;
        bool isPythonAction;
    } expected[] = {
        {0, internal + "/Alpha.qbbundle", false, true, false},
        {1, internal + "/Shared Internal.qbbundle", false, true, true},
        {2, user + "/Beta.quillbin", true, false, false},
        {3, user + "/Both Scripts.qbbundle", true, true, true},
        {5, user + "/Ruby Only.QbBundle", true, true, false},
        {7, user + "/Upper.QUILLBIN", true, false, false},
    };
    for (const auto& e : expected) {
        const ActionFilePtr& actionFile = actionFiles.at(e.index);
        EXPECT_EQ(actionFile->taskPath(), e.taskPath);
        EXPECT_EQ(actionFile->isUserScript(), e.isUserScript) << e.index;
        EXPECT_EQ(actionFile->isBundle(), e.isBundle) << e.index;
        // For a single script the bundle path must be empty; QString compares a null and an empty
        // string as equal, so either passes.
        EXPECT_EQ(actionFile->bundlePath(), e.isBundle ? e.taskPath : QString()) << e.index;
        EXPECT_EQ(actionFile->isPythonAction(), e.isPythonAction) << e.index;
        EXPECT_FALSE(actionFile->metaValidationFailed()) << e.index;
        EXPECT_TRUE(actionFile->metaValidationErrors().isEmpty()) << e.index;
    }
    // The script path points inside the bundle, and its file agrees with the table: action.py goes
    // with isPythonAction true at 3, action.rb with false at 5.
    EXPECT_EQ(actionFiles.at(3)->scriptPath(), user + "/Both Scripts.qbbundle/action.py");
    EXPECT_EQ(actionFiles.at(5)->scriptPath(), user + "/Ruby Only.QbBundle/action.rb");

    // A failed validation does not drop the entry; it stays listed and carries one line for each
    // missing field. The name is present, so no line mentions it.
    const ActionFilePtr& incomplete = actionFiles.at(4);
    EXPECT_TRUE(incomplete->metaValidationFailed());
    EXPECT_EQ(incomplete->metaValidationErrors(),
              "-Description field is missing\n-Handles field is missing and action responds to drag events\n"
              "-Creator field is missing\n-URL field is missing\n");

    EXPECT_TRUE(actionFiles.at(8)->isSharingService());
    // Email sits at 8, so the eight built-in entries fill 9 to 16.
    for (qsizetype i = 9; i < actionFiles.size(); ++i)
        EXPECT_TRUE(actionFiles.at(i)->isBuiltInAction()) << i;
}

TEST_F(Catalogue, AnEmptyUserFolderLeavesTheInternalSharingAndBuiltInEntries)
{
    // Removing the folder takes the links in it but not their targets, so Alpha survives. The
    // user's Shared goes too, which leaves no duplicate and hence no alert.
    QDir(m_folders.userFolder()).removeRecursively();
    EXPECT_EQ(namesOf(m_parser.actionFiles()), QStringList({"Alpha", "Shared", "Email"}) + kBuiltInNames);
    // The scan made the user's folder again.
    EXPECT_TRUE(QFileInfo(m_folders.userFolder()).isDir());
    EXPECT_TRUE(m_alerts.alerts().empty());
}

TEST_F(Catalogue, EarlierBlocksShadowLaterOnes)
{
    // These names collide with the sharing entry and a built-in one. The scripts are written
    // before the first lookup, so the first scan already sees them and nothing has to be
    // invalidated.
    const struct
    {
        QString name;
        QString fileName;
    } shadows[] = {{"Email", "My Email.quillbin"}, {"Open URL", "My Open URL.quillbin"}};
    for (const auto& s : shadows)
        CatalogueFolders::writeScript(m_folders.userFolder() + "/" + s.fileName, s.name);

    // Internal entries precede the user's, so the internal Shared wins, whereas the user's scripts
    // win over the sharing and built-in blocks that follow them.
    EXPECT_EQ(m_parser.getActionWithType("Shared")->taskPath(),
              m_folders.internalFolder() + "/Shared Internal.qbbundle");
    for (const auto& s : shadows) {
        const ActionFilePtr found = m_parser.getActionWithType(s.name);
        ASSERT_TRUE(found) << s.name.toStdString();
        EXPECT_EQ(found->taskPath(), m_folders.userFolder() + "/" + s.fileName);
        // Both entries stay listed.
        EXPECT_EQ(namesOf(m_parser.actionFiles()).count(s.name), 2);
    }
    // Lookup by type is exact: a different case or a trailing space finds nothing.
    EXPECT_FALSE(m_parser.getActionWithType("shared"));
    EXPECT_FALSE(m_parser.getActionWithType("Shared "));
}

TEST_F(Catalogue, TheDuplicateAlertIsShownOnceUntilTheDuplicatesChange)
{
    // The second scan finds the same duplicate again but stays silent, so the memory of what was
    // announced has to survive an invalidation.
    m_parser.actionFiles();
    m_parser.invalidateActionsCache();
    m_parser.actionFiles();

    ASSERT_EQ(m_alerts.alerts().size(), 1u);
    const AlertHelper::Alert& alert = m_alerts.alerts().front();
    EXPECT_EQ(alert.style, AlertHelper::Style::Critical);
    EXPECT_EQ(alert.title, "Duplicate action bundles named 'Shared' detected");
    // Both places are named: the one that lookups find first.
    EXPECT_EQ(alert.message,
              "There are currently multiple Quillbin action bundles with the name 'Shared'.\n\n  "
                  + m_folders.internalFolder() + "/Shared Internal.qbbundle\n  " + m_folders.userFolder()
                  + "/Shared.quillbin\n\nYou must either rename or delete one as each action bundle must have a "
                    "unique name.");
    // The alert comes with one opening of the settings pane; the repeated scan must not open it
    // again.
    EXPECT_EQ(m_settingsShown, QStringList {"Add-on Actions"});
    EXPECT_EQ(m_parser.lastDuplicateActionFileNames(), QStringList {"Shared"});

    // Gone and back again: announced again.
    QFile::rename(m_folders.userFolder() + "/Shared.quillbin", m_folders.home().root() + "/Shared.quillbin");
    // A scan without duplicates empties the remembered names and shows nothing, so the alert count
    // stays at 1. That reset is what lets the returning pair raise the second alert below.
    m_parser.invalidateActionsCache();
    m_parser.actionFiles();
    EXPECT_EQ(m_alerts.alerts().size(), 1u);
    EXPECT_TRUE(m_parser.lastDuplicateActionFileNames().isEmpty());

    QFile::rename(m_folders.home().root() + "/Shared.quillbin", m_folders.userFolder() + "/Shared.quillbin");
    m_parser.invalidateActionsCache();
    m_parser.actionFiles();
    EXPECT_EQ(m_alerts.alerts().size(), 2u);
    EXPECT_EQ(m_settingsShown.size(), 2);
}

TEST_F(Catalogue, SeveralDuplicatesAreListedInOneAlert)
{
    // User files are scanned by file name, so Another Beta.quillbin comes before Beta.quillbin and
    // becomes the entry that lookups find for Beta.
    CatalogueFolders::writeScript(m_folders.userFolder() + "/Another Beta.quillbin", "Beta");
    CatalogueFolders::writeScript(m_folders.userFolder() + "/Third Beta.quillbin", "Beta");
    CatalogueFolders::writeScript(m_folders.userFolder() + "/Trash.quillbin", "Move to Trash");
    m_parser.actionFiles();

    ASSERT_EQ(m_alerts.alerts().size(), 1u);
    EXPECT_EQ(m_alerts.alerts().front().title, "Duplicate action bundle names detected");
    // A name found three times is listed twice; built-in entries take part. Each duplicate names its
    // place after the place of the entry that lookups find.
    const QString user = m_folders.userFolder();
    // Duplicates are reported where the later entry stands in the catalogue: Beta.quillbin, the
    // user's Shared, Third Beta.quillbin, then the built-in Move to Trash. That is why the two
    // Beta items are separated by Shared.
    EXPECT_EQ(m_alerts.alerts().front().message.toStdString(),
              ("The following action bundles have duplicates with the same name:\n\n-Beta\n  " + user
               + "/Another Beta.quillbin\n  " + user + "/Beta.quillbin\n-Shared\n  " + m_folders.internalFolder()
               + "/Shared Internal.qbbundle\n  " + user + "/Shared.quillbin\n-Beta\n  " + user
               + "/Another Beta.quillbin\n  " + user + "/Third Beta.quillbin\n-Move to Trash\n  " + user
               + "/Trash.quillbin\n  (built into Quillbin)\n\nYou must either rename or delete the duplicates.")
                  .toStdString());
}

TEST_F(Catalogue, SkippingTheDuplicatesCheckShowsNothing)
{
    // Has to be set before the first scan. The fixture's Shared pair would otherwise raise an
    // alert, so the silence comes from this flag.
    m_parser.setSkipDuplicatesCheck(true);
    m_parser.actionFiles();
    EXPECT_TRUE(m_alerts.alerts().empty());
    EXPECT_TRUE(m_settingsShown.isEmpty());
}

TEST_F(Catalogue, LookupsByPathAndTheUsersActions)
{
    const QString betaPath = m_folders.userFolder() + "/Beta.quillbin";
    ASSERT_TRUE(m_parser.getActionWithTaskPath(betaPath));
    EXPECT_EQ(m_parser.getActionWithTaskPath(betaPath)->actionName(), "Beta");
    // A skipped link has no record, so its path finds nothing even though its target is in the
    // catalogue.
    EXPECT_FALSE(m_parser.getActionWithTaskPath(m_folders.userFolder() + "/Linked.quillbin"));
    EXPECT_EQ(namesOf(m_parser.getUserActionFiles()),
              QStringList({"Beta", "Both Scripts", "Incomplete", "Ruby Only", "Shared", "Upper"}));
}

TEST_F(Catalogue, CopyNamesCountUpFromTwo)
{
    CatalogueFolders::writeScript(m_folders.userFolder() + "/Beta 2.quillbin", "Beta 2");
    // A name holding a place marker keeps it as written.
    CatalogueFolders::writeScript(m_folders.userFolder() + "/Sale.quillbin", "50%2 off");
    CatalogueFolders::writeScript(m_folders.userFolder() + "/Sale 2.quillbin", "50%2 off 2");
    // A free name is returned unchanged; otherwise a number is appended, starting at 2, until the
    // name is free. Beta and Beta 2 exist, so the result is Beta 3. Open URL shows that built-in
    // names count as taken. With 50%2 off, treating the name as a format string would replace its
    // %2.
    const struct
    {
        QString prefix;
        QString expected;
    } cases[] = {{"Gamma", "Gamma"},
                 {"Beta", "Beta 3"},
                 {"Upper", "Upper 2"},
                 {"Open URL", "Open URL 2"},
                 {"50%2 off", "50%2 off 3"}};
    for (const auto& c : cases)
        EXPECT_EQ(m_parser.getUniqueNameForCopiedActionWithPrefix(c.prefix), c.expected) << c.prefix.toStdString();
}

TEST_F(Catalogue, PreferredOrderPutsTheNamedEntriesFirst)
{
    // Covers an unknown name, which is skipped, and a repeated one, which counts once. Six names
    // thus yield four leading entries, and the rest follow in catalogue order, starting with
    // Shared and Beta.
    const QStringList preferred {"Upper", "Email", "Not Installed", "Open URL", "Upper", "Alpha"};

    EXPECT_EQ(namesOf(m_parser.getActionsWithPreferredOrder(preferred)).mid(0, 6),
              QStringList({"Upper", "Email", "Open URL", "Alpha", "Shared", "Beta"}));

    // A sharing action already on the grid is left out when named; no unavailable action is offered.
    const GridOf grid({"Email", "Alpha"});
    m_parser.setGridMembership(&grid);
    const QStringList names = namesOf(m_parser.getActionsWithPreferredOrder(preferred));
    // Alpha is on the grid as well but stays, because only sharing actions are dropped for being
    // there.
    EXPECT_EQ(names.mid(0, 4), QStringList({"Upper", "Open URL", "Alpha", "Shared"}));
    EXPECT_FALSE(names.contains("Email"));
    EXPECT_FALSE(names.contains("Run AppleScript"));
    // The two missing entries are Email and Run AppleScript, so 17 becomes 15; both entries named
    // Shared remain.
    EXPECT_EQ(names.size(), m_parser.actionFiles().size() - 2);

    // Not named, a sharing action stays.
    EXPECT_TRUE(namesOf(m_parser.getActionsWithPreferredOrder({})).contains("Email"));
}

TEST_F(Catalogue, InvalidatingMakesTheNextLookupSeeTheFolders)
{
    // This lookup fills the cache, which is why Fresh, written afterwards, is not found until the
    // invalidation.
    const ActionFilePtr beta = m_parser.getActionWithType("Beta");
    CatalogueFolders::writeScript(m_folders.userFolder() + "/Fresh.quillbin", "Fresh");
    EXPECT_FALSE(m_parser.getActionWithType("Fresh"));

    m_parser.invalidateActionsCache();
    EXPECT_TRUE(m_parser.getActionWithType("Fresh"));
    // A record fetched before stays valid for its holder, and is a new record in the new catalogue.
    EXPECT_EQ(beta->actionName(), "Beta");
    // The first check compares pointers and the second contents: a rescan builds a new record that
    // equals the old one.
    EXPECT_NE(m_parser.getActionWithType("Beta"), beta);
    EXPECT_TRUE(m_parser.getActionWithType("Beta")->isEqual(*beta));
}

TEST_F(Catalogue, TheEmailEntryFollowsTheDesktopsMailHandler)
{
    ASSERT_TRUE(m_parser.getActionWithType("Email"));
    m_folders.desktop().removeMailHandler();
    m_parser.invalidateActionsCache();
    EXPECT_FALSE(m_parser.getActionWithType("Email"));
    // A different handler brings the entry back, so it depends on there being a mail handler and
    // not on a particular one.
    m_folders.desktop().setMailHandler("other-mail.desktop", "Other Mail");
    m_parser.invalidateActionsCache();
    EXPECT_TRUE(m_parser.getActionWithType("Email"));
}

TEST_F(Catalogue, DeletingRemovesTheUsersActionsAndKeepsTheCache)
{
    // Stands for a place beyond the user's folder. The link made below leads here, so a deletion
    // that followed it would destroy the target's action.rb.
    QTemporaryDir outside;
    QDir().mkpath(outside.path() + "/Target.qbbundle");
    CatalogueFolders::writeScript(outside.path() + "/Target.qbbundle/action.rb", "Target");
    QFile::link(outside.path() + "/Target.qbbundle", m_folders.userFolder() + "/Outside.qbbundle");

    const ActionFilePtr beta = m_parser.getActionWithType("Beta");
    const ActionFilePtr bundle = m_parser.getActionWithType("Both Scripts");
    const ActionFilePtr internal = m_parser.getActionWithType("Alpha");
    // The scan skips links, so no lookup can return records like these; they are built by hand
    // with only a path set.
    auto linkRecord = std::make_shared<ActionFile>();
    linkRecord->setTaskPath(m_folders.userFolder() + "/Outside.qbbundle");
    auto escaping = std::make_shared<ActionFile>();
    escaping->setTaskPath(m_folders.userFolder() + "/Outside.qbbundle/action.rb");
    auto parentRecord = std::make_shared<ActionFile>();
    parentRecord->setTaskPath(m_folders.userFolder() + "/..");
    auto missing = std::make_shared<ActionFile>();
    missing->setTaskPath(m_folders.userFolder() + "/Missing.quillbin");

    // The first lookup above already raised the alert for Shared; clearing it leaves only the
    // deletion's own alert to be counted.
    m_alerts.clear();
    // The order matters: linkRecord removes the link itself, so the escaping path behind it no
    // longer exists and counts as already gone. Alpha and the parent folder are refused, which
    // makes the result false, while the built-in Open URL adds no line to the alert.
    EXPECT_FALSE(m_parser.deleteActionFiles(
        {beta, bundle, internal, linkRecord, escaping, parentRecord, missing, m_parser.getActionWithType("Open URL")}));

    EXPECT_FALSE(QFileInfo::exists(beta->taskPath()));
    EXPECT_FALSE(QFileInfo::exists(bundle->taskPath()));
    // The application's own actions, anything reached through a link and the folder's parent stay.
    EXPECT_TRUE(QFileInfo::exists(internal->taskPath()));
    // The link itself is gone, while the next check shows that its target kept its script.
    EXPECT_FALSE(QFileInfo(linkRecord->taskPath()).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/Target.qbbundle/action.rb"));
    EXPECT_TRUE(QFileInfo(m_folders.userFolder()).isDir());
    EXPECT_TRUE(QFileInfo::exists(m_folders.userFolder() + "/Upper.QUILLBIN"));
    // What stayed is shown in one alert, each with why (the escaping record's link was removed first).
    ASSERT_EQ(m_alerts.alerts().size(), 1u);
    EXPECT_EQ(m_alerts.alerts().front().title.toStdString(), "2 actions could not be deleted");
    // The parent record has no name of its own, so the last part of its path, "..", is shown
    // instead.
    EXPECT_EQ(m_alerts.alerts().front().message.toStdString(),
              ("- Alpha: " + internal->taskPath() + " is not in your Actions folder.\n- ..: " + parentRecord->taskPath()
               + " is not in your Actions folder.\n")
                  .toStdString());
    // A file that is already absent counts as deleted, so the missing record alone gives true.
    EXPECT_TRUE(m_parser.deleteActionFiles({missing}));

    // Until invalidated, the catalogue still holds the deleted entries.
    EXPECT_EQ(m_parser.getActionWithType("Beta"), beta);
    m_parser.invalidateActionsCache();
    EXPECT_FALSE(m_parser.getActionWithType("Beta"));
}

TEST(Validation, TheProblemsOfAHeaderAreShownInOneAlertAndHandedOut)
{
    // Without the section line only that one problem is reported, although other fields are
    // missing too. With the section line alone, all five fields are listed.
    const struct
    {
        QByteArray script;
        QString problems; // empty: valid
    } cases[] = {
        {"# Quillbin Action Info\n# Name: N\n# Description: D\n# Handles: Files\n# Creator: C\n# URL: U\n", ""},
        {"# Name: X\n", "-Section beginning with # Quillbin Action Info not found\n"},
        {"# Quillbin Action Info\n",
         "-Name field is missing\n-Description field is missing\n-Handles field is missing and action responds to "
         "drag events\n-Creator field is missing\n-URL field is missing\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        const ActionFile actionFile(*ActionHeaderReader::parseScript(c.script));
        // Created anew for each case, so the count of one alert below covers this case alone.
        AlertRecorder recorder;
        // A marker value: a valid header must leave the caller's string as it was, not clear it.
        QString problems = QStringLiteral("untouched");
        EXPECT_EQ(ActionFileParser::validateMetaData(actionFile, true, &problems), c.problems.isEmpty());
        if (c.problems.isEmpty()) {
            EXPECT_EQ(problems, "untouched");
            EXPECT_TRUE(recorder.alerts().empty());
            continue;
        }
        EXPECT_EQ(problems, c.problems);
        ASSERT_EQ(recorder.alerts().size(), 1u);
        const AlertHelper::Alert& alert = recorder.alerts().front();
        EXPECT_EQ(alert.style, AlertHelper::Style::Critical);
        EXPECT_EQ(alert.title, "Invalid Action Meta Data");
        EXPECT_EQ(alert.message,
                  "The action script you are trying to add contains invalid or missing meta data. The "
                  "following problems were found:\n\n"
                      + c.problems);
    }
}

TEST(Validation, WithoutDisplayNothingIsShown)
{
    const ActionFile actionFile(*ActionHeaderReader::parseScript("# Quillbin Action Info\n# Name: N\n"));
    AlertRecorder recorder;
    QString problems;
    // Turning display off suppresses only the alert; the result and the problem text are still
    // handed back. The header has just a name, so validation is bound to fail.
    EXPECT_FALSE(ActionFileParser::validateMetaData(actionFile, false, &problems));
    EXPECT_FALSE(problems.isEmpty());
    EXPECT_TRUE(recorder.alerts().empty());
}

} // namespace
