# Quillbin Action Info
# Name: Rename & Copy Files
# Description: Asks for a new name for each dropped file or folder, then copies it into the chosen folder under that name.
# Handles: Files
# Events: Clicked, Dragged
# Creator: Quillbin
# URL: https://velmora.com/quillbin
# OptionsNIB: ChooseFolderRename
# UseSelectedItemNameAndIcon: Yes
# RunsSandboxed: Yes
# Version: 1.0
# MinQuillbinVersion: 4.0

require 'quillbin/folder_actions'

def dragged
  Quillbin::FolderActions.dragged(move: false, rename: true)
end

def clicked
  Quillbin::FolderActions.clicked
end
