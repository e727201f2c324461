"""Helpers for Quillbin actions written in Python; quillbin.rb offers the same functions to Ruby
actions. The runner imports this package before the action, so an action writes
`import quillbin` and calls quillbin.items(), quillbin.progress(50), quillbin.text("done") ..."""

import os

from quillbin.channel import Channel

# A switch is on as the application reads one: after blanks, a sign and zeros, its text begins with
# one of these, so "1", "yes" and "true" are on and "0", "no" are off.
_ENABLED_STARTS = frozenset("YyTt123456789")

_description = None
_channel = None


class NotRunningError(RuntimeError):
    def __init__(self, message="Quillbin actions run through the runner, which supplies the task"):
        super().__init__(message)


def _start(description, channel=None):
    global _description, _channel
    _description = description
    _channel = channel or Channel()


def _started():
    return _description is not None


def _finish():
    _task_channel().finish()


def _task():
    if _description is None:
        raise NotRunningError()
    return _description


def _task_channel():
    if _channel is None:
        raise NotRunningError()
    return _channel


def _command(name, message):
    return _task_channel().command(name, message)


def _blank(value):
    return value is None or not str(value).strip()


# --- What the action was given ---


def event():
    return _task().event


def items():
    return list(_task().items)


def variables():
    return dict(_task().variables)


def action_path():
    return _task().action_path


def password():
    return _task().password


def dragged_type():
    return _task().variables.get("dragged_type")


def key_modifiers():
    """"Option", "Command", "Shift" or "Control" when exactly that key was held, else None."""
    return _task().variables.get("KEY_MODIFIERS")


def copy_operation():
    return _task().variables.get("OPERATION") == "NSDragOperationCopy"


def option(name, default=None):
    value = _task().variables.get(name)
    return default if value is None or value == "" else value


def option_enabled(name):
    text = option(name, "").lstrip()
    if text[:1] in ("+", "-"):
        text = text[1:]
    return text.lstrip("0")[:1] in _ENABLED_STARTS


def renamed_filenames():
    """The new names typed in the rename dialog, one per item, in item order."""
    task = _task()
    return [task.variables.get("RENAMED_FILENAME_%d" % index) for index in range(len(task.items))]


def expand_path(path):
    """Stored folder options may begin with "~"."""
    if path == "~" or (path or "").startswith("~/"):
        return os.path.expanduser("~") + path[1:]
    return path


# --- Progress and results ---


def begin_message(text):
    return _command("Begin_Message", text)


def determinate(on):
    return _command("Determinate", "1" if on else "0")


def progress(percent):
    try:
        number = float(percent)
        message = str(int(number)) if number == int(number) else str(round(number, 2))
    except (TypeError, ValueError, OverflowError):
        message = "0"
    return _command("Progress", message)


def finish_message(text):
    return _command("Finish_Message", text)


def url_title(title):
    return _command("URL_Title", title)


def no_result():
    return _command("Text", "0")


def url(address, title=None):
    if title is not None:
        url_title(title)
    return _command("URL", "0" if _blank(address) else address)


def text(result):
    return _command("Text", "0" if _blank(result) else result)


def fail(message):
    return _command("Fail", "The action failed" if _blank(message) else message)


def error(message, title=None):
    if title is not None:
        _command("Error_Title", title)
    return _command("Error", "Unknown error" if _blank(message) else message)


def alert(message, title=None):
    if title is not None:
        _command("Alert_Title", title)
    return _command("Alert", message)


# --- Option values kept with the grid item ---


def save_value(name, value):
    return _command("Save_Value_Name", name) and _command("Save_Value", value)


def remove_value(name):
    return _command("Remove_Value_Name", name)


# --- Asking the application ---


def add_to_dropbar(paths):
    if isinstance(paths, str):
        paths = [paths]
    for path in paths:
        _command("Add_Dropbar", path)
    return _command("Complete_Add_Dropbar", "1")


def select_folder(prompt):
    """The chosen folder's path, or None when the user cancelled."""
    answer = _task_channel().ask("Select_Folder", prompt)
    return None if answer is None or answer == "0" else answer


# --- Helpers ---


_DEFAULT = object()


def run_command(argv, progress_pattern=_DEFAULT, cwd=None, each_line=None):
    """Runs argv (no shell); each output line goes to each_line, and a percentage that
    progress_pattern finds in it becomes progress (None: no progress)."""
    from quillbin import command_runner

    pattern = command_runner.PERCENT if progress_pattern is _DEFAULT else progress_pattern
    return command_runner.run(argv, progress, pattern, cwd, each_line)


def http_request(url, method="GET", headers=None, body=None, timeout=60):
    from quillbin import web

    return web.request(url, option("disable_ssl_verify") == "1", method, headers, body, timeout)


def valid_file_name(name):
    from quillbin import files

    return files.valid_name(name)


def transfer_item(source, folder, move, name=None):
    from quillbin import files

    return files.transfer(source, folder, move, name)
