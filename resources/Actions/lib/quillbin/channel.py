"""The line protocol with the application: one "Command: message" line per write, each answered by a
line feed on standard input once the application has read it. Waiting for that answer keeps a fast
action from running ahead of the progress it reports. Same rules as channel.rb."""

import _thread
import os
import sys

COMMANDS = (
    "Determinate Begin_Message Progress Finish_Message Fail URL_Title URL Text Error_Title Error "
    "Alert_Title Alert Save_Value_Name Save_Value Remove_Value_Name Add_Dropbar Complete_Add_Dropbar "
    "Select_Folder Notification_AppleScript"
).split()
_ROW_COMMANDS = {"Determinate", "Begin_Message", "Progress"}
_RESULT_COMMANDS = {"URL", "Text", "Fail", "Error"}


def encode(message):
    """A line break is the end of a command, so the application reads "[;n" as one."""
    return str(message).replace("\r\n", "[;n").replace("\r", "[;n").replace("\n", "[;n")


def plain_text(text):
    """Text that is not a command (a traceback, say) must not start with a command's name."""
    lines = str(text).splitlines(True)
    return "".join(" " + line if line.partition(": ")[1] and line.partition(": ")[0] in COMMANDS else line for line in lines)


class Channel:
    def __init__(self, input_fd=0, output_fd=1):
        self._input = os.fdopen(os.dup(input_fd), "rb", buffering=0)
        self._output_fd = output_fd
        self._lock = _thread.allocate_lock()
        self.row_started = False
        self.result_sent = False

    def command(self, name, message):
        """Sends one command and waits for its acknowledgement. A message that is empty once trimmed
        would reach the application as plain text, so it is not sent; the answer is then False."""
        if not str(message).strip():
            return False
        line = encode(message)
        with self._lock:
            self._write("%s: %s\n" % (name, line))
            self._read_line()
        self.row_started = self.row_started or name in _ROW_COMMANDS
        self.result_sent = self.result_sent or name in _RESULT_COMMANDS
        return True

    def ask(self, name, message):
        """Sends a question and returns the first non-empty line of the answer, or None when the
        application has gone. Acknowledgements of earlier output arrive as empty lines first."""
        line = encode(message if str(message).strip() else "Choose a folder")
        with self._lock:
            self._write("%s: %s\n" % (name, line))
            while True:
                answer = self._read_line()
                if answer is None:
                    return None
                answer = answer.rstrip(b"\r\n")
                if answer:
                    return answer.decode("utf-8", "surrogateescape")

    def finish(self):
        """A progress row that got no result would stay on the grid until the user cancels it."""
        if self.row_started and not self.result_sent:
            self.command("Text", "0")

    def _write(self, text):
        sys.stdout.flush()
        sys.stderr.flush()
        data = text.encode("utf-8", "replace")
        while data:
            data = data[os.write(self._output_fd, data) :]

    # Reads byte-wise from an unbuffered descriptor so that nothing after the line is taken away
    # from a tool the action may hand its standard input to.
    def _read_line(self):
        line = bytearray()
        while True:
            byte = self._input.read(1)
            if not byte:
                return bytes(line) if line else None
            line += byte
            if byte == b"\n":
                return bytes(line)
