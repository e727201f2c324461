"""Runs a tool without a shell, reads its output line by line (a carriage return ends a line too, as
progress meters redraw with it) and turns percentages it prints into progress. Same as
command_runner.rb."""

import re
import subprocess

PERCENT = re.compile(r"(\d+(?:\.\d+)?)\s*%")
_LINE_END = re.compile(rb"\r\n|\r|\n")


class CommandResult:
    def __init__(self, status, output):
        self.status = status
        self.output = output

    def __repr__(self):
        return "CommandResult(status=%r)" % self.status


def run(argv, report_progress, progress=PERCENT, cwd=None, each_line=None):
    output = []
    last_percent = [None]

    def emit(raw):
        line = raw.decode("utf-8", "replace")
        output.append(line + "\n")
        if each_line:
            each_line(line)
        match = progress.search(line) if progress else None
        if match:
            percent = int(float(match.group(1)))
            if percent != last_percent[0]:
                last_percent[0] = percent
                report_progress(percent)

    with subprocess.Popen(
        [str(part) for part in argv], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=cwd
    ) as process:
        pending = b""
        while True:
            chunk = process.stdout.read1(65536)
            if not chunk:
                break
            pending += chunk
            while True:
                match = _LINE_END.search(pending)
                if not match:
                    break
                if match.group() == b"\r" and match.end() == len(pending):
                    break  # a "\n" may follow in the next read
                emit(pending[: match.start()])
                pending = pending[match.end() :]
        if pending:
            emit(pending.rstrip(b"\r"))
        status = process.wait()
    return CommandResult(status, "".join(output))
