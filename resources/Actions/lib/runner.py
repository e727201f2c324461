"""Runs a Python action. runner.rb replaces itself with this interpreter on this file and the task
description file's path; see quillbin/launcher.py."""

import sys

from quillbin.launcher import main

sys.exit(main(sys.argv))
