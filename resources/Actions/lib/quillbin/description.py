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


def _quoted_items(text):
    """Splits '"<item>" "<item>" ...' in which every double quote inside an item is written as a
    backslash and the quote, and nothing else is escaped. So a quote after a backslash either belongs
    to the item or closes an item that ends in a backslash; only one reading of the whole line holds
    together, and which one is worked out backwards from its end. Anything after the last quote is
    ignored; None when the line is not such a list."""
    end = text.rfind('"')
    if not text.startswith('"') or end < 1:
        return None
    if '\\"' not in text:
        items = text[1:end].split('" "')
        return None if any('"' in item for item in items) else items

    quotes = [0]
    while quotes[-1] < end:
        quotes.append(text.find('"', quotes[-1] + 1))
    count = len(quotes)
    escaped = [text[quote - 1] == "\\" for quote in quotes]
    # fits[j]: the rest of the line holds together when quote j is the next one inside an item.
    fits = [False] * (count + 1)
    fits[count - 1] = True
    for j in range(count - 2, 0, -1):
        quote = quotes[j]
        fits[j] = (quotes[j + 1] == quote + 2 and text[quote + 1] == " " and fits[j + 2]) or (
            escaped[j] and fits[j + 1]
        )
    if not fits[1]:
        return None

    items = []
    start = j = 1
    while True:
        if escaped[j] and fits[j + 1]:
            j += 1
            continue
        items.append(unescape(text[start : quotes[j]]))
        if j == count - 1:
            return items
        start, j = quotes[j + 1] + 1, j + 2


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
        """A dropped text is one item written as it is, quotes included; a list of files is read
        as quoted, escaped strings."""
        if self.variables.get("dragged_type") == "text":
            first = items_text.find('"')
            last = items_text.rfind('"')
            return [items_text[first + 1 : last]] if 0 <= first < last else []
        items = _quoted_items(items_text)
        if items is None:
            raise DescriptionError("Malformed ITEMS record in the task description: %r" % items_text[:40])
        return items
