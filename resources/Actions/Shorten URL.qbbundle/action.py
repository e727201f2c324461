# Quillbin Action Info
# Name: Shorten URL
# Description: Shortens a dropped web address and puts the short address on the clipboard.
# Handles: Text
# Events: Dragged
# Creator: Quillbin
# URL: https://velmora.com/quillbin
# OptionsNIB: TinyURL
# SkipConfig: Yes
# RunsSandboxed: Yes
# Version: 1.0
# MinQuillbinVersion: 4.0

import urllib.parse

import quillbin

# The service answers a GET with the address in its "url" parameter by the short address as text.
SERVICE_OPTION = "service_url"
DEFAULT_SERVICE = "https://tinyurl.com/api-create.php"


def is_host_name(host):
    """An address, or a name a lookup can be asked about: at most 253 characters in labels of 1 to 63."""
    if ":" in host:
        return True  # an IPv6 address, which urlsplit has checked
    try:
        name = host.encode("idna").decode("ascii")
    except UnicodeError:
        return False
    if name.endswith("."):
        name = name[:-1]
    return 0 < len(name) <= 253 and all(0 < len(label) <= 63 for label in name.split("."))


def valid_address(text):
    candidate = text if urllib.parse.urlsplit(text).scheme else "http://" + text
    try:
        parts = urllib.parse.urlsplit(candidate)
        host = parts.hostname
    except ValueError:
        return None
    if parts.scheme not in ("http", "https") or not host or any(c.isspace() for c in candidate):
        return None
    if not is_host_name(host):
        return None
    return candidate


def dragged():
    items = quillbin.items()
    address = valid_address(items[0].strip() if items else "")
    if address is None:
        quillbin.fail("Invalid URL")
        return
    service = quillbin.option(SERVICE_OPTION, DEFAULT_SERVICE)
    quillbin.begin_message("Getting shortened URL")
    quillbin.determinate(False)
    query = urllib.parse.urlencode({"url": address})
    try:
        response = quillbin.http_request("%s%s%s" % (service, "&" if "?" in service else "?", query), timeout=30)
    except OSError as failure:
        quillbin.error("Error shortening URL - %s" % getattr(failure, "reason", failure), "URL Shortener Error")
        return
    short = response.text.strip()
    if response.status >= 400:
        quillbin.error("Error shortening URL - HTTP status code %d." % response.status, "URL Shortener Error")
    elif not 200 <= response.status < 300 or not short.startswith(("http://", "https://")) or " " in short:
        quillbin.fail("Error shortening URL")
    else:
        quillbin.finish_message("URL is now on clipboard")
        quillbin.url(short)
