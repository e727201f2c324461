#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QWidget;

// Waiting for a closing window to give the keyboard back to the window the user works in: for it to
// leave the screen (after its closing animation) and for the keyboard focus to leave it, which the
// window manager hands to the window below a moment later. Main thread only.
namespace KeyboardHandback {

// Calls `then` once both have happened, or once the limit has passed, whichever comes first; at the
// next turn of the event loop when they already have or when there is no window. Never after the
// context has gone.
void wait(QWidget* window, std::chrono::milliseconds limit, QObject* context, std::function<void()> then);

} // namespace KeyboardHandback
