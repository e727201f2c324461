#include "engine/EngineHooks.h"

// Made of the engine and what it links, nothing above it: scripts/check-no-widgets reads which
// libraries it loads. It answers whether anything filled the engine's rename window, which nothing
// here does.
int main()
{
    return EngineHooks::shared().windows.openRenameWindow.isSet() ? 1 : 0;
}
