# Quillbin Action Info
# Name: Copy Files
# Description: Copies the dropped files and folders into the chosen folder.
# Handles: Files
# Events: Clicked, Dragged
# Creator: Quillbin
# URL: https://velmora.com/quillbin
# OptionsNIB: ChooseFolder
# UseSelectedItemNameAndIcon: Yes
# RunsSandboxed: Yes
# Version: 1.0
# MinQuillbinVersion: 4.0

require 'quillbin/folder_actions'

def dragged
  Quillbin::FolderActions.dragged(move: false, rename: false)
end

def clicked
  Quillbin::FolderActions.clicked
end
