#pragma once

class QWidget;

// Qt turns the X server's map notification of a window into a full exposure, paints the whole window
// for it and hands it over. The server's own Expose events for the same mapping arrive right behind
// and would have the whole window handed over again: one more upload of every pixel, and one more
// recomposition of the window's whole area by the compositor, while the first frame is on its way.
// An Expose the server makes later (a window moved off this one, without a compositor) still reaches
// Qt. Under a window manager that maps the window itself, the mapping mostly comes later, and then
// nothing is skipped. On other window systems it changes nothing.
namespace MapExposure {

// Call only right after a show() that mapped a hidden window: the whole paint that follows is what
// stands in for the exposures skipped.
void skipServerExposuresOfMapping(QWidget* window);

} // namespace MapExposure
