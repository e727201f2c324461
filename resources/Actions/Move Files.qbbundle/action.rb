# Quillbin Action Info
# Name: Move Files
# Description: Moves the dropped files and folders into the chosen folder; a drop made as a copy copies them.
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
  Quillbin::FolderActions.dragged(move: true, rename: false)
end

def clicked
  Quillbin::FolderActions.clicked
end
