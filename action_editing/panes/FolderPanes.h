#pragma once

// The panes that choose a folder or an application, and the file-changing actions' switches.
namespace FolderPanes {

void registerPanes();

} // namespace FolderPanes
