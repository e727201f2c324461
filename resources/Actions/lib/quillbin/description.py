"""The task description file that the application writes for every run.

    ACTION: "<action path>"
    EVENT: "<event>"
    VARIABLE: "<name>" "<value>"      (one record per variable, a value may span lines)
    ITEMS: "<item>" "<item>" ...       (only when something was dropped)

Values are written without escaping, so records are told apart by where they begin: a record
starts at a line that begins with 'VARIABLE: "', and everything after the first line that begins
with 'ITEMS: "' is items. The application refuses to write a value that holds such a line, so
nothing a user drops or names can add or change a variable. Same rules as description.rb.
"""

# Plain string operations only: this runs at the start of every Python action, where importing
# the regular expression module would cost more than the whole parse.
_ITEMS_START = 'ITEMS: "'
_VARIABLE_START = '\nVARIABLE: "'
_EVENT_START = '\nEVENT: "'


class DescriptionError(Exception):
    pass


def unescape(text):
    return text.replace('\\"', '"')


def _escaped_variable(name):
    """Values in which the application wrote every double quote as a backslash and the quote."""
    number = name[len("RENAMED_FILENAME_") :]
    return name == "path" or (name.startswith("RENAMED_FILENAME_") and number.isdigit())


def _split_before(text, marker):
    """Splits text at every line feed that is followed by marker; marker stays with its record."""
    parts = text.split(marker)
    return parts[:1] + [marker[1:] + part for part in parts[1:]]


def _split_paths(inner):
    """A '" "' followed by the '/' of the next absolute path can only be a separator; paths that are
    not absolute are split at every '" "' whose first quote is not escaped."""
    if inner.startswith("/"):
        return _rejoin(inner.split('" "/'), "/")
    parts = []
    start = search = 0
    while True:
        index = inner.find('" "', search)
        if index < 0:
            parts.append(inner[start:])
            return parts
        if index > 0 and inner[index - 1] == "\\":
            search = index + 1
            continue
        parts.append(inner[start:index])
        start = search = index + 3


def _rejoin(parts, prefix):
    return parts[:1] + [prefix + part for part in parts[1:]]


class TaskDescription:
    def __init__(self, text):
        head, items_text = self._split_items(text)
        records = _split_before(head, _VARIABLE_START)
        first = records.pop(0).split(_EVENT_START, 1)
        if len(first) > 1:
            first[1] = _EVENT_START[1:] + first[1]
        self.action_path = self._quoted_value(first[0], "ACTION")
        self.event = self._quoted_value(first[1] if len(first) > 1 else None, "EVENT")
        self.variables = dict(self._variable(record) for record in records)
        self.password = self._decode_password()
        self.items = self._parse_items(items_text) if items_text is not None else []

    @classmethod
    def read(cls, path):
        with open(path, "rb") as file:
            return cls(file.read().decode("utf-8", "surrogateescape"))

    @staticmethod
    def _split_items(text):
        if text.startswith(_ITEMS_START):
            return "", text[len(_ITEMS_START) - 1 :]
        index = text.find("\n" + _ITEMS_START)
        if index < 0:
            return text, None
        return text[:index], text[index + len(_ITEMS_START) :]

    @staticmethod
    def _quoted_value(record, keyword):
        prefix = keyword + ': "'
        last = record.rfind('"') if record is not None else -1
        if record is None or not record.startswith(prefix) or last < len(prefix):
            raise DescriptionError("The task description has no %s line" % keyword)
        return record[len(prefix) : last]

    @staticmethod
    def _variable(record):
        body = record[len("VARIABLE: ") :]
        name_end = body.find('" "', 1)
        value_end = body.rfind('"')
        if not body.startswith('"') or name_end < 0 or value_end < name_end + 2:
            raise DescriptionError("Malformed VARIABLE record in the task description: %r" % body[:40])
        name = body[1:name_end]
        value = body[name_end + 3 : value_end]
        if _escaped_variable(name):
            value = unescape(value)
        return name, value

    def _decode_password(self):
        """The application sends the keychain secret as Base64 so that any byte survives the file."""
        name = self.variables.get("password_variable")
        if not name or name not in self.variables:
            return None
        import base64
        import binascii

        try:
            decoded = base64.b64decode(self.variables[name], validate=True).decode("utf-8", "surrogateescape")
        except (binascii.Error, ValueError):
            raise DescriptionError("The secret in variable %r is not valid Base64" % name) from None
        self.variables[name] = decoded
        return decoded

    def _parse_items(self, items_text):
        """A dropped text is one item written as it is, quotes included; file paths have every quote
        escaped, so a '" "' followed by the '/' of the next absolute path can only be a separator."""
        first = items_text.find('"')
        last = items_text.rfind('"')
        if first < 0 or last <= first:
            return []
        inner = items_text[first + 1 : last]
        if self.variables.get("dragged_type") == "text":
            return [inner]
        if not inner:
            return []
        return [unescape(part) for part in _split_paths(inner)]
