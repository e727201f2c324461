/*
 * Tells whether a modifier key is held by testing one Qt flag in the state a replaceable source
 * reports.
 */
#include "ModifierKeys.h"

#include <QGuiApplication>

namespace ModifierKeys {

namespace {

// The static inside the function is made on first use, whatever the order of start-up.
std::function<Qt::KeyboardModifiers()>& source()
{
    static std::function<Qt::KeyboardModifiers()> installed;
    return installed;
}

bool isDown(Qt::KeyboardModifier modifier)
{
    const Qt::KeyboardModifiers held = source() ? source()() : QGuiApplication::queryKeyboardModifiers();
    return held.testFlag(modifier);
}

} // namespace

bool isOptionKeyDown()
{
    return isDown(Qt::AltModifier);
}

bool isCommandKeyDown()
{
    return isDown(Qt::ControlModifier);
}

bool isShiftKeyDown()
{
    return isDown(Qt::ShiftModifier);
}

bool isControlKeyDown()
{
    return isDown(Qt::MetaModifier);
}

void setKeyboardModifiersSource(std::function<Qt::KeyboardModifiers()> newSource)
{
    source() = std::move(newSource);
}

} // namespace ModifierKeys
