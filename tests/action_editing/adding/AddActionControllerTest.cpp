/*
 * Checks what happens when an action is picked for the grid: it is added at once, added after a
 * file choice, handed to the configuration window, or refused with an alert. The parameter test
 * seeds the grid, queues the picker's answer, calls the shared controller, lets 200 ms pass, and
 * then compares the new rows, options, windows, grid state and alerts with its table row. A last
 * test reaches adding through the engine's hooks instead.
 */
#include "action_editing/adding/AddActionController.h"

#include "action_editing/config/ActionConfigController.h"
#include "action_editing/support/EditingFixture.h"
#include "engine/EngineHooks.h"
#include "support/WaitFor.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The alert fields default to empty, which means that no alert is expected, so most rows leave
// them out.
struct AddCase
{
    const char* name;
    QString entry; // empty: no catalogue entry at all
    bool asks; // for a folder or an application
    QStringList pickerAnswer; // "HOME/" and "APPS/" stand for the home and fixture applications folders
    QList<QVariantMap> rows; // the new rows, without their ids
    QVariantMap options; // of the first new row
    QString windowTitle; // the add window's, or empty for none
    bool closesGrid;
    QString alertTitle = {};
    QString alertMessage = {};
};

// Works at the time of the call, so the table can be built before a test's home folder is known.
QString expand(const QString& path)
{
    QString expanded = path;
    expanded.replace("HOME/", QDir::homePath() + "/");
    expanded.replace("APPS/", QStringLiteral(QUILLBIN_TEST_FIXTURES "/desktop/applications/"));
    return expanded;
}

// Position counts from zero: one action is already in the category, so the new one gets 1.
QVariantMap row(const QString& name, const QString& key, const QString& type, qint64 category)
{
    return {{"name", name},           {"services_key", key},     {"type", type},
            {"position", 1},          {"category_id", category}, {"bundled_icon", QVariant()},
            {"using_default_icon", 1}};
}

// EditingFixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AddingAnAction : public EditingFixture, public ::testing::WithParamInterface<AddCase>
{
};

// One grid action of each category is there before, so a new one goes second in its category.
TEST_P(AddingAnAction, AddsAtOnceAfterAChoiceOrThroughTheWindowAndReportsWhatItCannotAdd)
{
    const AddCase& add = GetParam();
    ASSERT_TRUE(QDir().mkpath(QDir::homePath() + "/Inbox"));
    // Only the events are declared, so the description, creator and URL are reported missing.
    installUserScript("Broken Action", {"# Handles: Files"});
    addAction("Earlier", "Open URL", "E");
    GridAction::initWithPath(QDir::homePath(), entry("Move Files"))->create();
    // Taken after seeding: its size is the offset at which the new rows start.
    const QList<QVariantMap> before = actionRows();
    controller().prepareGrid();
    controller().openGrid();
    QStringList answer;
    for (const QString& path : add.pickerAnswer)
        answer.append(expand(path));
    // Queued even where nothing asks; an empty answer stands for a picker closed without a choice.
    m_picker.queueAnswer(answer);

    AddActionController::sharedAddActionController().addAction(add.entry.isEmpty() ? nullptr : entry(add.entry));
    advance(199ms);
    EXPECT_TRUE(m_alerts.alerts().empty()) << "alerts wait for the menu that asked to close";
    // Completes the 200 ms after which a waiting alert must have appeared.
    advance(1ms);
    // The flag converts to 0 or 1, so rows that do not ask pass at once and fail if a picker was
    // opened.
    ASSERT_TRUE(waitFor([&] { return m_picker.requests().size() == size_t(add.asks); }));
    QCoreApplication::processEvents();

    QList<QVariantMap> added = actionRows().mid(before.size());
    for (QVariantMap& stored : added)
        stored.remove("id");
    EXPECT_EQ(added, add.rows);
    // Without a new row, the last one would be a seeded action and its options would be compared
    // by mistake.
    if (!add.rows.isEmpty()) {
        QVariantMap options = add.options;
        for (QVariant& value : options)
            value = expand(value.toString());
        EXPECT_EQ(optionsOf(actionRows().last().value("id").toLongLong()), options);
    }
    const QList<ActionConfigController*> windows = openWindows();
    EXPECT_EQ(windows.isEmpty() ? QString() : windows.first()->windowTitle(), add.windowTitle);
    EXPECT_EQ(controller().isGridOpen(), !add.closesGrid);
    // Stops the test here on a wrong count, so front() is not called on an empty list.
    ASSERT_EQ(m_alerts.alerts().size(), add.alertTitle.isEmpty() ? 0u : 1u);
    if (!add.alertTitle.isEmpty()) {
        EXPECT_EQ(m_alerts.alerts().front().title, add.alertTitle);
        EXPECT_EQ(m_alerts.alerts().front().message, add.alertMessage);
        EXPECT_EQ(m_alerts.alerts().front().style, AlertHelper::Style::Critical);
    }
}

// The grid closes where a picker or window takes over, even if nothing is chosen, and stays open
// for the immediate add and both alerts.
INSTANTIATE_TEST_SUITE_P(
    Entries,
    AddingAnAction,
    ::testing::Values(
        AddCase {"SkipsConfiguration",
                 "Move to Trash",
                 false,
                 {},
                 {row("Move to Trash", "M", "Move to Trash", 2)},
                 {},
                 {},
                 false},
        AddCase {"ChosenFolder",
                 "Move Files",
                 true,
                 {"HOME/Inbox"},
                 {row("Inbox", "I", "Move Files", 1)},
                 {{"path", "HOME/Inbox"}},
                 {},
                 true},
        AddCase {"FolderNotChosen", "Move Files", true, {}, {}, {}, {}, true},
        AddCase {"ChosenApplication",
                 "Open Application",
                 true,
                 {"APPS/fixture-viewer.desktop"},
                 {row("Fixture Viewer", "F", "Open Application", 1)},
                 {{"path", "APPS/fixture-viewer.desktop"}},
                 {},
                 true},
        AddCase {"ThroughTheWindow", "Open URL", false, {}, {}, {}, "Add Open URL Action", true},
        AddCase {"NoEntry", {}, false, {}, {}, {}, {}, false, "Action could not be found. Try reinstalling it.", {}},
        AddCase {"InvalidMetadata",
                 "Broken Action",
                 false,
                 {},
                 {},
                 {},
                 {},
                 false,
                 "Invalid Action Metadata",
                 "This action contains invalid or missing metadata. The following problems were found:\n\n"
                 "-Description field is missing\n-Creator field is missing\n-URL field is missing\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The Develop Action dialog and the installer's "Add to Grid" reach adding through the engine's hook.
TEST_F(EditingFixture, TheEnginesAddRequestAddsThroughTheSharedController)
{
    // The first call adds a row without a window and the second opens a window without adding, so
    // one of each is expected.
    EngineHooks::shared().editing.addAction(entry("Move to Trash"));
    EngineHooks::shared().editing.showAddWindowForAction(entry("Move to Trash"));

    ASSERT_EQ(actionRows().size(), 1);
    EXPECT_EQ(actionRows().first().value("type"), "Move to Trash");
    ActionConfigController* window = onlyWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Add Move to Trash Action");
}

} // namespace
