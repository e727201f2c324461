/*
 * Hands the engine one factory per built-in action type, under the class name the engine knows it
 * by. No action object exists until a factory is called.
 */
#include "BuiltInActionsStartup.h"

#include "builtin_actions/images/ConvertImages.h"
#include "builtin_actions/images/ResizeImages.h"
#include "builtin_actions/sftp/SFTPUpload.h"
#include "builtin_actions/shortcut/RunShortcut.h"
#include "builtin_actions/workspace/MoveToTrash.h"
#include "builtin_actions/workspace/OpenApplication.h"
#include "builtin_actions/workspace/OpenURL.h"
#include "engine/catalogue/BuiltInActionClasses.h"

#include <memory>

namespace BuiltInActionsStartup {

namespace {

// Action must be constructible without arguments. The factory captures nothing, since the template
// argument fixes the type, and whoever calls it owns the new object.
template<typename Action>
void registerAction(const char* className)
{
    BuiltInActionClasses::registerClass(QLatin1String(className), [] { return std::make_unique<Action>(); });
}

} // namespace

void applicationDidFinishLaunching()
{
    // The string is not derived from the type, so renaming a class leaves the name the engine uses
    // unchanged until the string is edited too.
    registerAction<OpenApplication>("OpenApplication");
    registerAction<OpenURL>("OpenURL");
    registerAction<MoveToTrash>("MoveToTrash");
    registerAction<RunShortcut>("RunShortcut");
    registerAction<SFTPUpload>("SFTPUpload");
    registerAction<ResizeImages>("ResizeImages");
    registerAction<ConvertImages>("ConvertImages");
}

} // namespace BuiltInActionsStartup
