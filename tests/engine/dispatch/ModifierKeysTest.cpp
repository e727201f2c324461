/*
 * Checks that each key question answers to one Qt modifier: Option to Alt, Command to Control,
 * Shift to Shift and Control to Meta. The held keys come from a replaceable source, so no keyboard
 * is involved. Combined flags must answer for each of their keys, and an unrelated flag for none.
 */
#include "engine/dispatch/ModifierKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(ModifierKeys, EachNameReadsItsKeyOfThisDesktop)
{
    const struct
    {
        Qt::KeyboardModifiers held;
        bool option;
        bool command;
        bool shift;
        bool control;
    } cases[] = {
        {Qt::NoModifier, false, false, false, false},
        {Qt::AltModifier, true, false, false, false},
        {Qt::ControlModifier, false, true, false, false},
        {Qt::ShiftModifier, false, false, true, false},
        {Qt::MetaModifier, false, false, false, true},
        {Qt::AltModifier | Qt::ShiftModifier, true, false, true, false},
        {Qt::KeypadModifier, false, false, false, false},
    };
    for (const auto& testCase : cases) {
        ModifierKeys::setKeyboardModifiersSource([&] { return testCase.held; });
        const int held = testCase.held.toInt();
        EXPECT_EQ(ModifierKeys::isOptionKeyDown(), testCase.option) << held;
        EXPECT_EQ(ModifierKeys::isCommandKeyDown(), testCase.command) << held;
        EXPECT_EQ(ModifierKeys::isShiftKeyDown(), testCase.shift) << held;
        EXPECT_EQ(ModifierKeys::isControlKeyDown(), testCase.control) << held;
    }
    // The last function refers to a row of the local table, so it must not stay installed.
    ModifierKeys::setKeyboardModifiersSource(nullptr);
}

} // namespace
