#pragma once

// Action editing's part of the application's start: makes its option panes known to the engine by
// the names actions give in "OptionsNIB". Registering makes no widget.
namespace ActionEditingStartup {

// Called once by the application at start-up.
void applicationDidFinishLaunching();

} // namespace ActionEditingStartup
