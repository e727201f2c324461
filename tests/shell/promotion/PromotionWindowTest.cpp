/*
 * Drives the promotion window with simulated clicks and keys and checks what it answers to a
 * launch that waits for it. showOnLaunchWithCompletion opens the window and takes a callback,
 * which gets true when the window is merely closed and false when the user leaves for the upgrade
 * page. The controller is shared by the whole process, so the tests end by resetting it; otherwise
 * the next one would start with this one's window.
 */
#include "engine/catalogue/FakeDesktop.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/UserDefaults.h"
#include "shell/promotion/Quillbin5PromotionIcon.h"
#include "shell/promotion/Quillbin5PromotionView.h"
#include "shell/promotion/Quillbin5PromotionWindow.h"
#include "shell/promotion/Quillbin5PromotionWindowController.h"
#include "support/BareDesktop.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>

namespace {

struct Closing
{
    const char* name;
    // How the user closes the window.
    std::function<void(Quillbin5PromotionView&)> close;
    bool continueLaunch;
    // The arguments xdg-open must have been started with; empty means it must not have been
    // started.
    QStringList opened;
};

const QString kUpgradePage = QStringLiteral("https://example.test/upgrade");

class PromotionWindowTest : public ::testing::TestWithParam<Closing>
{
protected:
    PromotionWindowTest()
        : m_desktop(m_home.root() + "/desktop", m_home.dataHome())
    {
        // The members are built before this body runs, so these settings are written with the
        // temporary home already in place.
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        defaults.setValue("Quillbin5UpgradePageAddress", kUpgradePage);
        // The third counted launch, when the promotion first opens.
        defaults.setValue("Quillbin5PromotionLaunchCount", qint64(2));
    }
    // Runs before the members are destroyed, so the controller goes while the temporary home and
    // the fake desktop still exist.
    ~PromotionWindowTest() override { Quillbin5PromotionWindowController::resetShared(); }

    Quillbin5PromotionWindowController& controller() { return Quillbin5PromotionWindowController::shared(); }

    // Must stay declared before m_desktop, whose constructor takes its paths from it.
    TemporaryHome m_home;
    FakeDesktop m_desktop;
};

TEST_P(PromotionWindowTest, LaunchGoesOnOnceTheWindowClosesUnlessTheUserLeftToUpgrade)
{
    std::optional<bool> answer;
    // Counted apart from the answer, since a second call with the same value would leave the
    // answer looking right.
    int answers = 0;
    controller().showOnLaunchWithCompletion([&](bool continueLaunch) {
        answer = continueLaunch;
        ++answers;
    });
    ASSERT_TRUE(controller().window()->isVisible());
    ASSERT_TRUE(controller().view());
    // Stored as soon as the window shows, not when it closes.
    EXPECT_EQ(UserDefaults::standardUserDefaults().value("HasShownQuillbin5Promotion"), QVariant(true));
    // The answer waits for the window.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer);

    GetParam().close(*controller().view());
    // The answer may come only after the closing call has returned, so it is waited for.
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, GetParam().continueLaunch);
    EXPECT_FALSE(controller().window()->isVisible());
    // The view is gone once the window has closed, so a pointer to it must not be kept past that
    // point.
    EXPECT_FALSE(controller().view());
    // xdg-open runs as a process of its own and may record its arguments late. Rows that expect no
    // launch skip the wait, as it could not be met.
    if (!GetParam().opened.isEmpty()) {
        ASSERT_TRUE(m_desktop.waitForLaunches("xdg-open", 1));
    }
    EXPECT_EQ(m_desktop.recordedArguments("xdg-open"), GetParam().opened);
    // One more turn of the event loop lets a second, queued answer arrive before the count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 1);
}

// Finds the button by its object name. A failed ASSERT returns from this function only, so the
// calling test carries on after a missing button, though it is marked as failed.
void click(Quillbin5PromotionView& view, const char* button)
{
    QPushButton* found = view.findChild<QPushButton*>(button);
    ASSERT_TRUE(found);
    QTest::mouseClick(found, Qt::LeftButton);
}

INSTANTIATE_TEST_SUITE_P(
    Closings,
    PromotionWindowTest,
    ::testing::Values(
        Closing {"NotNow", [](Quillbin5PromotionView& view) { click(view, "notNowButton"); }, true, {}},
        Closing {"Escape", [](Quillbin5PromotionView& view) { QTest::keyClick(&view, Qt::Key_Escape); }, true, {}},
        Closing {"CloseButton", [](Quillbin5PromotionView& view) { view.window()->close(); }, true, {}},
        Closing {
            "UpgradeNow", [](Quillbin5PromotionView& view) { click(view, "upgradeNowButton"); }, false, {kUpgradePage}},
        Closing {"Return",
                 [](Quillbin5PromotionView& view) { QTest::keyClick(&view, Qt::Key_Return); },
                 false,
                 {kUpgradePage}}),
    [](const ::testing::TestParamInfo<Closing>& info) { return info.param.name; });

// Without a program to open the page, the user hears why and the window stays for "Not Now".
TEST(PromotionWindow, UpgradeNowWithNothingToOpenThePageSaysWhyAndKeepsTheWindow)
{
    TemporaryHome home;
    const BareDesktop desktop(home.root());
    // The failure under test is xdg-open finding nothing to open the page with, so xdg-open itself
    // has to be there.
    ASSERT_TRUE(desktop.hasOpener()) << "the system has xdg-open";
    // In place before the click, so that it catches the alert the click leads to.
    AlertRecorder alerts;
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setValue("Quillbin5UpgradePageAddress", kUpgradePage);
    defaults.setValue("Quillbin5PromotionLaunchCount", qint64(2));
    Quillbin5PromotionWindowController& controller = Quillbin5PromotionWindowController::shared();
    std::optional<bool> answer;
    controller.showOnLaunchWithCompletion([&](bool continueLaunch) { answer = continueLaunch; });
    ASSERT_TRUE(controller.view());

    click(*controller.view(), "upgradeNowButton");
    ASSERT_TRUE(waitFor([&] { return !alerts.alerts().empty(); }));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts().front().title, "Could not open " + kUpgradePage);
    EXPECT_TRUE(alerts.alerts().front().message.contains(BareDesktop::kNoMethod))
        << alerts.alerts().front().message.toStdString();
    // Gives a wrongly queued close or answer the chance to show itself before the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_FALSE(answer);

    ASSERT_TRUE(controller.view());
    // The failed attempt must not have used up the callback: this second click still answers the
    // launch, with true.
    click(*controller.view(), "notNowButton");
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    Quillbin5PromotionWindowController::resetShared();
}

TEST(PromotionWindow, TickingDontShowAgainIsStoredAtOnceAndClosesNothing)
{
    TemporaryHome home;
    UserDefaults::standardUserDefaults().setValue("AnimateGrid", true);
    Quillbin5PromotionWindowController& controller = Quillbin5PromotionWindowController::shared();
    controller.showPromotion();
    auto* checkbox = controller.view()->findChild<QCheckBox*>("dontShowAgainCheckbox");
    ASSERT_TRUE(checkbox);
    // Clicks near the left edge, where the box is. The default is the widget's centre, which can
    // miss the box and its text when the layout stretches the widget.
    QTest::mouseClick(checkbox, Qt::LeftButton, {}, QPoint(4, checkbox->height() / 2));
    EXPECT_EQ(UserDefaults::standardUserDefaults().value("DontShowQuillbin5PromotionAgain"), QVariant(true));
    EXPECT_TRUE(controller.window()->isVisible());
    // Wrapped texts are laid out whole, one under the other.
    QWidget* note = controller.view()->findChild<QWidget*>("requirementNote");
    QWidget* notNow = controller.view()->findChild<QWidget*>("notNowButton");
    // Both places are mapped to the window so that they compare even under different parents. With
    // the note ending at 300, the button may start at 318 at the earliest.
    EXPECT_GE(notNow->mapTo(controller.window(), QPoint(0, 0)).y(),
              note->mapTo(controller.window(), QPoint(0, note->height())).y() + 18);
    EXPECT_GE(controller.window()->height(), controller.view()->height());
    // The icon animates only while it is on screen.
    Quillbin5PromotionIcon* icon = controller.view()->icon();
    EXPECT_TRUE(icon->isAnimating());
    controller.dismissPromotion();
    EXPECT_FALSE(icon->isAnimating());
    Quillbin5PromotionWindowController::resetShared();
}

TEST(PromotionWindow, TheIconStaysStillWhenAnimationsAreOff)
{
    TemporaryHome home;
    UserDefaults::standardUserDefaults().setValue("AnimateGrid", false);
    Quillbin5PromotionWindowController& controller = Quillbin5PromotionWindowController::shared();
    controller.showPromotion();
    EXPECT_FALSE(controller.view()->icon()->isAnimating());
    // Changed while the window is open, and checked without a turn of the event loop: the icon
    // must follow the setting at once.
    UserDefaults::standardUserDefaults().setValue("AnimateGrid", true);
    EXPECT_TRUE(controller.view()->icon()->isAnimating());
    Quillbin5PromotionWindowController::resetShared();
}

} // namespace
