#pragma once

// Ends the application's event loop; what must be kept is saved on QCoreApplication::aboutToQuit.
// Unlike QCoreApplication::quit(), no window can refuse it: an alert that waits for one of its own
// buttons would otherwise keep the application running through the user's Quit or the session's end.
void quitApplication();
