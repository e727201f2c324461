#include "ActionEditingStartup.h"

#include "action_editing/panes/LoginPanes.h"

namespace ActionEditingStartup {

void applicationDidFinishLaunching()
{
    LoginPanes::registerPanes();
}

} // namespace ActionEditingStartup
