#include "ActionEditingStartup.h"

namespace ActionEditingStartup {

void applicationDidFinishLaunching() { }

} // namespace ActionEditingStartup
