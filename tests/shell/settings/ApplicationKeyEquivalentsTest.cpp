/*
 * Checks which key combinations are application commands and that they work whatever widget has
 * the keyboard. A table tests commandForKey by itself; the fixture then sends real key events to a
 * focused text field and looks for the command's effect. The field must stay empty, which shows
 * that the key was taken before the field saw it.
 */
#include "shell/ApplicationKeyEquivalents.h"

#include "SettingsFixture.h"
#include "engine_windows/console/DebugConsoleController.h"
#include "grid/controller/GridController.h"

#include <QLineEdit>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

using Command = ApplicationKeyEquivalents::Command;

// Extra modifiers do no harm: Ctrl+Alt+comma still shows the settings and Ctrl+Shift+R still
// reloads. A missing one does, so D needs both Ctrl and Shift.
TEST(ApplicationKeyEquivalentsTable, CtrlCommaCtrlRAndCtrlShiftDAreTheOnlyKeys)
{
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        Command expected;
    } cases[] = {
        {Qt::Key_Comma, Qt::ControlModifier, Command::ShowSettings},
        {Qt::Key_Comma, Qt::ControlModifier | Qt::AltModifier, Command::ShowSettings},
        {Qt::Key_Comma, Qt::NoModifier, Command::None},
        {Qt::Key_R, Qt::ControlModifier, Command::ReloadGrid},
        {Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, Command::ReloadGrid},
        {Qt::Key_R, Qt::MetaModifier, Command::None},
        {Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, Command::ShowDebugConsole},
        {Qt::Key_D, Qt::ControlModifier, Command::None},
        {Qt::Key_D, Qt::ShiftModifier, Command::None},
        {Qt::Key_A, Qt::ControlModifier, Command::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationKeyEquivalents::commandForKey(c.key, c.modifiers), c.expected)
            << QKeySequence(c.key | c.modifiers).toString().toStdString();
}

class ApplicationKeysTest : public SettingsFixture
{
protected:
    ApplicationKeysTest()
    {
        // Whatever window has the keyboard: here a text field, which takes most keys for itself.
        m_field.show();
        m_field.setFocus();
    }

    QLineEdit m_field;
};

TEST_F(ApplicationKeysTest, TheKeysReachTheApplicationBeforeTheFocusedWidget)
{
    QTest::keyClick(&m_field, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(window());
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), "General");
    EXPECT_TRUE(m_field.text().isEmpty()) << "the key went no further";

    GridController* grid = m_delegate->gridController();
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        // Runs what an earlier round left waiting, so that the count taken next is a clean base
        // and the key must add exactly one.
        m_scheduler.runScheduled(GridController::kReloadFadeDelay);
        const int pending = m_scheduler.pending(GridController::kReloadFadeDelay);
        QTest::keyClick(&m_field, Qt::Key_R, modifiers);
        EXPECT_TRUE(grid->reloadingWithFade());
        EXPECT_EQ(m_scheduler.pending(GridController::kReloadFadeDelay), pending + 1) << "a rebuild after the fade";
        EXPECT_TRUE(m_field.text().isEmpty());
    }

    QTest::keyClick(&m_field, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(DebugConsoleController::sharedDebugConsoleController().isVisible());
    // The console is shared by the process and would otherwise stay on screen for later tests.
    DebugConsoleController::sharedDebugConsoleController().hide();
}

} // namespace
