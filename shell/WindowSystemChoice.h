#pragma once

// The grid stands under the tray item, watches drags across the whole screen and grabs its hot keys:
// all of it needs X11, natively or through XWayland. A Wayland session often asks every Qt program
// for its Wayland platform (QT_QPA_PLATFORM=wayland), under which the grid would become an ordinary
// window the compositor places and tiles; that wish is set aside while an X server answers. The
// platforms that show no windows on any display (offscreen, minimal) are kept as asked.
namespace WindowSystemChoice {

// Sets QT_QPA_PLATFORM for the application before Qt starts. False, having said that Quillbin needs
// an X server, when it would run on X11 and none answers.
bool chooseX11();

} // namespace WindowSystemChoice
