#include "platform/widgets/AlertHelper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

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
    AlertRecorder recorder;

    row.show();

    ASSERT_EQ(recorder.alerts().size(), 1u);
    const AlertHelper::Alert& alert = recorder.alerts().front();
    EXPECT_EQ(alert.style, row.expected.style);
    EXPECT_EQ(alert.title, row.expected.title);
    EXPECT_EQ(alert.message, row.expected.message);
    EXPECT_EQ(alert.buttons, row.expected.buttons);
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
                AlertHelper::runAlert(
                    {AlertHelper::Style::Informational, "Replace the action?", {}, {"Replace", "Cancel"}});
            },
            {AlertHelper::Style::Informational, "Replace the action?", {}, {"Replace", "Cancel"}}},
        RecordedAlertCase {"NoButtonsMeansOK",
                           [] {
                               AlertHelper::runAlert({AlertHelper::Style::Critical, {}, "Details", {}});
                           },
                           {AlertHelper::Style::Critical, {}, "Details", {"OK"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AlertRecorder, AnswersWithTheFirstButtonOnceTheScriptIsUsedUp)
{
    AlertRecorder recorder;
    recorder.queueAnswer(2);
    const AlertHelper::Alert alert {AlertHelper::Style::Informational, "Choose", {}, {"A", "B", "C"}};

    EXPECT_EQ(AlertHelper::runAlert(alert), 2);
    EXPECT_EQ(AlertHelper::runAlert(alert), 0);
    EXPECT_EQ(recorder.alerts().size(), 2u);
}

struct ShownAlert
{
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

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
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        shown.text = box->text();
        shown.informativeText = box->informativeText();
        shown.icon = box->icon();
        QAbstractButton* toPress = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            shown.buttons.append(button->text());
            if (button->text() == row.pressed)
                toPress = button;
        }
        ASSERT_NE(toPress, nullptr);
        toPress->click();
    });
    timer->start(0);

    EXPECT_EQ(AlertHelper::runAlert(row.alert), row.expectedAnswer);

    EXPECT_EQ(shown.text, row.alert.title);
    EXPECT_EQ(shown.informativeText, row.alert.message);
    EXPECT_EQ(shown.icon, row.icon);
    QStringList sortedShown = shown.buttons;
    QStringList sortedWanted = row.alert.buttons;
    sortedShown.sort();
    sortedWanted.sort();
    EXPECT_EQ(sortedShown, sortedWanted);
}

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
