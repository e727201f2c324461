#pragma once

// The panes that choose what an automation action runs, by their "OptionsNIB" names: "RunShortcut"
// and "CreateNote". Run AppleScript has no pane here: nothing on this system runs AppleScript.
namespace ScriptPanes {

void registerPanes();

} // namespace ScriptPanes
