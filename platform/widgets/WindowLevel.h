#pragma once

// How high a window of ours stands among the application's windows that stay above all others, in
// order: a window of a higher level is always above one of a lower level. X11 knows only "above", so
// WindowLevels re-raises the windows in this order whenever one of them changes level or appears.
enum class WindowLevel {
    // Every transparent window on creation, and a grid window after each change of its frame.
    MainMenu = 24,
    // The main grid's input, and the pinned grid window once open.
    Status = 25,
    // The main grid window once open.
    AboveStatus = 26,
    // The Drop Bar's preview, which must come in front of the grid it was opened from.
    Preview = 27,
    // The grid's add-action menu, which opens over the grid.
    PopUpMenu = 101,
    // The description beside a row of that menu.
    PopUpMenuPopover = 102,
};
