#pragma once

// Makes the built-in actions the engine runs by class name known to it.
namespace BuiltInActionsStartup {

// Registers every built-in action class; called once by the application at start-up.
void applicationDidFinishLaunching();

} // namespace BuiltInActionsStartup
