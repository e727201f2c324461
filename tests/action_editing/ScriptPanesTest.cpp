/*
 * Drives the option panes for running a shortcut, creating a note and shortening through TinyURL.
 * Once the panes are registered, a test builds a PaneHarness from an action name and stored
 * content, works the real widgets, and compares the harness's transcript as one string, so the
 * order of events and any extra line count too. The shortcut tests need their hook, tool path and
 * script files in place before the harness exists, because the pane requests its list by itself.
 * Lists and notifications may arrive late, so the tests poll for them.
 */
#include "action_editing/panes/ScriptPanes.h"

#include "action_editing/EditingHooks.h"
#include "action_editing/panes/LoginPanes.h"
#include "builtin_actions/shortcut/ShortcutsTool.h"
#include "engine/catalogue/FakeDesktop.h"
#include "engine/catalogue/OptionsPane.h"
#include "platform/os/UserDefaults.h"
#include "support/PaneHarness.h"
#include "support/RestoredHooks.h"
#include "support/TemporaryHome.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps display order and the empty first item, so a single comparison covers titles, order and
// count.
QStringList items(const QComboBox& popUp)
{
    QStringList titles;
    for (int index = 0; index < popUp.count(); ++index)
        titles.append(popUp.itemText(index));
    return titles;
}

// The pane over the real shortcuts tool, as the application fills its hook, listing shortcuts of the
// test's own.
class RunShortcutPane : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ScriptPanes::registerPanes(); }

    // The members are already built when this body runs, so the setting and the folder are made
    // after the temporary home exists.
    RunShortcutPane()
    {
        EditingHooks::shared().shortcuts.listInstalledShortcutNames.set(&ShortcutsTool::listInstalledShortcutNames);
        UserDefaults::standardUserDefaults().setValue(ShortcutsTool::kToolPathKey, QUILLBIN_SHORTCUTS_TOOL);
        QDir().mkpath(shortcutsFolder());
    }

    QString shortcutsFolder() const { return m_home.supportFolder() + "/Shortcuts"; }
    void installShortcut(const QString& name) const
    {
        // The destructor closes the file on return, so the script is fully written before a pane
        // can ask for the list.
        QFile file(shortcutsFolder() + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The pane with its list in place: the tool has answered once the first item has company, or
    // once the tool has ended (the list then stays empty).
    QComboBox* shownList(PaneHarness& harness, int expectedCount)
    {
        // A function that returns a value cannot use ASSERT, so a missing control comes back as
        // null and the caller has to stop on it.
        QComboBox* popUp = harness.control<QComboBox>("shortcutSelector");
        EXPECT_TRUE(popUp);
        if (popUp) {
            // The count includes the empty item: two installed shortcuts make 3.
            EXPECT_TRUE(QTest::qWaitFor([&] { return popUp->count() == expectedCount; }, 20000)) << popUp->count();
        }
        return popUp;
    }

    TemporaryHome m_home;
    RestoredHooks<EditingHooks> m_hooks;
};

TEST_F(RunShortcutPane, ListsTheToolsShortcutsAfterAnEmptyItemAndSelectsTheStoredOne)
{
    // Installed in the reverse of the expected order, so the comparison below also proves the
    // sorting.
    installShortcut("Resize for Web");
    installShortcut("Archive");
    PaneHarness harness("RunShortcut", {{"shortcut_name", "Resize for Web"}});
    QComboBox* popUp = shownList(harness, 3);
    ASSERT_TRUE(popUp);
    EXPECT_EQ(items(*popUp), QStringList({"", "Archive", "Resize for Web"}));
    EXPECT_EQ(popUp->currentText(), "Resize for Web");

    // Choosing one names the action after it.
    popUp->setFocus();
    // Moves from index 2, the stored "Resize for Web", to index 1.
    QTest::keyClick(popUp, Qt::Key_Up);
    EXPECT_EQ(popUp->currentText(), "Archive");
    EXPECT_TRUE(harness.validate());
    // There is one notification, for the key press; selecting the stored name while loading sent
    // none.
    EXPECT_EQ(harness.transcript(),
              "notification: {\"title\":\"Archive\"}\nvalidate: pass\ncontent: {\"shortcut_name\":\"Archive\"}");
}

TEST_F(RunShortcutPane, WithNoShortcutsOnlyTheEmptyItemIsOfferedAndSavingIsRefused)
{
    PaneHarness harness("RunShortcut", {{"shortcut_name", "Gone"}});
    QObject ended;
    bool listed = false;
    // The pane's own request went first, so the list is complete once this one is answered.
    EditingHooks::shared().shortcuts.listInstalledShortcutNames([&](const QStringList&) { listed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed; }, 20000));
    QComboBox* popUp = harness.control<QComboBox>("shortcutSelector");
    ASSERT_TRUE(popUp);
    // The stored name "Gone" is not installed, and it is not added to the list either.
    EXPECT_EQ(items(*popUp), QStringList({""}));

    popUp->setFocus();
    QTest::keyClick(popUp, Qt::Key_Down);
    harness.pane().setContent({});
    harness.validate();
    EXPECT_EQ(harness.transcript(), "alert: You must select a shortcut to run.\nvalidate: fail\ncontent: {}");
}

TEST(CreateNotePane, OffersTheNotesFolderAndNamesTheActionAfterIt)
{
    ScriptPanes::registerPanes();
    // With nothing stored, and with a stored folder that is not offered, the result is the same:
    // "Notes".
    for (const QVariantMap& content : {QVariantMap(), QVariantMap {{"folder_name", "Recipes"}}}) {
        PaneHarness harness("CreateNote", content);
        const QComboBox* popUp = harness.control<QComboBox>("folderSelector");
        ASSERT_TRUE(popUp);
        EXPECT_EQ(items(*popUp), QStringList({"Notes"}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return harness.transcript().startsWith("notification:"); }));
        EXPECT_TRUE(harness.validate());
        EXPECT_EQ(harness.transcript(),
                  "notification: {\"title\":\"Notes\"}\nvalidate: pass\ncontent: {\"folder_name\":\"Notes\"}");
    }
}

TEST(TinyURLPane, HasNoOptionsAndOpensItsTwoLinksInTheBrowser)
{
    LoginPanes::registerPanes();
    TemporaryHome home;
    // Takes its paths from the temporary home, so it is declared after it and destroyed before it.
    FakeDesktop desktop(home.root() + "/desktop", home.dataHome());
    PaneHarness harness("TinyURL", {{"service_url", "https://tinyurl.example/api"}});
    EXPECT_EQ(harness.pane().localizedTitle(), "TinyURL Shortener Options");
    EXPECT_FALSE(harness.pane().needsKeychainStorage());

    // Each opener is waited for before the next click: openers run side by side, in any order.
    QTest::mouseClick(harness.control<QPushButton>("tinyURLWebsite"), Qt::LeftButton);
    // The launch count is cumulative, hence 1 here and 2 after the second click.
    ASSERT_TRUE(desktop.waitForLaunches("xdg-open", 1));
    QTest::mouseClick(harness.control<QPushButton>("tinyURLSetupGuide"), Qt::LeftButton);
    ASSERT_TRUE(desktop.waitForLaunches("xdg-open", 2));
    EXPECT_EQ(desktop.recordedArguments("xdg-open"),
              QStringList({"https://tinyurl.com/", "https://velmora.com/quillbin/docs/actions/tinyurl/"}));

    EXPECT_TRUE(harness.validate());
    EXPECT_TRUE(harness.save());
    EXPECT_EQ(harness.transcript(),
              "validate: pass\nsave: ok {\"service_url\":\"https://tinyurl.example/api\"}\n"
              "content: {\"service_url\":\"https://tinyurl.example/api\"}");
}

} // namespace
