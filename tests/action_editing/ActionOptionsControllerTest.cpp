/*
 * Checks that ActionOptionsController takes validation and saving from the pane an action's header
 * names. A test pane that always refuses validation and marks what it saves makes both calls
 * visible from outside. Each table row sets up one header and states the expected verdict and the
 * variables stored afterwards.
 */
#include "action_editing/ActionOptionsController.h"

#include "engine/catalogue/ActionFile.h"
#include "engine/catalogue/OptionsPane.h"
#include "engine/catalogue/OptionsPaneRegistry.h"
#include "engine/gridaction/GridAction.h"

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString kRejectingPane = QStringLiteral("QuillbinTestRejecting");

// A pane whose checks always fail, and which marks what it saves.
class RejectingPane : public OptionsPane
{
public:
    QVariantMap content() const override { return m_content; }
    void setContent(const QVariantMap& content) override { m_content = content; }
    bool validateFields() override { return false; }
    QVariantMap saveOptions() override
    {
        QVariantMap saved = m_content;
        // The marker can only come from this method, so finding it in the grid action proves that
        // the pane did the saving.
        saved.insert("saved_by_pane", "1");
        return saved;
    }

private:
    QVariantMap m_content;
};

// One row: the header's pane name and skip flag, then the expected result of validateFields() and
// the expected extra variables after saving.
struct HostCase
{
    const char* name;
    QString optionsNib;
    bool skipValidation;
    bool validates;
    QVariantMap savedValues;
};

// Registers the pane for the length of each test only, so the registry does not keep it for tests
// that run later in the same process.
class ActionOptionsHost : public ::testing::TestWithParam<HostCase>
{
protected:
    void SetUp() override
    {
        OptionsPaneRegistry::registerPane(kRejectingPane, [] { return std::make_unique<RejectingPane>(); });
    }
    void TearDown() override { OptionsPaneRegistry::unregisterPane(kRejectingPane); }
};

TEST_P(ActionOptionsHost, ValidatesAndSavesThroughThePaneItNames)
{
    const HostCase& row = GetParam();
    ActionHeader header;
    header.actionName = "Test Action";
    header.optionsNib = row.optionsNib;
    header.skipValidation = row.skipValidation;
    const auto actionFile = std::make_shared<ActionFile>(header);
    auto gridAction = std::make_shared<GridAction>();
    // The value present before editing; each row expects it to survive the save.
    gridAction->setExtraVariables({{"path", "/srv/in"}});

    QWidget contentView;
    new QVBoxLayout(&contentView);
    ActionOptionsController host(&contentView);
    host.setGridAction(gridAction);
    host.showOptionsForActionFile(actionFile, ActionConfigType::Edit);

    EXPECT_EQ(host.optionsViewController() != nullptr, !row.optionsNib.isEmpty());
    EXPECT_EQ(host.validateFields(), row.validates);
    // Saving is expected to succeed even in the row whose validation fails: checking first is left
    // to the caller of saveOptions().
    EXPECT_TRUE(host.saveOptions(*gridAction));
    EXPECT_EQ(gridAction->extraVariables(), row.savedValues);
}

// The last two rows share the pane and differ only in the skip flag. The verdict turns from false
// to true while the saved values stay the same, so the flag affects validation alone.
INSTANTIATE_TEST_SUITE_P(
    Panes,
    ActionOptionsHost,
    ::testing::Values(
        HostCase {"NoPane", "", false, true, {{"path", "/srv/in"}}},
        HostCase {"RejectingPane", kRejectingPane, false, false, {{"path", "/srv/in"}, {"saved_by_pane", "1"}}},
        HostCase {"SkipValidation", kRejectingPane, true, true, {{"path", "/srv/in"}, {"saved_by_pane", "1"}}}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

} // namespace
