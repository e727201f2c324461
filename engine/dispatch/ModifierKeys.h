#pragma once

#include <Qt>

#include <functional>

// The state of the four modifier keys at the moment of asking, not the flags of some earlier event.
// The names scripts see map to this desktop's keys: Option is Alt, Command is Ctrl, Control is Meta
// and Shift is Shift.
namespace ModifierKeys {

bool isOptionKeyDown();
bool isCommandKeyDown();
bool isShiftKeyDown();
bool isControlKeyDown();

// Replaces QGuiApplication::queryKeyboardModifiers() as the source of the state (tests); an empty
// function restores it.
void setKeyboardModifiersSource(std::function<Qt::KeyboardModifiers()> source);

} // namespace ModifierKeys
