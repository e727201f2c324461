#pragma once

#include <QString>

#include <functional>

// How an SFTP run's work thread reaches the main thread, where alerts, notifications and sounds
// live. Work posted from one thread runs in the order posted, after the action's reports made before.
namespace SFTPMainThread {

void post(std::function<void()> work);
// A critical alert with one "OK", 0.5 s after this call; the run does not wait for it.
void showCriticalAlertLater(const QString& title, const QString& message);
// Puts the question on the main thread, which answers through the callback it is given (an alert's
// answer comes on a later turn), and blocks the work thread until the answer is there.
bool ask(std::function<void(std::function<void(bool answer)> answer)> question);

} // namespace SFTPMainThread
