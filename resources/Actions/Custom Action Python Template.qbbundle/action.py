# Quillbin Action Info
# Name: Custom Action Python Template
# Description: A starting point for an action of your own, written in Python.
# Handles: Files, Text
# Events: Clicked, Dragged
# Creator: Quillbin
# URL: https://velmora.com/quillbin
# SkipConfig: Yes
# RunsSandboxed: Yes
# Version: 1.0
# MinQuillbinVersion: 4.0

# This is your action's script. Quillbin runs it through its runner, which has read what was
# dropped and changed into this bundle's folder; it then calls clicked or dragged below,
# depending on what the user did with the grid item. The quillbin module talks to Quillbin.
# Change anything you like, and keep other modules your action needs beside this one.

# What the action was given:
#   quillbin.items()          the dropped file paths, or the one dropped text
#   quillbin.dragged_type()   "files" or "text"
#   quillbin.key_modifiers()  "Option", "Command", "Shift" or "Control" when one was held
#   quillbin.option(name)     an option value saved for this grid item

# What it can tell Quillbin while it runs and when it is done:
#   quillbin.begin_message(text), quillbin.progress(percent) and quillbin.determinate(True)
#   show a progress row on the grid.
#   quillbin.text(result) or quillbin.url(address) puts the result on the clipboard, and
#   quillbin.no_result() ends the task without one.
#   quillbin.fail(message) and quillbin.error(message) end it as a failure; an exception
#   does too, and its traceback shows in the action console.
#   More: quillbin.select_folder(prompt), quillbin.alert(message),
#   quillbin.save_value(name, value), quillbin.add_to_dropbar(paths),
#   quillbin.run_command(argv) and quillbin.http_request(url), all described in
#   lib/quillbin/__init__.py in Quillbin's own Actions folder.
#   Anything else printed to standard output shows in the action console in red.

import os

import quillbin


def clicked():
    # Runs when the grid item is clicked.
    quillbin.alert("Drop files or text on this action to run it.", "Hello")


def dragged():
    # Runs when files or text are dropped on the grid item.
    items = quillbin.items()
    quillbin.begin_message("Looking at %d item(s)" % len(items))
    quillbin.determinate(True)
    lines = []
    for index, item in enumerate(items):
        quillbin.progress((index + 1) * 100 / len(items))
        lines.append(os.path.basename(item) if quillbin.dragged_type() == "files" else item)
    # The result goes to the clipboard and into Recently Shared.
    quillbin.text("\n".join(lines))
