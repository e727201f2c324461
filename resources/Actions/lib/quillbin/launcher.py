"""Runs a Python action's handler for the event; runner.rb has already replaced itself with this
interpreter, so a cancel's signal reaches the action itself. Same steps as launcher.rb."""

import os
import sys

import quillbin
from quillbin.channel import plain_text
from quillbin.description import DescriptionError, TaskDescription

_HANDLERS = {"dragged": "dragged", "clicked": "clicked", "test_connection": "test_connection"}
_PROXY_VARIABLES = ("http_proxy", "https_proxy")


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: runner.py <task description file>\n")
        return 2
    try:
        description = TaskDescription.read(argv[1])
        _export_proxies(description.variables)
        quillbin._start(description)
        _run_action(description)
        quillbin._finish()
        return 0
    except SystemExit as exit_request:
        if exit_request.code in (None, 0) and quillbin._started():
            quillbin._finish()
        raise
    except Exception:
        _report()
        return 1


def _export_proxies(variables):
    for name in _PROXY_VARIABLES:
        value = variables.get(name)
        if value:
            os.environ[name] = value
            os.environ[name.upper()] = value


def _run_action(description):
    handler_name = _HANDLERS.get(description.event)
    if handler_name is None:
        raise DescriptionError("Unknown event %r" % description.event)
    script = os.path.join(description.action_path, "action.py")
    folder = os.path.dirname(script)
    os.chdir(folder)
    sys.path.insert(0, folder)

    # Loaded by hand rather than through importlib.util, whose import alone costs every run more
    # than the rest of the start-up.
    module = type(sys)("action")
    module.__file__ = script
    sys.modules["action"] = module
    with open(script, "rb") as file:
        code = compile(file.read(), script, "exec")
    exec(code, module.__dict__)
    handler = getattr(module, handler_name, None)
    if not callable(handler):
        raise AttributeError("action.py has no %s handler" % handler_name)
    handler()


def _report():
    import traceback

    sys.stdout.flush()
    sys.stderr.write(plain_text(traceback.format_exc()))
    sys.stderr.flush()
