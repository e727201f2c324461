#pragma once

// What the application does for the Drop Bar at launch, once the promised-files and saved-text
// folders exist.
namespace DropbarStartup {

// Lets the engine reach the Drop Bar (a script's "Complete_Add_Dropbar", removing a stack's grid
// action), then empties the temporary folders when no stack is stored and drops thumbnails of
// stacks that are gone.
void applicationDidFinishLaunching();

} // namespace DropbarStartup
