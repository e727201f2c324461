// The Develop Action dialog is tested here, with the real installer behind its hooks, so every
// action it creates is written, rewritten and read back as an installed action would be.
#include "engine_windows/develop/DevelopActionController.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "library/install/ActionFilesController.h"
#include "library/support/InstallTestEnvironment.h"
#include "platform/os/UserDefaults.h"
#include "support/RestoredHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// Each test fills in the dialog, calls createAction() and then looks at three places: the script
// files in the user actions folder, the actions handed to the addAction hook, and the paths handed
// to the edit script handler. Alerts are collected by env instead.
class DevelopActionControllerTest : public ::testing::Test
{
protected:
    DevelopActionControllerTest()
    {
        // The grid database is shared by the whole process, so it is emptied and loaded anew for
        // each test. The grid copy test counts on this when it expects the next id and position 1.
        GridDatabase::resetShared();
        GridDatabase::sharedGridDatabase().loadDatabase();
        EngineHooks& hooks = EngineHooks::shared();
        // The dialog reaches the installer through this hook; forwarding to env's installer puts
        // the bundles in the folder that installedHeader() reads.
        hooks.library.addActionBundleOrScriptWithPath.set(
            [this](const QString& path, bool single, const QString& metaData, const QString& name, bool noComments) {
                env.installer().addActionBundleOrScriptWithPath(path, single, metaData, name, noComments);
            });
        // These two only record what they are given, so a test can tell whether an action went to
        // the grid by this hook and which bundle was opened for editing.
        hooks.editing.addAction.set([this](const ActionFilePtr& file) { addedToGrid.append(file); });
        dialog.setEditScriptHandler([this](const ActionFile& file) { edited.append(file.taskPath()); });
    }
    ~DevelopActionControllerTest() override { GridDatabase::resetShared(); }

    // The header lines of an installed action's script, up to its blank line.
    QStringList installedHeader(const QString& name, const QString& script = "action.rb") const
    {
        QFile file(env.userActionsFolder() + "/" + name + ".qbbundle/" + script);
        // A missing script gives an empty list. A check that some line is absent would then pass
        // for the wrong reason, so such a test must first make sure the header is not empty.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(file.readAll());
        // With no blank line indexOf() gives -1, and left(-1) returns the whole text.
        return text.left(text.indexOf("\n\n")).split('\n');
    }

    // An installed action to copy, with the header lines given.
    ActionFilePtr installSource(const QString& name, const QStringList& lines)
    {
        const QString folder = env.userActionsFolder() + "/" + name + ".qbbundle";
        QDir().mkpath(folder);
        QFile file(folder + "/action.rb");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The info line and the name come first, then the caller's lines, and the blank line ends
        // the header before the Ruby code.
        file.write(
            ("# Quillbin Action Info\n# Name: " + name + "\n" + lines.join('\n') + "\n\ndef clicked\nend\n").toUtf8());
        file.close();
        // The parser caches the actions it has read. Without this the lookup by name could answer
        // from a cache filled before the file was written. Callers assert that the result is not
        // null.
        ActionFileParser::sharedActionFileParser().invalidateActionsCache();
        return ActionFileParser::sharedActionFileParser().getActionWithType(name);
    }

    // Members are built in this order and destroyed in reverse. restoredHooks, being last, exists
    // before the constructor body sets any hook, and goes before the lists and env that the hook
    // lambdas reach through this.
    InstallTestEnvironment env;
    DevelopActionController dialog;
    QList<ActionFilePtr> addedToGrid;
    QStringList edited;
    RestoredHooks<EngineHooks> restoredHooks;
};

// Only the name is given, so every other header line shows what the dialog writes by default: both
// events, files as the only dragged type, sandboxed, version 1.0 and a Ruby script, action.rb.
TEST_F(DevelopActionControllerTest, EmptyFieldsTakeTheirPlaceholders)
{
    dialog.developActionWithName("My Action");
    ASSERT_TRUE(dialog.isVisible());
    dialog.createAction();

    EXPECT_EQ(
        installedHeader("My Action"),
        (QStringList {"# Quillbin Action Info", "# Name: My Action",
                      "# Description: Describes what your action will do.", "# Handles: Files", "# Creator: Your name",
                      "# URL: " + DevelopActionController::examplePersonalUrl(), "# Events: Clicked, Dragged",
                      "# SkipConfig: Yes", "# RunsSandboxed: Yes", "# Version: 1.0", "# MinQuillbinVersion: 4.0"}));
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(addedToGrid.size(), 1);
    EXPECT_EQ(addedToGrid.first()->actionName(), "My Action");
    EXPECT_TRUE(addedToGrid.first()->skipConfig());
    // The handler gets the path of the bundle folder, not of the script inside it.
    EXPECT_EQ(edited, QStringList {env.userActionsFolder() + "/My Action.qbbundle"});
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("DevelopPreferredLanguage"), "Ruby");
}

TEST_F(DevelopActionControllerTest, ATwoLineDescriptionIsOneHeaderLineAndComesBackAsTwoLines)
{
    dialog.developActionWithName("Unused");
    // The name typed in the field wins over the one the dialog was opened with, so nothing is
    // created as "Unused".
    dialog.actionName()->setText("Two Lines");
    dialog.actionDescription()->setPlainText("First line\nSecond: line");
    dialog.language()->setCurrentText("Python");
    dialog.createAction();
    // The line break is written as a backslash and an n, which keeps the description on one header
    // line. Copying the action turns those two characters back into a real line break in the text
    // field.
    EXPECT_TRUE(installedHeader("Two Lines", "action.py").contains("# Description: First line\\nSecond: line"));

    const ActionFilePtr installed = ActionFileParser::sharedActionFileParser().getActionWithType("Two Lines");
    ASSERT_TRUE(installed);
    // The reader keeps the text before a colon and blank.
    EXPECT_EQ(installed->actionDescription(), "First line\\nSecond");
    // A null second argument means the copy is not made from a grid item.
    dialog.developActionByCopyingAction(installed, nullptr);
    EXPECT_EQ(dialog.actionName()->text(), "Two Lines Copy");
    EXPECT_EQ(dialog.actionDescription()->toPlainText(), "First line\nSecond");
    EXPECT_EQ(dialog.language()->currentText(), "Python");
    // A copy keeps the script language of its source, so the choice is shown but locked.
    EXPECT_FALSE(dialog.language()->isEnabled());
}

TEST_F(DevelopActionControllerTest, ACopyKeepsUnknownEventsTheSourcesValuesAndGetsADefaultVersion)
{
    // The source has no SkipConfig and no Version line. The copy gets "SkipConfig: No", where a
    // new action gets Yes, and version 1.0. TestConnection, OptionsNIB, KeyModifiers and
    // DefaultPort are not set through the dialog in this test, so they can only come from the
    // source.
    const ActionFilePtr source = installSource(
        "Uploader",
        {"# Description: Uploads.", "# Handles: Files", "# Creator: Tests", "# URL: https://example.com",
         "# Events: Clicked, Dragged, TestConnection", "# OptionsNIB: Login", "# KeyModifiers: Option, Shift",
         "# DefaultPort: 22", "# RunsSandboxed: No"});
    ASSERT_TRUE(source);
    dialog.developActionByCopyingAction(source, nullptr);
    EXPECT_FALSE(dialog.runsSandboxed()->isChecked());
    dialog.createAction();

    EXPECT_EQ(
        installedHeader("Uploader Copy"),
        (QStringList {"# Quillbin Action Info", "# Name: Uploader Copy", "# Description: Uploads.", "# Handles: Files",
                      "# Creator: Tests", "# URL: https://example.com", "# OptionsNIB: Login", "# DefaultPort: 22",
                      "# Events: Clicked, Dragged, TestConnection", "# KeyModifiers: Option, Shift", "# SkipConfig: No",
                      "# RunsSandboxed: No", "# Version: 1.0", "# MinQuillbinVersion: 4.0"}));
}

TEST_F(DevelopActionControllerTest, OnlyClickedWritesNoHandlesLine)
{
    dialog.developActionWithName("Clicker");
    // click() toggles the box, and dragging starts out ticked, so this turns it off. That also
    // unticks and disables the file type and disables the text type.
    dialog.supportsDrags()->click();
    EXPECT_FALSE(dialog.supportsFiles()->isChecked());
    EXPECT_FALSE(dialog.supportsFiles()->isEnabled());
    EXPECT_FALSE(dialog.supportsText()->isEnabled());
    dialog.createAction();

    const QStringList header = installedHeader("Clicker");
    // Needed because the next check, that no Handles line exists, would also hold for a script
    // that was never written.
    ASSERT_FALSE(header.isEmpty());
    EXPECT_TRUE(header.filter("# Handles:").isEmpty());
    EXPECT_TRUE(header.contains("# Events: Clicked"));
}

TEST_F(DevelopActionControllerTest, RefusedInputsLeaveTheDialogOpenAndWriteNothing)
{
    // Gives the third case a name to collide with; it is also the one entry allowed in the folder
    // after all the refusals.
    installSource("Existing", {"# Description: d", "# Handles: Files", "# Creator: c", "# URL: u"});
    const struct
    {
        const char* name;
        bool drags;
        bool clicks;
        bool files;
        // Expected as the title of the alert, with the message left empty.
        const char* alert;
    } cases[] = {
        {"No Events", false, false, false, "Action must handle at least one event."},
        {"No Types", true, true, false, "Action must handle at least one dragging type."},
        {"Existing", true, true, true, "An action already exists with the same name. Action names must be unique."},
        {"../Escape", true, true, true, "Action names cannot contain \"/\" or begin with \".\"."},
        {".Hidden", true, true, true, "Action names cannot contain \"/\" or begin with \".\"."},
    };
    for (const auto& item : cases) {
        // Each case must raise exactly one alert, so those of the case before are dropped first.
        env.alerts.clear();
        dialog.developActionWithName("Suggested");
        dialog.actionName()->setText(item.name);
        dialog.supportsDrags()->setChecked(item.drags);
        dialog.supportsClicks()->setChecked(item.clicks);
        // The types are set after the drags box because changing that box can change them too, as
        // the Clicker test shows. In the other order a case might not run with the types it lists.
        dialog.supportsFiles()->setChecked(item.files);
        dialog.supportsText()->setChecked(false);
        dialog.createAction();
        ASSERT_EQ(env.alerts.alerts().size(), 1u) << item.name;
        EXPECT_EQ(env.alerts.alerts().front().title, item.alert);
        EXPECT_TRUE(env.alerts.alerts().front().message.isEmpty());
        EXPECT_TRUE(dialog.isVisible()) << item.name;
    }
    EXPECT_EQ(env.userActionsEntries(), QStringList {"Existing.qbbundle"});
    EXPECT_TRUE(addedToGrid.isEmpty());

    // Names differing only in case are different names.
    dialog.actionName()->setText("EXISTING");
    dialog.supportsFiles()->setChecked(true);
    dialog.createAction();
    // Both folders can exist side by side only where file names are case sensitive. The capital X
    // sorts before the small one.
    EXPECT_EQ(env.userActionsEntries(), (QStringList {"EXISTING.qbbundle", "Existing.qbbundle"}));
}

TEST_F(DevelopActionControllerTest, ACopyOfAGridItemIsAddedLastWithItsOwnName)
{
    const ActionFilePtr source = installSource(
        "Poster", {"# Description: d", "# Handles: Text", "# Creator: c", "# URL: u", "# Version: 2.5"});
    ASSERT_TRUE(source);
    GridAction item;
    item.setName("My Poster");
    item.setType("Poster");
    item.setCategory(GridAction::kActionsCategory);
    item.setExtraVariables({{"channel", "news"}});
    // The grid starts empty, so this item takes the first position and the copy is expected at
    // position 1 with the next id.
    const std::optional<qint64> id = item.createWithReload(false);
    ASSERT_TRUE(id);

    dialog.developActionByCopyingAction(source, GridDatabase::sharedGridDatabase().getGridActionWithId(*id));
    dialog.createAction();

    // A version in the source is kept; 1.0 is used only when there is none, as in the Uploader
    // test.
    EXPECT_TRUE(installedHeader("Poster Copy").contains("# Version: 2.5"));
    const GridActionPtr added = GridDatabase::sharedGridDatabase().getGridActionWithId(*id + 1);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name(), "Poster Copy");
    EXPECT_EQ(added->type(), "Poster Copy");
    EXPECT_EQ(added->position(), 1);
    // The settings of the grid item go along with the copy, while its custom name "My Poster" does
    // not.
    EXPECT_EQ(added->extraVariables().value("channel"), "news");
    // A copy made from a grid item is stored in the database by the dialog's own path and does not
    // pass through the addAction hook, unlike a new action.
    EXPECT_TRUE(addedToGrid.isEmpty());
    EXPECT_EQ(edited, QStringList {env.userActionsFolder() + "/Poster Copy.qbbundle"});
}

} // namespace
