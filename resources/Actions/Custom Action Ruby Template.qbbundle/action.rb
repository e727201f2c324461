# Quillbin Action Info
# Name: Custom Action Ruby Template
# Description: A starting point for an action of your own, written in Ruby.
# Handles: Files, Text
# Events: Clicked, Dragged
# Creator: Quillbin
# URL: https://velmora.com/quillbin
# SkipConfig: Yes
# RunsSandboxed: Yes
# Version: 1.0
# MinQuillbinVersion: 4.0

# This is your action's script. Quillbin runs it through its runner, which has loaded the
# Quillbin helper module, changed into this bundle's folder and read what was dropped; it
# then calls clicked or dragged below, depending on what the user did with the grid item.
# Change anything you like, and keep other files your action needs beside this one.

# What the action was given:
#   Quillbin.items          the dropped file paths, or the one dropped text
#   Quillbin.dragged_type   "files" or "text"
#   Quillbin.key_modifiers  "Option", "Command", "Shift" or "Control" when one was held
#   Quillbin.option(name)   an option value saved for this grid item

# What it can tell Quillbin while it runs and when it is done:
#   Quillbin.begin_message(text), Quillbin.progress(percent) and Quillbin.determinate(true)
#   show a progress row on the grid.
#   Quillbin.text(result) or Quillbin.url(address) puts the result on the clipboard, and
#   Quillbin.no_result ends the task without one.
#   Quillbin.fail(message) and Quillbin.error(message) end it as a failure; an exception
#   does too, and its backtrace shows in the action console.
#   More: Quillbin.select_folder(prompt), Quillbin.alert(message), Quillbin.save_value(name,
#   value), Quillbin.add_to_dropbar(paths), Quillbin.run_command(argv) and
#   Quillbin.http_request(url), all described in lib/quillbin.rb in Quillbin's Actions folder.

def clicked
  # Runs when the grid item is clicked.
  Quillbin.alert('Drop files or text on this action to run it.', 'Hello')
end

def dragged
  # Runs when files or text are dropped on the grid item.
  items = Quillbin.items
  Quillbin.begin_message("Looking at #{items.length} item(s)")
  Quillbin.determinate(true)
  lines = items.each_with_index.map do |item, index|
    Quillbin.progress((index + 1) * 100 / items.length)
    Quillbin.dragged_type == 'files' ? File.basename(item) : item
  end
  # The result goes to the clipboard and into Recently Shared.
  Quillbin.text(lines.join("\n"))
end
