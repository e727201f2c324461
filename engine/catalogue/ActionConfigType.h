#pragma once

// What a configuration window does with its grid action: adds a new one for a catalogue entry, or
// edits one already on the grid. The numbers are those the action library's update check keeps
// while it decides whether to reopen the window.
enum class ActionConfigType {
    Add = 1,
    Edit = 2,
};
