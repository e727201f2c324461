#include "DropbarTestEnvironment.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarStackCommands.h"
#include "grid/dropbar/DropbarStacks.h"
#include "platform/widgets/TextFieldAlert.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <optional>

using namespace DropbarKeys;

namespace {

class DropbarRenameTest : public DropbarTest
{
protected:
    // Makes the stack at that position the one the commands act on, as hovering it does.
    void hover(qsizetype position) { dropbar().setCurrentGridAction(dropbar().dropBarGridActions().at(position)); }
    static TextFieldAlert* openAlert()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* alert = qobject_cast<TextFieldAlert*>(window);
            if (alert && alert->isVisible())
                return alert;
        }
        return nullptr;
    }
    // Types into the alert's field and presses Return (true) or Escape (false), as the user does.
    static void answer(TextFieldAlert* alert, const QString& typed, bool ok)
    {
        QTest::keyClicks(alert->textField(), typed);
        QTest::keyClick(alert->textField(), ok ? Qt::Key_Return : Qt::Key_Escape);
    }
    std::optional<QString> storedName(qsizetype position) const
    {
        const QVariantMap stack = storedStacks().at(position - 1).toMap();
        return DropbarStacks::hasName(stack) ? std::optional(stack.value(kName).toString()) : std::nullopt;
    }
};

struct RenameCase
{
    const char* label;
    QString typed;
    bool ok;
    std::optional<QString> stored;
};

class RenameCases : public DropbarRenameTest, public ::testing::WithParamInterface<RenameCase>
{
};

TEST_P(RenameCases, StoresWhatTheAlertAnswers)
{
    const RenameCase& c = GetParam();
    ASSERT_TRUE(addAndWait({url(desktopFile("a.txt")), url(desktopFile("b.txt"))}));
    hover(1);
    dropbar().stackCommands().renameStack();
    TextFieldAlert* alert = openAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->windowTitle(), "Enter name:");
    EXPECT_EQ(alert->textField()->size(), QSize(200, 24));
    EXPECT_TRUE(alert->textField()->text().isEmpty());
    answer(alert, c.typed, c.ok);
    EXPECT_TRUE(waitFor([] { return !openAlert(); }));
    EXPECT_EQ(storedName(1), c.stored) << c.label;
}

const RenameCase kRenameCases[] = {
    {"a name", "Tax papers", true, QString("Tax papers")},
    {"an empty name is kept as a name", "", true, QString("")},
    {"cancelled", "Tax papers", false, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Answers, RenameCases, ::testing::ValuesIn(kRenameCases));

TEST_F(DropbarRenameTest, ATextStackIsNotNamed)
{
    DropbarAddRequest request;
    request.texts = {"hello"};
    ASSERT_TRUE(addAndWait(std::move(request)));
    hover(1);
    dropbar().stackCommands().renameStack();
    EXPECT_FALSE(openAlert());
}

// The stacks move while the alert is open (a stack in front is removed, as `qb remove 1` does): the
// name lands on the stack that was asked about, which has another id by then.
TEST_F(DropbarRenameTest, TheNameLandsOnItsStackAfterTheStacksMoved)
{
    ASSERT_TRUE(addAndWait({url(desktopFile("named.txt"))}));
    ASSERT_TRUE(addAndWait({url(desktopFile("front.txt"))}));
    hover(2);
    dropbar().stackCommands().renameStack();
    TextFieldAlert* alert = openAlert();
    ASSERT_TRUE(alert);

    dropbar().removeItems(GridAction::kDropBarId + 1, true);
    dropbar().prepareDropbar(false);
    answer(alert, "Mine", true);
    ASSERT_EQ(stackTitles(), QStringList({"named.txt"}));
    EXPECT_EQ(storedName(1), QString("Mine"));
}

// A grid action from before a rebuild may carry an id that names another stack now.
TEST_F(DropbarRenameTest, AStackFromBeforeARebuildIsNotActedOn)
{
    ASSERT_TRUE(addAndWait({url(desktopFile("a.txt"))}));
    ASSERT_TRUE(addAndWait({url(desktopFile("b.txt"))}));
    hover(1);
    dropbar().prepareDropbar(false);
    dropbar().stackCommands().renameStack();
    EXPECT_FALSE(openAlert());
}

} // namespace
