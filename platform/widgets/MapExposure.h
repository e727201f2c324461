#pragma once

class QWidget;

// Qt turns the X server's map notification of a window into a full exposure, paints the whole window
// for it and hands it over. The server's own Expose events for the same mapping arrive right behind
// and would have the whole window handed over again: one more upload of every pixel, and one more
// recomposition of the window's whole area by the compositor, while the first frame is on its way.
// The window's own first paint follows the mapping, so it covers what those events ask for; an Expose
// the server sends later (a window moved off this one, without a compositor) still reaches Qt. On other
// window systems it changes nothing.
namespace MapExposure {

// Call right after the window's show(). The window is made native if it is not yet.
void skipServerExposuresOfMapping(QWidget* window);

} // namespace MapExposure
