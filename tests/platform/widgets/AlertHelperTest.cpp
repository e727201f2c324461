/*
 * Covers alerts both ways they can go: to a recorder that answers them without a dialog, and to a
 * real message box. While an AlertRecorder is alive, opened alerts land in its list and are
 * answered from a queue of button indexes. An AlertWatch picks out the first alert shown during
 * its own lifetime. Without a recorder the tests look for the visible QMessageBox among the
 * application's windows, press one of its buttons and wait for the callback with that button's
 * index.
 */
#include "platform/gui/AlertHelper.h"

#include "platform/gui/AlertWatch.h"
#include "support/WaitFor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct RecordedAlertCase
{
    const char* label;
    std::function<void()> show;
    AlertHelper::Alert expected;
};

class RecordedAlerts : public ::testing::TestWithParam<RecordedAlertCase>
{
};

TEST_P(RecordedAlerts, AreLoggedAndAnsweredWithoutADialog)
{
    const RecordedAlertCase& row = GetParam();
    // The recorder has to exist before the alert is shown, since its presence is what keeps a
    // dialog from opening.
    AlertRecorder recorder;

    row.show();

    ASSERT_EQ(recorder.alerts().size(), 1u);
    const AlertHelper::Alert& alert = recorder.alerts().front();
    EXPECT_EQ(alert.style, row.expected.style);
    EXPECT_EQ(alert.title, row.expected.title);
    EXPECT_EQ(alert.message, row.expected.message);
    EXPECT_EQ(alert.buttons, row.expected.buttons);
    // Looks through all windows of the application, so a box left open in addition to the recorded
    // alert would also fail the row.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMessageBox*>(widget) && widget->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    AlertHelper,
    RecordedAlerts,
    ::testing::Values(
        RecordedAlertCase {"Plain",
                           [] { AlertHelper::showAlertWithTitle("Installed", "The action is ready."); },
                           {AlertHelper::Style::Informational, "Installed", "The action is ready.", {"OK"}}},
        RecordedAlertCase {"CriticalWithoutMessage",
                           [] { AlertHelper::showCriticalAlertWithTitle("Upload failed"); },
                           {AlertHelper::Style::Critical, "Upload failed", {}, {"OK"}}},
        RecordedAlertCase {
            "OwnButtons",
            [] {
                AlertHelper::open(
                    {AlertHelper::Style::Informational, "Replace the action?", {}, {"Replace", "Cancel"}});
            },
            {AlertHelper::Style::Informational, "Replace the action?", {}, {"Replace", "Cancel"}}},
        RecordedAlertCase {"NoButtonsMeansOK",
                           [] {
                               // An empty button list is filled in on the way: the alert goes in
                               // with no buttons and is recorded with a single OK.
                               AlertHelper::open({AlertHelper::Style::Critical, {}, "Details", {}});
                           },
                           {AlertHelper::Style::Critical, {}, "Details", {"OK"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AlertRecorder, AnswersWithTheFirstButtonOnceTheScriptIsUsedUp)
{
    AlertRecorder recorder;
    // One answer is scripted for two alerts. The first open takes the queued 2, the second finds
    // the queue empty and gets 0, the index of button A. Both answers are compared right after the
    // calls, so the recorder must reply before open returns.
    recorder.queueAnswer(2);
    const AlertHelper::Alert alert {AlertHelper::Style::Informational, "Choose", {}, {"A", "B", "C"}};

    std::vector<int> answers;
    const auto answered = [&answers](int pressed) {
        answers.push_back(pressed);
    };

    AlertHelper::open(alert, answered);
    AlertHelper::open(alert, answered);

    EXPECT_EQ(answers, (std::vector<int> {2, 0}));
    EXPECT_EQ(recorder.alerts().size(), 2u);
}

// A request handler learns which alert its request met, and only the alerts shown while it handled it.
TEST(AlertWatch, NotesTheFirstAlertShownWhileItLives)
{
    // The recorder spans the whole test and keeps the alerts from opening dialogs while the
    // watches come and go.
    AlertRecorder recorder;
    AlertHelper::showAlertWithTitle("Before");
    std::optional<AlertHelper::Alert> outerAlert;
    std::optional<AlertHelper::Alert> innerAlert;
    {
        // Watches nest without disturbing each other. The outer one sees First, Second and Third
        // but keeps First, while the inner one sees only Second. The results are copied out
        // because both watches end before the checks.
        const AlertWatch outer;
        EXPECT_FALSE(outer.firstAlert());
        AlertHelper::showCriticalAlertWithTitle("First", "What went wrong.");
        {
            const AlertWatch inner;
            AlertHelper::showAlertWithTitle("Second");
            innerAlert = inner.firstAlert();
        }
        AlertHelper::showAlertWithTitle("Third");
        outerAlert = outer.firstAlert();
    }
    const AlertWatch after;
    AlertHelper::showAlertWithTitle("After");

    ASSERT_TRUE(outerAlert);
    EXPECT_EQ(outerAlert->title, "First");
    // The text joins title and message with a blank line; with no message, as for Second, it is
    // the title alone.
    EXPECT_EQ(outerAlert->text(), "First\n\nWhat went wrong.");
    ASSERT_TRUE(innerAlert);
    EXPECT_EQ(innerAlert->text(), "Second");
    ASSERT_TRUE(after.firstAlert());
    EXPECT_EQ(after.firstAlert()->title, "After");
    // Before, First, Second, Third and After make five: being noted by a watch does not take an
    // alert away from the recorder.
    EXPECT_EQ(recorder.alerts().size(), 5u);
}

// Holds what the box displayed, copied while it is open, because the box goes away once it is
// answered.
struct ShownAlert
{
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Hidden boxes are skipped, so a null result means that no alert is on screen. The test relies on
// this both to find the box and to see it close.
QMessageBox* shownMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

struct MessageBoxCase
{
    const char* label;
    AlertHelper::Alert alert;
    QString pressed;
    QMessageBox::Icon icon;
    int expectedAnswer;
};

class MessageBoxAlerts : public ::testing::TestWithParam<MessageBoxCase>
{
};

TEST_P(MessageBoxAlerts, ShowTitleMessageIconAndButtons)
{
    const MessageBoxCase& row = GetParam();
    ShownAlert shown;
    std::optional<int> answer;
    AlertHelper::open(row.alert, [&answer](int pressed) { answer = pressed; });
    // Shown, and not waited for: the caller is already back.
    EXPECT_FALSE(answer);
    QMessageBox* box = shownMessageBox();
    ASSERT_NE(box, nullptr);
    shown.text = box->text();
    shown.informativeText = box->informativeText();
    shown.icon = box->icon();
    QAbstractButton* toPress = nullptr;
    // The button is found by its label because Qt arranges message box buttons by platform
    // convention, not by the order in the alert.
    for (QAbstractButton* button : box->buttons()) {
        shown.buttons.append(button->text());
        if (button->text() == row.pressed)
            toPress = button;
    }
    ASSERT_NE(toPress, nullptr);
    toPress->click();

    // The click may be answered through the event loop, so the answer is waited for before it is
    // read.
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, row.expectedAnswer);
    EXPECT_TRUE(waitFor([] { return shownMessageBox() == nullptr; })) << "an answered alert goes away";

    EXPECT_EQ(shown.text, row.alert.title);
    EXPECT_EQ(shown.informativeText, row.alert.message);
    EXPECT_EQ(shown.icon, row.icon);
    // Both lists are sorted before comparing, as only the set of labels matters here and not their
    // order on screen.
    QStringList sortedShown = shown.buttons;
    QStringList sortedWanted = row.alert.buttons;
    sortedShown.sort();
    sortedWanted.sort();
    EXPECT_EQ(sortedShown, sortedWanted);
}

// The expected answer is the position in the alert's own list: pressing Cancel in {Replace,
// Cancel} gives 1, wherever the box places that button.
INSTANTIATE_TEST_SUITE_P(
    AlertHelper,
    MessageBoxAlerts,
    ::testing::Values(MessageBoxCase {"Informational",
                                      {AlertHelper::Style::Informational, "Installed", "The action is ready.", {"OK"}},
                                      "OK",
                                      QMessageBox::Information,
                                      0},
                      MessageBoxCase {"CriticalWithoutMessage",
                                      {AlertHelper::Style::Critical, "Upload failed", {}, {"OK"}},
                                      "OK",
                                      QMessageBox::Critical,
                                      0},
                      MessageBoxCase {
                          "SecondButton",
                          {AlertHelper::Style::Critical, "Replace it?", "It exists.", {"Replace", "Cancel"}},
                          "Cancel",
                          QMessageBox::Critical,
                          1}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
