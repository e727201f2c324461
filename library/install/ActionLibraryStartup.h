#pragma once

// The action library's part of the application's start: removes the temporary folders a crash left
// behind, makes the shared installer and connects the engine's install requests (drops on "Add to
// Grid", the Develop Action dialog) to it.
namespace ActionLibraryStartup {

void applicationDidFinishLaunching();

} // namespace ActionLibraryStartup
