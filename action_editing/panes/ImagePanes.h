#pragma once

// The panes of the actions that convert, resize, compress or upload images.
namespace ImagePanes {

void registerPanes();

} // namespace ImagePanes
